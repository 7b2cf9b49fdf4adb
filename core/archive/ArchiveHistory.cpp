/*
 * Reads the archive back logger by logger: the newest name of each archived logger, one logger's
 * readings over a clock range as continuous segments, runs of readings beyond a bound across
 * loggers, and a download for a range. history and excursions both select the reading blocks that
 * overlap the range, cut each block down to the readings inside it with clip, and decode the
 * stored values with readingblock::decode. history joins blocks that continue one another into one
 * HistorySegment; excursions feeds readings beyond the bound to an ExcursionScanner and names the
 * runs it returns through loggers.
 */
#include "core/archive/ArchiveHistory.h"

#include "core/archive/ArchiveSql.h"
#include "core/archive/ArchiveStore.h"
#include "core/archive/ExcursionScanner.h"
#include "core/archive/HistoryDownloadBuilder.h"
#include "core/archive/ReadingBlock.h"
#include "core/device/ModelCode.h"
#include "core/files/DataFileReader.h"
#include "core/measure/ChannelLabels.h"

#include <QHash>
#include <QSqlQuery>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

namespace {

using archivesql::exec;

// The newest download of each logger names it.
const QString kLoggers = QStringLiteral(
    "SELECT e.serial_number, e.logger_name, e.model, e.variant, e.downloaded_at, e.id,"
    " (SELECT r.type_code FROM reading_session r WHERE r.serial_number = e.serial_number"
    "  ORDER BY r.session_start DESC LIMIT 1)"
    " FROM archive_entry e WHERE NOT EXISTS (SELECT 1 FROM archive_entry n"
    "  WHERE n.serial_number = e.serial_number"
    "  AND (n.downloaded_at > e.downloaded_at OR (n.downloaded_at = e.downloaded_at AND n.id > e.id)))"
    " ORDER BY e.serial_number");

// A block overlaps the range when its last time is at or after the range's start and its first
// time is at or before the range's end. Ordering by first time, then first index, lets history
// join consecutive blocks of one session.
const QString kBlocks = QStringLiteral(
    "SELECT s.session_start, s.period, b.first_index, b.reading_count, s.channel_count,"
    " d.values1, d.values2, d.values3"
    " FROM reading_block b JOIN reading_session s ON s.id = b.session_id JOIN reading_data d ON d.block_id = b.id"
    " WHERE b.serial_number = ? AND b.last_time >= ? AND b.first_time <= ?"
    " ORDER BY b.first_time, b.first_index");

// The readings [first, end) of a block that lie in `range`.
struct Clip
{
    std::size_t first = 0;
    std::size_t end = 0;
};

// The first reading kept is rounded up to a whole period and the end is rounded down: a block with
// first time 1000, period 60 and count 10 ends at 1540; a range from 1030 to 1200 gives first (30
// + 59) / 60 = 1 and end 200 / 60 + 1 = 4, the readings at 1060, 1120 and 1180.
Clip clip(std::int64_t firstTime, std::int64_t period, std::size_t count, const ClockRange& range)
{
    // Returning early here keeps count - 1 below from wrapping around.
    if (count == 0)
        return {};
    const std::int64_t lastTime = firstTime + std::int64_t(count - 1) * period;
    if (range.to < firstTime || range.from > lastTime)
        return {};
    // The divisions below need a positive period; a block without one that overlaps the range is
    // kept whole.
    if (period <= 0)
        return {0, count};
    Clip c{0, count};
    if (range.from > firstTime)
        c.first = std::size_t((range.from - firstTime + period - 1) / period);
    if (range.to < lastTime)
        c.end = std::size_t((range.to - firstTime) / period + 1);
    return c;
}

QString modelText(const QString& model, const QString& variant)
{
    return variant.isEmpty() ? model : model + QLatin1Char('-') + variant;
}

} // namespace

std::size_t LoggerHistory::readingCount() const
{
    std::size_t count = 0;
    for (const HistorySegment& segment : segments)
        count += segment.size();
    return count;
}

// Only each logger's newest entry is kept, a tie on downloaded_at going to the higher id, and the
// type code comes from the logger's latest reading session.
std::optional<QList<ArchivedLogger>> ArchiveHistory::loggers(ArchiveProblem* problem)
{
    QSqlQuery query(store_.database());
    query.setForwardOnly(true);
    if (!exec(query, kLoggers, {}, problem, ArchiveError::ReadFailed, store_.location().text()))
        return std::nullopt;
    QList<ArchivedLogger> loggers;
    while (query.next()) {
        ArchivedLogger logger;
        logger.serialNumber = std::uint32_t(query.value(0).toLongLong());
        logger.loggerName = query.value(1).toString();
        logger.model = modelText(query.value(2).toString(), query.value(3).toString());
        logger.lastDownload = QDateTime::fromMSecsSinceEpoch(query.value(4).toLongLong(), QTimeZone::utc());
        // A logger with no reading session gets NULL from the subquery, which toInt turns into 0.
        logger.typeCode = std::uint8_t(query.value(6).toInt());
        loggers << logger;
    }
    return loggers;
}

