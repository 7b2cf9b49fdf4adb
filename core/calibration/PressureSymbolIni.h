#pragma once
// The pressure channel's symbol in report.ini (section "заголовки", key "символ_давления").
#include <QString>

namespace calib {

// The stored symbol, or `fallback` when the file or the key is missing or empty.
QString readPressureSymbol(const QString& iniPath, const QString& fallback = QStringLiteral("P"));

// Writes the key, keeping every other section and key; the file is replaced atomically. False
// (with the old file intact) when it cannot be read or written.
bool writePressureSymbol(const QString& iniPath, const QString& symbol);

} // namespace calib
