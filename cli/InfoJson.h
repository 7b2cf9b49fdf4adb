#pragma once
// The logger's identity, state, configuration and sessions as the JSON object of `info --json`
// (the man page documents it).
#include <QJsonObject>
#include <cstddef>
#include <cstdint>

class Dorvat;

// Records of session `index` (the running one counted from the record counter).
std::uint64_t sessionRecordCount(const Dorvat& dorvat, std::size_t index);
bool sessionRecording(const Dorvat& dorvat, std::size_t index);

QJsonObject infoJson(const Dorvat& dorvat);

// Prints one JSON value with a final line feed.
void printJson(const QJsonObject& object);
