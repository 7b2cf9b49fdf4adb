#pragma once
// Writes .dvt data files. The writer refuses an image that the reader would refuse, so every file
// it writes opens again and re-saves byte for byte.
#include "core/files/DataFileError.h"
#include "core/files/DataFileImage.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// The file's bytes, CRC and trailer included. A trailing part of a session shorter than one record
// is left out (no view can show it); any other inconsistency gives InvalidImage.
std::optional<QByteArray> serializeDataFile(const DataFileImage& image, DataFileProblem* problem = nullptr);

// Replaces `path` atomically: on any failure, or when `cancelled` says so before the file is
// replaced, the previous file, if any, is left as it was.
bool writeDataFile(const QString& path, const DataFileImage& image, DataFileProblem* problem = nullptr,
                   const std::function<bool()>& cancelled = {});

// The same with `bytes` as they are (a data file kept elsewhere, such as in the archive).
bool writeDataFileBytes(const QString& path, const QByteArray& bytes, DataFileProblem* problem = nullptr,
                        const std::function<bool()>& cancelled = {});
