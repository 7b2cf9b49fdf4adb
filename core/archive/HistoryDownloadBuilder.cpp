/*
 * Assembles one logger's history over a clock range into a single data file image from archived
 * downloads. It first asks which sessions have blocks touching the range. It then parses only the
 * archived files whose entry lists one of those session starts and picks, per session, the file
 * holding the most records. Sessions not matching the newest chosen file's period, type code and
 * value count are dropped. The newest file supplies the image; its sessions are replaced by the
 * chosen ones clipped to the range, and a new session table is written and sealed.
 */
#include "core/archive/HistoryDownloadBuilder.h"

#include "core/archive/ArchiveSql.h"
#include "core/archive/HeldDownload.h"
#include "core/device/Checksum.h"
#include "core/device/LittleEndian.h"
#include "core/files/DataFileLayout.h"
#include "core/files/DataFileReader.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <tuple>

namespace {

using archivesql::exec;

// A session with readings in the range, as the reading tables give it.
struct WantedSession
{
    std::int64_t start = 0;
    std::int64_t period = 0;
};

// An archive entry of the logger: starts comes from its comma-separated session_starts column, and
// held is set only when its file is read and parses.
struct Source
{
    qint64 id = 0;
    qint64 downloadedAt = 0;
    QStringList starts;
    std::unique_ptr<HeldDownload> held;
};

// Session s of `held` whose table entry starts at `start`; -1 when none.
int sessionAt(const HeldDownload& held, std::int64_t start)
{
    for (std::size_t s = 0; s < held.sessionCount(); ++s)
        if (std::int64_t(held.dorvat().sessionInfo[s].startTime) == start)
            return int(s);
    return -1;
}

std::size_t recordsOf(const HeldDownload& held, int s)
{
    return held.store().sessions[std::size_t(s)].recordCount(held.dorvat().valueCount);
}

// Little-endian: byte b of value goes to offset + b.
void putU32(QByteArray& table, std::size_t offset, std::uint32_t value)
{
    for (std::size_t b = 0; b < 4; ++b)
        table[qsizetype(offset + b)] = char((value >> (8 * b)) & 0xFF);
}

// Returns false so callers can write notFound(...), std::nullopt in a single return statement.
bool notFound(ArchiveProblem* problem, const QString& where, std::uint32_t serialNumber)
{
    archivesql::fail(problem, ArchiveError::NotFound, where, QString::number(serialNumber),
                     QStringLiteral("no archived session of logger %1 in that time").arg(serialNumber));
    return false;
}

} // namespace

