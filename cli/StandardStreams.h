#pragma once
// "-" as a file: the data file read from standard input, an output written to standard output.
#include <QByteArray>
#include <QString>
#include <optional>

// All of standard input, at most `limit` bytes; nothing (with `error` set) when it cannot be read
// or is longer.
std::optional<QByteArray> readStandardInput(qint64 limit, QString* error);

// Writes `bytes` to standard output and flushes it; false with `error` set when any was lost.
bool writeStandardOutput(const QByteArray& bytes, QString* error);

// How the commands name an output or input in their messages.
QString streamName(const QString& path);

// What a command wrote, said on stdout, or on stderr when the output itself went to stdout.
void printWritten(const QString& output, const QString& line);
// The output's name in that line: its file name, or "standard output".
QString writtenName(const QString& output);
