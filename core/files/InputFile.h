#pragma once
// The one way the program reads a file: only a regular file is opened, so a named pipe, device,
// socket or folder given as a data file or settings file is refused at once with what it is,
// instead of blocking or reading forever.
#include "core/files/FileProblem.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// The whole file, or nothing with `problem` set: NotFound for a missing file, TooLarge (limit set)
// for a file longer than `maxBytes`, the file's kind for anything but a regular file.
std::optional<QByteArray> readInputFile(const QString& path, qint64 maxBytes, FileProblem* problem = nullptr);

// Whether `path` names a regular file (links followed); nothing is opened.
bool isRegularFile(const QString& path);

// When the file at `path` was last changed (links followed), in UTC; nothing when it cannot be
// asked. The name reaches the system byte for byte, as for reading.
std::optional<QDateTime> fileModificationTime(const QString& path);
