/*
 * Builds an ArchiveRecord from a data file's bytes. The bytes are parsed into a DataFileImage and
 * checked by making a HeldDownload from it, which supplies the model, variant and logger name. The
 * image's sessions give the record count, the list of session starts and the content hash that,
 * with the serial number, identify the download. accountName and the host name record who
 * downloaded it. extendsRecords compares two images to tell whether the later download contains
 * all of the earlier one and more.
 */
#include "core/archive/ArchiveRecord.h"

#include "core/archive/HeldDownload.h"
#include "core/device/ConfigLayout.h"
#include "core/device/Dorvat.h"
#include "core/device/SessionTable.h"
#include "core/files/DataFileLayout.h"
#include "core/files/DataFileReader.h"
#include "core/files/DeviceFileMapping.h"
#include "core/measure/SessionStore.h"
#include "core/text/Cp1251.h"

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif
#include <QCryptographicHash>
#include <QSysInfo>
#include <QtEndian>

namespace {

QString sessionStarts(const DataFileImage& image)
{
    // The session table is read from its stored bytes; entry i gives the start of the i-th session
    // in image.sessions.
    const auto* table = reinterpret_cast<const std::uint8_t*>(image.sessionTableImage.constData());
    const std::span<const std::uint8_t> span(table, std::size_t(image.sessionTableImage.size()));
    QStringList starts;
    for (qsizetype i = 0; i < image.sessions.size(); ++i)
        starts << QString::number(sessiontable::entry(span, std::size_t(i)).startTime);
    // Starts 100 and 250 give "100,250".
    return starts.join(QLatin1Char(','));
}

QString contentHash(const DataFileImage& image)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QByteArray& session : image.sessions) {
        char length[4];
        // Each session's length goes in as four little-endian bytes before its bytes. The same
        // bytes split differently into sessions therefore hash differently, so sessions "ab","c"
        // and "a","bc" differ.
        qToLittleEndian(std::uint32_t(session.size()), length);
        hash.addData(QByteArrayView(length, 4));
        hash.addData(session);
    }
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

// From the system's account database: cron and services start programs without $USER, and a user
// can set it to anything.
QString accountName()
{
#ifdef Q_OS_UNIX
    // The effective user's entry in the account database. Without one, the environment is used.
    if (const passwd* account = getpwuid(geteuid()); account && account->pw_name)
        return QString::fromLocal8Bit(account->pw_name);
#endif
    // USERNAME first, then USER.
    const QString user = qEnvironmentVariable("USERNAME");
    return user.isEmpty() ? qEnvironmentVariable("USER") : user;
}

std::optional<ArchiveRecord> archiveRecordFromDataFile(const QByteArray& dataFile, const QDateTime& downloadedAt,
                                                       ArchiveProblem* problem)
{
    DataFileProblem fileProblem;
    std::optional<DataFileImage> image = parseDataFile(dataFile, &fileProblem);
    // Text that does not parse, and a parsed image whose sizes disagree and so give no
    // HeldDownload, both fail as BadDataFile; only the reason tells them apart.
    const std::unique_ptr<HeldDownload> held = image ? HeldDownload::fromImage(*image) : nullptr;
    if (!held) {
        if (problem) {
            *problem = ArchiveProblem{};
            problem->kind = ArchiveError::BadDataFile;
            problem->reason = image ? QStringLiteral("inconsistent sizes") : fileProblem.detail;
            problem->detail = QStringLiteral("not a data file of this program: %1").arg(problem->reason);
        }
        return std::nullopt;
    }
    const Dorvat& dorvat = held->dorvat();
    ArchiveRecord record;
    record.serialNumber = image->serialNumber;
    record.model = dorvat.modelName();
    // The suffix the window's model text carries.
    if (dorvat.alarmVariantT || dorvat.alarmVariant2Pt || dorvat.alarmVariantRHT)
        record.variant = QStringLiteral("A");
    else if (dorvat.delayVariant)
        record.variant = QStringLiteral("1");
    // The name field is decoded from CP1251 over its fixed length, and surrounding whitespace is
    // trimmed.
    record.loggerName = Cp1251::decodeField(cfg::name(dorvat.config), cfg::kNameLength).trimmed();
    // Kept in UTC, so downloads made on PCs in different time zones compare directly.
    record.downloadedAt = downloadedAt.toUTC();
    record.hostName = QSysInfo::machineHostName();
    record.userName = accountName();
    record.sessionCount = int(image->sessions.size());
    const int recordSize = datafile::recordSize(image->typeCode);
    // Integer division, so a trailing partial record is not counted: 100 bytes of 16-byte records
    // count 6.
    for (const QByteArray& session : image->sessions)
        record.recordCount += session.size() / recordSize;
    record.sessionStarts = sessionStarts(*image);
    record.contentHash = contentHash(*image);
    record.dataFile = dataFile;
    // Moved only after its last use above.
    record.image = std::move(*image);
    return record;
}

bool extendsRecords(const DataFileImage& earlier, const DataFileImage& later)
{
    // An earlier image without sessions never counts as extended, and neither does one with more
    // sessions than the later image.
    if (earlier.serialNumber != later.serialNumber || earlier.sessions.isEmpty()
        || earlier.sessions.size() > later.sessions.size())
        return false;
    // Every session before the last must be byte-identical. The last one only has to be a prefix
    // of the session at the same index, since a running session keeps growing.
    const qsizetype last = earlier.sessions.size() - 1;
    for (qsizetype i = 0; i < last; ++i)
        if (earlier.sessions[i] != later.sessions[i])
            return false;
    if (!later.sessions[last].startsWith(earlier.sessions[last]))
        return false;
    // Identical images give false: the later one must add a session or more bytes to the last one.
    return later.sessions.size() > earlier.sessions.size() || later.sessions[last].size() > earlier.sessions[last].size();
}