std::optional<HistoryDownload> buildHistoryDownload(QSqlDatabase& db, std::uint32_t serialNumber,
                                                    const ClockRange& range, const QString& where,
                                                    ArchiveProblem* problem)
{
    std::vector<WantedSession> wanted;
    {
        QSqlQuery sessions(db);
        // HAVING keeps the sessions whose blocks overlap the range: earliest block time no later
        // than range.to and latest no earlier than range.from.
        if (!exec(sessions,
                  QStringLiteral("SELECT s.session_start, s.period FROM reading_session s"
                                 " JOIN reading_block b ON b.session_id = s.id WHERE s.serial_number = ?"
                                 " GROUP BY s.id, s.session_start, s.period"
                                 " HAVING MIN(b.first_time) <= ? AND MAX(b.last_time) >= ? ORDER BY s.session_start"),
                  {qint64(serialNumber), qint64(range.to), qint64(range.from)}, problem, ArchiveError::ReadFailed,
                  where))
            return std::nullopt;
        while (sessions.next())
            wanted.push_back({sessions.value(0).toLongLong(), sessions.value(1).toLongLong()});
    }
    if (wanted.empty())
        return notFound(problem, where, serialNumber), std::nullopt;

    std::vector<Source> sources;
    {
        QSqlQuery entries(db);
        if (!exec(entries,
                  QStringLiteral("SELECT id, downloaded_at, session_starts FROM archive_entry WHERE serial_number = ?"
                                 " ORDER BY downloaded_at, id"),
                  {qint64(serialNumber)}, problem, ArchiveError::ReadFailed, where))
            return std::nullopt;
        // Ordered by download time, then id, so a later source in the vector is a newer download.
        while (entries.next())
            sources.push_back({entries.value(0).toLongLong(), entries.value(1).toLongLong(),
                               entries.value(2).toString().split(QLatin1Char(','), Qt::SkipEmptyParts), nullptr});
    }
    // Only the files that hold a wanted session are read.
    for (Source& source : sources) {
        const bool holds = std::any_of(wanted.begin(), wanted.end(), [&](const WantedSession& w) {
            return source.starts.contains(QString::number(w.start));
        });
        if (!holds)
            continue;
        QSqlQuery file(db);
        if (!exec(file, QStringLiteral("SELECT data_file FROM archive_file WHERE entry_id = ?"), {source.id}, problem,
                  ArchiveError::ReadFailed, where))
            return std::nullopt;
        // An entry with no stored file is skipped rather than failing the build.
        if (!file.next())
            continue;
        if (const std::optional<DataFileImage> image = parseDataFile(file.value(0).toByteArray()))
            source.held = HeldDownload::fromImage(*image);
    }

    // Per session the source holding most of it; the newer one of equals.
    struct Chosen
    {
        WantedSession session;
        const Source* source = nullptr;
        int index = -1;
    };
    std::vector<Chosen> chosen;
    for (const WantedSession& w : wanted) {
        Chosen best{w};
        std::size_t most = 0;
        for (const Source& source : sources) {
            if (!source.held)
                continue;
            const int s = sessionAt(*source.held, w.start);
            // Because of >= a later source wins a tie, and sources are oldest first, so equal
            // counts go to the newer download; a session with no records is never chosen.
            if (s >= 0 && recordsOf(*source.held, s) >= most && recordsOf(*source.held, s) > 0) {
                most = recordsOf(*source.held, s);
                best.source = &source;
                best.index = s;
            }
        }
        if (best.source)
            chosen.push_back(best);
    }
    if (chosen.empty())
        return notFound(problem, where, serialNumber), std::nullopt;

    // The newest download among the chosen sources gives the configuration; sessions recorded
    // under another period, type code or value count are dropped next.
    const Source* newest = std::max_element(chosen.begin(), chosen.end(), [](const Chosen& a, const Chosen& b) {
                               return std::tie(a.source->downloadedAt, a.source->id)
                                    < std::tie(b.source->downloadedAt, b.source->id);
                           })->source;
    const Dorvat& config = newest->held->dorvat();
    HistoryDownload download;
    const std::size_t total = chosen.size();
    std::erase_if(chosen, [&](const Chosen& c) {
        const Dorvat& d = c.source->held->dorvat();
        return d.period != config.period || d.typeCode != config.typeCode || d.valueCount != config.valueCount;
    });
    // Chosen keeps session start order, so erasing from the front drops the oldest sessions beyond
    // kMaxSessions.
    if (chosen.size() > sessiontable::kMaxSessions)
        chosen.erase(chosen.begin(), chosen.end() - std::ptrdiff_t(sessiontable::kMaxSessions));
    // Counts both kinds of drop; sessions clipped away entirely are added in the loop below.
    download.sessionsLeftOut = int(total - chosen.size());

    // The configuration's own file gives everything but the sessions.
    QSqlQuery file(db);
    if (!exec(file, QStringLiteral("SELECT data_file FROM archive_file WHERE entry_id = ?"), {newest->id}, problem,
              ArchiveError::ReadFailed, where)
        || !file.next())
        return std::nullopt;
    std::optional<DataFileImage> image = parseDataFile(file.value(0).toByteArray());
    if (!image)
        return notFound(problem, where, serialNumber), std::nullopt;
    // The newest file's own sessions are discarded; only the chosen ones are put back.
    image->sessions.clear();
    QByteArray table(datafile::kSessionTableSize, '\0');
    // Byte 0 takes the entry area length, and byte 1, set after the loop, takes the number of
    // sessions kept.
    table[0] = char(sessiontable::kEntryAreaLength);
    const std::uint32_t recordSize = 2 * config.valueCount;
    const std::int64_t period = config.period;
    for (const Chosen& c : chosen) {
        const SessionInfo& info = c.source->held->dorvat().sessionInfo[std::size_t(c.index)];
        const QByteArray& bytes = c.source->held->store().sessions[std::size_t(c.index)].bytes;
        const std::int64_t records = std::int64_t(recordsOf(*c.source->held, c.index));
        std::int64_t first = 0;
        std::int64_t end = records;
        // With a zero period every record is kept. Otherwise first is the first record at or after
        // range.from, rounded up: with start 1000, period 60 and from 1130, (130 + 59) / 60 = 3,
        // the record at 1180. End is one past the last record at or before range.to: with to 1300,
        // 300 / 60 + 1 = 6, so records 3 to 5 are kept.
        if (period > 0) {
            if (range.from > c.session.start)
                first = std::min(records, (range.from - c.session.start + period - 1) / period);
            if (range.to < c.session.start + (records - 1) * period)
                end = std::max<std::int64_t>(0, (range.to - c.session.start) / period + 1);
        }
        // The range falls between two records or outside the session, so nothing is left and the
        // session counts as left out.
        if (first >= end) {
            ++download.sessionsLeftOut;
            continue;
        }
        const std::size_t i = std::size_t(image->sessions.size());
        // The start address moves past the skipped records and wraps with the ring mask; the end
        // address is the last kept byte, wrapped the same way.
        const std::uint32_t startAddress = std::uint32_t((info.startAddress + first * recordSize) & ring::kAddressMask);
        const std::int64_t length = (end - first) * recordSize;
        image->sessions << bytes.mid(qsizetype(first * recordSize), qsizetype(length));
        const std::size_t entry = sessiontable::kFirstEntry + i * sessiontable::kEntrySize;
        putU32(table, entry + sessiontable::kEntryStartAddress, startAddress);
        putU32(table, entry + sessiontable::kEntryEndAddress, std::uint32_t((startAddress + length - 1) & ring::kAddressMask));
        // The entry's start time is the time of the first kept record, not the session's own
        // start.
        putU32(table, entry + sessiontable::kEntryStartTime, std::uint32_t(c.session.start + first * period));
        // entryIds stays one for one with image->sessions.
        download.entryIds << c.source->id;
    }
    if (image->sessions.isEmpty())
        return notFound(problem, where, serialNumber), std::nullopt;
    table[1] = char(image->sessions.size());
    // The checksum covers the filled table, so sealing comes after every byte is set.
    sealWithChecksum(reinterpret_cast<std::uint8_t*>(table.data()), std::size_t(table.size()));
    image->sessionTableImage = table;
    download.image = std::move(*image);
    return download;
}
