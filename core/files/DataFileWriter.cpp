#include "core/files/DataFileWriter.h"

#include "core/files/DataFileLayout.h"

#include "core/files/OutputFile.h"

#include <QtEndian>

namespace {

bool refused(DataFileProblem* problem, DataFileError kind, const QString& detail)
{
    noteDataFileProblem(problem, kind, detail);
    return false;
}

void appendU32(QByteArray& out, std::uint32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

bool checkImage(const DataFileImage& image, DataFileProblem* problem)
{
    const int configLength = datafile::configImageLength(image.typeCode, image.idFlags, image.extFlags);
    if (image.configImage.size() != configLength)
        return refused(problem, DataFileError::InvalidImage,
                    QStringLiteral("configuration image is %1 bytes, the layout needs %2")
                        .arg(image.configImage.size()).arg(configLength));
    if (image.sessionTableImage.size() != datafile::kSessionTableSize)
        return refused(problem, DataFileError::InvalidImage,
                    QStringLiteral("session table is %1 bytes, needs %2")
                        .arg(image.sessionTableImage.size()).arg(datafile::kSessionTableSize));
    const int adjustLength = datafile::adjustmentLength(image.typeCode);
    if (image.adjustment.size() != adjustLength)
        return refused(problem, DataFileError::InvalidImage,
                    QStringLiteral("adjustment block is %1 bytes, type %2 needs %3")
                        .arg(image.adjustment.size()).arg(image.typeCode).arg(adjustLength));
    if (std::uint64_t(image.sessions.size()) > datafile::kMaxSessions)
        return refused(problem, DataFileError::InvalidImage,
                    QStringLiteral("%1 sessions, at most %2")
                        .arg(image.sessions.size()).arg(datafile::kMaxSessions));
    if (image.sessions.isEmpty())
        return refused(problem, DataFileError::InvalidImage, QStringLiteral("no session to save"));
    if (image.sessions.size() != image.sessionCount())
        return refused(problem, DataFileError::InvalidImage,
                    QStringLiteral("%1 sessions but the session table counts %2")
                        .arg(image.sessions.size()).arg(image.sessionCount()));
    return true;
}

} // namespace

std::optional<QByteArray> serializeDataFile(const DataFileImage& image, DataFileProblem* problem)
{
    if (!checkImage(image, problem))
        return std::nullopt;

    const int record = datafile::recordSize(image.typeCode);
    const int extension = datafile::hasExtension(image.idFlags) ? datafile::kExtensionSize : 0;
    std::int64_t total = datafile::kIdentitySize + extension + image.configImage.size()
                         + datafile::kSessionTableSize + image.adjustment.size() + datafile::kCountSize
                         + datafile::kCrcSize + datafile::kTrailerSize;
    for (const QByteArray& session : image.sessions)
        total += datafile::kCountSize + session.size();
    if (total > datafile::kMaxFileSize) {
        refused(problem, DataFileError::InvalidImage,
             QStringLiteral("%1 bytes exceed the largest data file (%2 bytes)").arg(total).arg(datafile::kMaxFileSize));
        return std::nullopt;
    }

    QByteArray out;
    out.reserve(qsizetype(total));
    out.append(char(image.typeCode));
    out.append(char(image.idFlags));
    appendU32(out, image.serialNumber);
    out.append(reinterpret_cast<const char*>(image.firmwareBytes.data()), 4);
    if (datafile::hasExtension(image.idFlags)) {
        out.append(char(image.extFlags));
        out.append(char(image.extByte));
    }
    out.append(image.configImage);
    out.append(image.sessionTableImage);
    out.append(image.adjustment);
    appendU32(out, std::uint32_t(image.sessions.size()));
    for (const QByteArray& session : image.sessions) {
        const qsizetype whole = session.size() - session.size() % record;
        appendU32(out, std::uint32_t(whole));
        out.append(session.constData(), whole);
    }
    appendU32(out, datafile::fileCrc(out));
    appendU32(out, datafile::kTrailer);
    if (problem)
        *problem = {};
    return out;
}

bool writeDataFile(const QString& path, const DataFileImage& image, DataFileProblem* problem,
                   const std::function<bool()>& cancelled)
{
    const std::optional<QByteArray> bytes = serializeDataFile(image, problem);
    return bytes && writeDataFileBytes(path, *bytes, problem, cancelled);
}

bool writeDataFileBytes(const QString& path, const QByteArray& bytes, DataFileProblem* problem,
                        const std::function<bool()>& cancelled)
{
    OutputFile file(path);
    if (file.open() && file.write(bytes) && file.commit(cancelled)) {
        if (problem)
            *problem = {};
        return true;
    }
    if (problem && file.wasCancelled())
        *problem = {DataFileError::WriteFailed, QStringLiteral("cancelled; %1 not written").arg(path), path, {}, 0, 0, {}};
    else if (problem)
        *problem = {DataFileError::WriteFailed, file.errorString(), path, fileCauseEnglish(file.problem()), 0, 0,
                    file.problem()};
    return false;
}
