#include "core/files/ZipDirectory.h"

#include "core/device/LittleEndian.h"

#include <QFile>

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEntrySignature = 0x02014b50;
constexpr qint64 kEndSize = 22;
constexpr qsizetype kEntrySize = 46;
// A workbook's directory lists a dozen parts; anything near this is no workbook of ours.
constexpr std::uint32_t kMaxDirectorySize = 1 << 20;

const std::uint8_t* bytesOf(const QByteArray& b, qsizetype at)
{
    return reinterpret_cast<const std::uint8_t*>(b.constData()) + at;
}

} // namespace

std::optional<std::uint64_t> zipMemberSize(const QString& archivePath, const QString& name)
{
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly) || file.size() < kEndSize || !file.seek(file.size() - kEndSize))
        return std::nullopt;
    const QByteArray end = file.read(kEndSize);
    if (end.size() != kEndSize || le::u32(bytesOf(end, 0)) != kEndSignature || le::u16(bytesOf(end, 20)) != 0)
        return std::nullopt;
    const std::uint32_t directorySize = le::u32(bytesOf(end, 12));
    const std::uint32_t directoryOffset = le::u32(bytesOf(end, 16));
    if (directorySize > kMaxDirectorySize
        || qint64(directoryOffset) + directorySize + kEndSize != file.size() || !file.seek(directoryOffset))
        return std::nullopt;
    const QByteArray directory = file.read(directorySize);
    if (directory.size() != qsizetype(directorySize))
        return std::nullopt;

    const QByteArray wanted = name.toUtf8();
    for (qsizetype at = 0; at + kEntrySize <= directory.size();) {
        const std::uint8_t* entry = bytesOf(directory, at);
        if (le::u32(entry) != kEntrySignature)
            return std::nullopt;
        const qsizetype nameLength = le::u16(entry + 28);
        const qsizetype length = kEntrySize + nameLength + le::u16(entry + 30) + le::u16(entry + 32);
        if (at + length > directory.size())
            return std::nullopt;
        if (directory.sliced(at + kEntrySize, nameLength) == wanted)
            return le::u32(entry + 24);
        at += length;
    }
    return std::nullopt;
}