std::optional<LoggerHistory> ArchiveHistory::history(std::uint32_t serialNumber, const ClockRange& range,
                                                     ArchiveProblem* problem)
{
    const QString where = store_.location().text();
    QSqlDatabase& db = store_.database();
    const bool postgres = archivesql::isPostgres(db);
    LoggerHistory history;
    history.serialNumber = serialNumber;
    {
        // Name, model and type come from the newest download and its data file. A logger with no
        // entry leaves them empty, a file that parseDataFile cannot read leaves the type unset,
        // and for PT the unit is read from the file's adjustment bytes.
        QSqlQuery names(db);
        if (!exec(names,
                  QStringLiteral("SELECT e.logger_name, e.model, e.variant, f.data_file FROM archive_entry e"
                                 " JOIN archive_file f ON f.entry_id = e.id WHERE e.serial_number = ?"
                                 " ORDER BY e.downloaded_at DESC, e.id DESC LIMIT 1"),
                  {qint64(serialNumber)}, problem, ArchiveError::ReadFailed, where))
            return std::nullopt;
        if (names.next()) {
            history.loggerName = names.value(0).toString();
            history.model = modelText(names.value(1).toString(), names.value(2).toString());
            if (const std::optional<DataFileImage> image = parseDataFile(names.value(3).toByteArray())) {
                history.typeCode = image->typeCode;
                if (image->typeCode == model::kPT)
                    history.ptUnit = measure::ptUnitText(std::span(
                        reinterpret_cast<const std::uint8_t*>(image->adjustment.constData()),
                        std::size_t(image->adjustment.size())));
            }
        }
    }
    QSqlQuery blocks(db);
    blocks.setForwardOnly(true);
    if (!exec(blocks, kBlocks, {qint64(serialNumber), qint64(range.from), qint64(range.to)}, problem,
              ArchiveError::ReadFailed, where))
        return std::nullopt;
    std::vector<float> decoded;
    while (blocks.next()) {
        const std::int64_t start = blocks.value(0).toLongLong();
        const std::uint32_t period = std::uint32_t(blocks.value(1).toLongLong());
        const std::int64_t firstIndex = blocks.value(2).toLongLong();
        // A negative count becomes 0, and the channel count is clamped to 0..kMaxChannels, so the
        // indexes below stay inside `values` and the row's three value columns.
        const std::size_t count = std::size_t(std::max<qint64>(0, blocks.value(3).toLongLong()));
        const int channels = std::clamp(blocks.value(4).toInt(), 0, HistorySegment::kMaxChannels);
        // A count larger than a block can hold ends the whole read with ReadFailed, rather than
        // skipping the block.
        if (count > readingblock::kReadings)
            return archivesql::fail(problem, ArchiveError::ReadFailed, where, QStringLiteral("a damaged block"),
                                    QStringLiteral("cannot read the archive")),
                   std::nullopt;
        // The block's first time is the session start plus first index times period: start 0,
        // index 100 and period 60 give 6000.
        const Clip c = clip(start + firstIndex * std::int64_t(period), period, count, range);
        // A block with no reading inside the range adds nothing, not even an empty segment.
        if (c.first >= c.end)
            continue;
        history.channelCount = std::max(history.channelCount, channels);
        const std::int64_t first = firstIndex + std::int64_t(c.first);
        // A new segment starts when the session or period changes, or when the clipped block does
        // not begin where the last segment ends. For example, a segment at index 0 with 256
        // readings continues only with a block starting at index 256, so a gap in the readings
        // splits the history.
        if (history.segments.isEmpty() || history.segments.back().sessionStart != start
            || history.segments.back().period != period
            || history.segments.back().firstIndex + std::int64_t(history.segments.back().size()) != first) {
            HistorySegment segment;
            segment.sessionStart = start;
            segment.period = period;
            segment.firstIndex = first;
            history.segments << segment;
        }
        HistorySegment& segment = history.segments.back();
        // Every channel gets the same number of values from each block, so all channels of a
        // segment stay the same length; a channel the block lacks, or stores as NULL, is padded
        // with NaN.
        for (int ch = 0; ch < HistorySegment::kMaxChannels; ++ch) {
            std::vector<float>& out = segment.values[std::size_t(ch)];
            const QVariant stored = blocks.value(5 + ch);
            if (ch < channels && !stored.isNull()) {
                if (!readingblock::decode(stored, postgres, count, decoded))
                    return archivesql::fail(problem, ArchiveError::ReadFailed, where, QStringLiteral("a damaged block"),
                                            QStringLiteral("cannot read the archive")),
                           std::nullopt;
                out.insert(out.end(), decoded.begin() + std::ptrdiff_t(c.first), decoded.begin() + std::ptrdiff_t(c.end));
            } else {
                out.insert(out.end(), c.end - c.first, NAN);
            }
        }
    }
    // Channels no session of the range has stay empty.
    for (HistorySegment& segment : history.segments)
        for (int ch = history.channelCount; ch < HistorySegment::kMaxChannels; ++ch)
            segment.values[std::size_t(ch)].clear();
    if (history.channelCount == 0)
        for (HistorySegment& segment : history.segments)
            segment.values[0].clear();
    return history;
}

