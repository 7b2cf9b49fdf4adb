#include "core/files/DataFileReader.h"

#include "core/device/ModelCode.h"
#include "core/files/DataFileLayout.h"

#include "core/files/InputFile.h"

#include <QtEndian>

#include <algorithm>

namespace {

// Reads fields front to back from the CRC-covered part of the file, never past its end.
class Cursor
{
public:
    explicit Cursor(QByteArrayView bytes) : bytes_(bytes) {}

    qsizetype position() const { return position_; }
    qsizetype remaining() const { return bytes_.size() - position_; }

    QByteArrayView take(qsizetype count)
    {
        const QByteArrayView part = bytes_.sliced(position_, count);
        position_ += count;
        return part;
    }
    std::uint8_t u8() { return std::uint8_t(take(1).at(0)); }
    std::uint32_t u32() { return qFromLittleEndian<std::uint32_t>(take(4).data()); }

private:
    QByteArrayView bytes_;
    qsizetype position_ = 0;
};

std::optional<DataFileImage> rejected(DataFileProblem* problem, DataFileError kind, const QString& detail)
{
    noteDataFileProblem(problem, kind, detail);
    return std::nullopt;
}

QString truncatedAt(const char* field, const Cursor& cursor, qsizetype needed)
{
    return QStringLiteral("file ends inside %1 at offset %2 (needs %3 bytes, %4 left)")
        .arg(QLatin1String(field)).arg(cursor.position()).arg(needed).arg(cursor.remaining());
}

} // namespace

std::optional<DataFileImage> parseDataFile(const QByteArray& bytes, DataFileProblem* problem)
{
    using namespace datafile;
    const qsizetype size = bytes.size();
    if (size > kMaxFileSize)
        return rejected(problem, DataFileError::TooLarge,
                    QStringLiteral("file of %1 bytes exceeds the largest data file (%2 bytes)").arg(size).arg(kMaxFileSize));
    // A file that neither ends with the trailer mark nor starts with a model code is some other
    // kind of file (a text, a picture), not a damaged data file.
    const bool trailerAtEnd =
        size >= kTrailerSize && qFromLittleEndian<std::uint32_t>(bytes.constData() + size - kTrailerSize) == kTrailer;
    if (size > 0 && !trailerAtEnd && model::name(std::uint8_t(bytes.at(0))) == QLatin1String("UNDEF"))
        return rejected(problem, DataFileError::NotADataFile,
                    QStringLiteral("not a data file of this program (no trailer mark, no model code)"));
    if (size < kMinFileSize)
        return rejected(problem, DataFileError::TooShort,
                    QStringLiteral("file of %1 bytes is shorter than the smallest data file (%2 bytes)")
                        .arg(size).arg(kMinFileSize));

    const qsizetype covered = size - kCrcSize - kTrailerSize;
    const auto storedCrc = qFromLittleEndian<std::uint32_t>(bytes.constData() + covered);
    const auto trailer = qFromLittleEndian<std::uint32_t>(bytes.constData() + covered + kCrcSize);
    if (trailer != kTrailer)
        return rejected(problem, DataFileError::BadTrailer,
                    QStringLiteral("trailer mark is 0x%1, expected 0x%2")
                        .arg(trailer, 8, 16, QLatin1Char('0')).arg(kTrailer, 8, 16, QLatin1Char('0')));
    const std::uint32_t crc = fileCrc(QByteArrayView(bytes).first(covered));
    if (crc != storedCrc)
        return rejected(problem, DataFileError::BadCrc,
                    QStringLiteral("stored CRC is 0x%1, computed 0x%2")
                        .arg(storedCrc, 8, 16, QLatin1Char('0')).arg(crc, 8, 16, QLatin1Char('0')));

    Cursor in(QByteArrayView(bytes).first(covered));
    DataFileImage image;
    image.typeCode = in.u8();
    image.idFlags = in.u8();
    image.serialNumber = in.u32();
    const QByteArrayView firmware = in.take(4);
    std::copy(firmware.begin(), firmware.end(), image.firmwareBytes.begin());

    // The minimum size covers everything up to here; the rest depends on the type and flags.
    if (hasExtension(image.idFlags)) {
        if (in.remaining() < kExtensionSize)
            return rejected(problem, DataFileError::Truncated, truncatedAt("extFlags and extByte", in, kExtensionSize));
        image.extFlags = in.u8();
        image.extByte = in.u8();
    }
    struct Part { const char* name; qsizetype length; QByteArray* target; };
    const Part parts[] = {
        {"configuration image", configImageLength(image.typeCode, image.idFlags, image.extFlags), &image.configImage},
        {"session table", kSessionTableSize, &image.sessionTableImage},
        {"adjustment block", adjustmentLength(image.typeCode), &image.adjustment},
    };
    for (const Part& part : parts) {
        if (in.remaining() < part.length)
            return rejected(problem, DataFileError::Truncated, truncatedAt(part.name, in, part.length));
        *part.target = in.take(part.length).toByteArray();
    }

    if (in.remaining() < kCountSize)
        return rejected(problem, DataFileError::Truncated, truncatedAt("session count", in, kCountSize));
    const std::uint32_t count = in.u32();
    if (count > kMaxSessions)
        return rejected(problem, DataFileError::TooManySessions,
                    QStringLiteral("file holds %1 sessions, at most %2").arg(count).arg(kMaxSessions));
    if (count == 0)
        return rejected(problem, DataFileError::NoSessions, QStringLiteral("file holds no session"));
    if (count != image.sessionCount())
        return rejected(problem, DataFileError::SessionCountMismatch,
                    QStringLiteral("file holds %1 sessions but its session table counts %2")
                        .arg(count).arg(image.sessionCount()));

    const int record = recordSize(image.typeCode);
    image.sessions.reserve(count);
    for (std::uint32_t s = 0; s < count; ++s) {
        if (in.remaining() < kCountSize)
            return rejected(problem, DataFileError::Truncated, truncatedAt("a session length", in, kCountSize));
        const std::uint32_t length = in.u32();
        if (std::int64_t(length) > in.remaining())
            return rejected(problem, DataFileError::SessionBeyondEnd,
                        QStringLiteral("session %1 at offset %2 claims %3 bytes, only %4 left")
                            .arg(s).arg(in.position()).arg(length).arg(in.remaining()));
        if (length % record != 0)
            return rejected(problem, DataFileError::PartialRecord,
                        QStringLiteral("session %1 has %2 bytes, not a whole number of %3-byte records")
                            .arg(s).arg(length).arg(record));
        image.sessions.append(in.take(length).toByteArray());
    }
    if (in.remaining() != 0)
        return rejected(problem, DataFileError::TrailingBytes,
                    QStringLiteral("%1 unexpected bytes after the last session at offset %2")
                        .arg(in.remaining()).arg(in.position()));
    if (problem)
        *problem = {};
    return image;
}

std::optional<DataFileImage> readDataFile(const QString& path, DataFileProblem* problem)
{
    FileProblem file;
    const std::optional<QByteArray> bytes = readInputFile(path, datafile::kMaxFileSize, &file);
    if (!bytes) {
        if (file.cause == FileCause::TooLarge)
            return rejected(problem, DataFileError::TooLarge,
                        QStringLiteral("%1 is larger than the largest data file (%2 bytes)").arg(path).arg(datafile::kMaxFileSize));
        if (problem) {
            const QString reason = fileCauseEnglish(file);
            *problem = {DataFileError::OpenFailed, QStringLiteral("cannot open %1: %2").arg(path, reason), path, reason,
                        0, 0, file};
        }
        return std::nullopt;
    }
    return parseDataFile(*bytes, problem);
}
