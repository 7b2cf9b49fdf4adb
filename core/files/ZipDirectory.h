#pragma once
// The central directory of a written zip archive (an .xlsx file is one). The workbook library
// does not notice when a write of its temporary files fails, so an export reads the directory
// back: a directory that does not end the file exactly, or a part smaller than the data written
// for it, means the file is incomplete.
#include <QString>
#include <cstdint>
#include <optional>

// Uncompressed size of the archive member `name`; nothing when the file is no complete archive
// (without an archive comment) or has no such member.
std::optional<std::uint64_t> zipMemberSize(const QString& archivePath, const QString& name);