std::optional<QList<Excursion>> ArchiveHistory::excursions(const ExcursionQuery& query, ArchiveProblem* problem)
{
    // A channel out of range or a NaN bound gives an empty list, not an error.
    if (query.channel < 0 || query.channel >= HistorySegment::kMaxChannels || std::isnan(query.bound))
        return QList<Excursion>{};
    const QString where = store_.location().text();
    QSqlDatabase& db = store_.database();
    const bool postgres = archivesql::isPostgres(db);
    const QString n = QString::number(query.channel + 1);
    // Channel numbers in column names start at 1: channel 0 with Above becomes b.max1 > ?, and
    // with Below it becomes b.min1 < ?; the values come from d.values1.
    const QString beyond = query.side == ExcursionQuery::Side::Above ? QStringLiteral(">") : QStringLiteral("<");
    // Only the blocks whose minimum or maximum lies beyond the bound are read.
    QString sql = QStringLiteral("SELECT b.serial_number, s.session_start, s.period, b.first_index, b.reading_count,"
                                 " b.entry_id, d.values%1 FROM reading_block b"
                                 " JOIN reading_session s ON s.id = b.session_id JOIN reading_data d ON d.block_id = b.id"
                                 " WHERE b.%2%1 %3 ? AND b.last_time >= ? AND b.first_time <= ?")
                      .arg(n, beyond == QLatin1String(">") ? QStringLiteral("max") : QStringLiteral("min"), beyond);
    // The values follow the placeholders' order: bound, range start, range end, then one per
    // serial. An empty serialNumbers list adds no condition, so every logger is searched.
    QVariantList values{query.bound, qint64(query.range.from), qint64(query.range.to)};
    if (!query.serialNumbers.isEmpty()) {
        QStringList marks;
        for (const std::uint32_t serial : query.serialNumbers) {
            marks << QStringLiteral("?");
            values << qint64(serial);
        }
        sql += QStringLiteral(" AND b.serial_number IN (%1)").arg(marks.join(QLatin1Char(',')));
    }
    sql += QStringLiteral(" ORDER BY b.serial_number, s.session_start, b.first_index");
    QSqlQuery blocks(db);
    blocks.setForwardOnly(true);
    if (!exec(blocks, sql, values, problem, ArchiveError::ReadFailed, where))
        return std::nullopt;
    ExcursionScanner scanner(query.side, query.bound, query.minDuration);
    std::vector<float> decoded;
    while (blocks.next()) {
        const std::uint32_t serial = std::uint32_t(blocks.value(0).toLongLong());
        const std::int64_t start = blocks.value(1).toLongLong();
        const std::uint32_t period = std::uint32_t(blocks.value(2).toLongLong());
        const std::int64_t firstIndex = blocks.value(3).toLongLong();
        const std::size_t count = std::size_t(std::max<qint64>(0, blocks.value(4).toLongLong()));
        const qint64 entryId = blocks.value(5).toLongLong();
        const Clip c = clip(start + firstIndex * std::int64_t(period), period, count, query.range);
        // Every selected block is decoded whole, even if only part of it lies in the range; a
        // block too large or failing to decode feeds nothing and ends the call with ReadFailed.
        const bool read = count <= readingblock::kReadings && readingblock::decode(blocks.value(6), postgres, count, decoded);
        for (std::size_t i = c.first; read && i < c.end; ++i)
            if (scanner.beyond(decoded[i]))
                scanner.feed(serial, start, period, firstIndex + std::int64_t(i), entryId, decoded[i]);
        if (!read)
            return archivesql::fail(problem, ArchiveError::ReadFailed, where, QStringLiteral("a damaged block"),
                                    QStringLiteral("cannot read the archive")),
                   std::nullopt;
    }
    QList<Excursion> runs = scanner.finish();
    if (runs.isEmpty())
        return runs;
    // Runs get their logger's newest name from loggers(); a serial that is not found gets an empty
    // name, and a failure of that query fails the whole call.
    const std::optional<QList<ArchivedLogger>> known = loggers(problem);
    if (!known)
        return std::nullopt;
    QHash<std::uint32_t, QString> names;
    for (const ArchivedLogger& logger : *known)
        names.insert(logger.serialNumber, logger.loggerName);
    for (Excursion& run : runs) {
        run.loggerName = names.value(run.serialNumber);
        run.channel = query.channel;
    }
    return runs;
}

std::optional<HistoryDownload> ArchiveHistory::download(std::uint32_t serialNumber, const ClockRange& range,
                                                        ArchiveProblem* problem)
{
    return buildHistoryDownload(store_.database(), serialNumber, range, store_.location().text(), problem);
}
