// The archive's readings across downloads, against SQLite and a real PostgreSQL server: each
// instant once, one logger's history, excursions, the history as a data file, and the step up
// from an archive that kept files only.
#include "tests/support/ArchiveSamples.h"

#include "core/archive/ArchiveHistory.h"
#include "core/archive/ArchiveSchema.h"
#include "core/archive/ArchiveStore.h"
#include "core/archive/HeldDownload.h"
#include "core/device/Checksum.h"
#include "core/files/DataFileLayout.h"
#include "core/measure/SessionRecords.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <cmath>
#include <latch>
#include <thread>

namespace {

// A fixed download time. add() shifts it by whole hours so repeated adds of one image differ in
// download time.
const QDateTime kDownloaded(QDate(2026, 11, 3), QTime(14, 0), QTimeZone::utc());

// One instant of a logger: its clock time in seconds and one value per channel, in channel order.
struct Reading
{
    std::int64_t time = 0;
    std::vector<float> values;

    // NaN values compare equal to each other here. Plain float == would make any reading holding
    // NaN unequal to itself.
    bool operator==(const Reading& other) const
    {
        if (time != other.time || values.size() != other.values.size())
            return false;
        for (std::size_t i = 0; i < values.size(); ++i)
            if (!(values[i] == other.values[i] || (std::isnan(values[i]) && std::isnan(other.values[i]))))
                return false;
        return true;
    }
};

// Unpacks the image through HeldDownload and lists every record of every session in stored order.
// When unpacking fails, EXPECT_TRUE records the failure and an empty list is returned so the
// caller's comparison still runs.
std::vector<Reading> readingsOf(const DataFileImage& image)
{
    const std::unique_ptr<HeldDownload> held = HeldDownload::fromImage(image);
    EXPECT_TRUE(held);
    if (!held)
        return {};
    const measure::SessionRecords records(held->dorvat(), held->store());
    std::vector<Reading> readings;
    for (std::size_t s = 0; s < records.sessionCount(); ++s)
        for (std::size_t k = 0; k < records.recordCount(s); ++k) {
            // values is sized to the channel count before values() fills it.
            Reading r{records.clockTime(s, k), std::vector<float>(records.channelCount())};
            records.values(s, k, r.values);
            readings.push_back(r);
        }
    return readings;
}

// Flattens a history into the same shape as readingsOf(image), so the two can be compared
// directly. Segment values are indexed [channel][record].
std::vector<Reading> readingsOf(const LoggerHistory& history)
{
    std::vector<Reading> readings;
    for (const HistorySegment& segment : history.segments)
        for (std::size_t i = 0; i < segment.size(); ++i) {
            Reading r{segment.time(i), {}};
            for (int c = 0; c < history.channelCount; ++c)
                r.values.push_back(segment.values[std::size_t(c)][i]);
            readings.push_back(r);
        }
    return readings;
}

std::uint32_t periodOf(const DataFileImage& image)
{
    const std::unique_ptr<HeldDownload> held = HeldDownload::fromImage(image);
    // 0 marks an image that could not be unpacked. The excursion test asserts a positive period.
    return held ? held->dorvat().period : 0;
}

// The clock time of the last reading of the last session, or 0 when the image holds none.
std::uint32_t lastSessionEnd(const DataFileImage& image)
{
    const std::vector<Reading> readings = readingsOf(image);
    return readings.empty() ? 0 : std::uint32_t(readings.back().time);
}

// A "T" logger's download whose sessions hold the given temperatures (multiples of 1/16 °C).
struct CraftedSession
{
    std::uint32_t start;
    std::vector<float> values;
};

// Starts from the golden "T" image, so everything except the serial number and the sessions stays
// golden. The session table is rebuilt from zero bytes.
DataFileImage craftedT(std::uint32_t serial, const std::vector<CraftedSession>& sessions)
{
    DataFileImage image = goldenImage(QStringLiteral("T"));
    image.serialNumber = serial;
    image.sessions.clear();
    QByteArray table(datafile::kSessionTableSize, '\0');
    // Byte 0 holds the entry-area length and byte 1 the session count. Every entry field is
    // written by put() below.
    table[0] = char(sessiontable::kEntryAreaLength);
    table[1] = char(sessions.size());
    std::uint32_t address = 0;
    for (std::size_t s = 0; s < sessions.size(); ++s) {
        QByteArray bytes;
        for (const float v : sessions[s].values) {
            // Each temperature becomes a 16-bit code in sixteenths, stored low byte first. For
            // example, 12.5 becomes 200 and 4.0 becomes 64.
            const auto code = std::uint16_t(std::lround(v * 16));
            bytes.append(char(code & 0xFF)).append(char(code >> 8));
        }
        // Stores a 32-bit value low byte first at the given table offset.
        const auto put = [&](std::size_t offset, std::uint32_t value) {
            for (int b = 0; b < 4; ++b)
                table[qsizetype(offset + b)] = char((value >> (8 * b)) & 0xFF);
        };
        const std::size_t entry = sessiontable::kFirstEntry + s * sessiontable::kEntrySize;
        put(entry + sessiontable::kEntryStartAddress, address);
        // The end address is inclusive. A 5000-reading session at address 0 is 10000 bytes and
        // ends at 9999.
        put(entry + sessiontable::kEntryEndAddress, address + std::uint32_t(bytes.size()) - 1);
        put(entry + sessiontable::kEntryStartTime, sessions[s].start);
        // Sessions lie back to back, so a second session after that one starts at 10000.
        address += std::uint32_t(bytes.size());
        image.sessions << bytes;
    }
    // Sealed after every entry is written, so the checksum covers the finished table.
    sealWithChecksum(reinterpret_cast<std::uint8_t*>(table.data()), std::size_t(table.size()));
    image.sessionTableImage = table;
    return image;
}

// Every test gets a fresh archive on the parameter's backend and keeps one store open on it. The
// helpers turn an ArchiveProblem into an EXPECT failure and return 0 or an empty value, so a test
// goes on to its comparisons.
class ReadingsTable : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        address = freshArchiveAddress(GetParam(), dir.path());
        ASSERT_FALSE(address.isEmpty());
        store = openStore();
        ASSERT_TRUE(store);
    }

    std::unique_ptr<ArchiveStore> openStore()
    {
        ArchiveProblem problem;
        std::unique_ptr<ArchiveStore> opened = openArchiveAt(address, &problem);
        EXPECT_TRUE(opened) << problem.detail.toStdString();
        return opened;
    }

    // Returns the new entry's id, or 0 on failure. hoursLater gives each add its own download
    // time.
    qint64 add(const DataFileImage& image, int hoursLater = 0)
    {
        ArchiveProblem problem;
        const std::optional<ArchiveAdded> added = store->add(recordOf(image, kDownloaded.addSecs(3600 * hoursLater)), &problem);
        EXPECT_TRUE(added) << problem.detail.toStdString();
        return added ? added->id : 0;
    }

    LoggerHistory history(std::uint32_t serial, const ClockRange& range = {})
    {
        ArchiveProblem problem;
        // An ArchiveHistory is built over the current store on each call, so it follows store
        // being reset and reopened.
        const std::optional<LoggerHistory> h = ArchiveHistory(*store).history(serial, range, &problem);
        EXPECT_TRUE(h) << problem.detail.toStdString();
        return h.value_or(LoggerHistory{});
    }

    QList<Excursion> excursions(const ExcursionQuery& query)
    {
        ArchiveProblem problem;
        const std::optional<QList<Excursion>> runs = ArchiveHistory(*store).excursions(query, &problem);
        EXPECT_TRUE(runs) << problem.detail.toStdString();
        return runs.value_or(QList<Excursion>{});
    }

    QTemporaryDir dir;
    QString address;
    std::unique_ptr<ArchiveStore> store;
};

TEST_P(ReadingsTable, OverlappingDownloadsGiveEachInstantOnce)
{
    const DataFileImage first = goldenImage(QStringLiteral("RHT"));
    // The next download: the last session went on recording, then a new one began.
    const DataFileImage grownOne = grown(first, 50);
    // The new session starts an hour after the grown download's last reading and holds 30 records.
    const DataFileImage second = withNewSession(grownOne, lastSessionEnd(grownOne) + 3600, 30);
    add(first);
    add(grown(first, 20), 1);
    const qint64 secondId = add(second, 2);
    // Every earlier add is a subset of second, and second goes in twice. The history must still
    // equal second's readings exactly, with no instant repeated.
    add(second, 3); // the same download again

    const LoggerHistory h = history(first.serialNumber);
    EXPECT_EQ(h.channelCount, 2);
    EXPECT_EQ(readingsOf(h), readingsOf(second));
    // One history segment per session of second.
    EXPECT_EQ(h.segments.size(), second.sessions.size());

    // As a data file: every session once, each from the download that holds most of it.
    ArchiveProblem problem;
    std::optional<HistoryDownload> download = ArchiveHistory(*store).download(first.serialNumber, {}, &problem);
    ASSERT_TRUE(download) << problem.detail.toStdString();
    EXPECT_EQ(download->image.sessions, second.sessions);
    // Both adds of second hold every session, yet each session is credited to secondId, the
    // earlier of the two.
    EXPECT_EQ(download->entryIds, QList<qint64>(second.sessions.size(), secondId));
    EXPECT_EQ(download->sessionsLeftOut, 0);
    EXPECT_EQ(readingsOf(download->image), readingsOf(second));

    // A range cuts records off both ends: the history and the data file agree.
    const std::vector<Reading> all = readingsOf(second);
    ASSERT_GT(all.size(), 4u);
    // Bounds are inclusive: from reading 1 to the next-to-last, so exactly the first and last
    // readings fall away.
    const ClockRange range{all[1].time, all[all.size() - 2].time};
    const std::vector<Reading> inside(all.begin() + 1, all.end() - 1);
    EXPECT_EQ(readingsOf(history(first.serialNumber, range)), inside);
    download = ArchiveHistory(*store).download(first.serialNumber, range, &problem);
    ASSERT_TRUE(download) << problem.detail.toStdString();
    EXPECT_EQ(readingsOf(download->image), inside);

    // Nothing archived there.
    EXPECT_TRUE(history(first.serialNumber, {0, 1}).segments.isEmpty());
    // For a range with nothing archived, history gives no segments while download fails with
    // NotFound.
    EXPECT_FALSE(ArchiveHistory(*store).download(first.serialNumber, {0, 1}, &problem));
    EXPECT_EQ(problem.kind, ArchiveError::NotFound);
}

TEST_P(ReadingsTable, ExcursionsOfCraftedRunsEqualTheReference)
{
    constexpr std::uint32_t kSerial = 7007;
    constexpr std::uint32_t kStart = 900000000;
    // The golden logger's period spaces every crafted reading and sets the expected durations
    // below.
    const std::uint32_t period = periodOf(goldenImage(QStringLiteral("T")));
    ASSERT_GT(period, 0u);
    // Session 0: 5000 readings at 4 °C with runs at 10..12 (9 °C), 4090..4100 across the block
    // boundary at 4096 (10 °C, 12.5 at 4098) and 4995..4999 at the session's end (8.5 °C).
    // Session 1, an hour after: 9.5 °C at 0..1 (a run of its own), 1 °C at 20..24.
    std::vector<float> s0(5000, 4.0f);
    // The fill end is exclusive: indices 10, 11 and 12 are set to 9 °C.
    std::fill(s0.begin() + 10, s0.begin() + 13, 9.0f);
    std::fill(s0.begin() + 4090, s0.begin() + 4101, 10.0f);
    s0[4098] = 12.5f;
    std::fill(s0.begin() + 4995, s0.end(), 8.5f);
    std::vector<float> s1(40, 4.0f);
    s1[0] = s1[1] = 9.5f;
    std::fill(s1.begin() + 20, s1.begin() + 25, 1.0f);
    // Session 1 starts an hour after session 0's last period, so its run at 0..1 stays apart from
    // session 0's run at 4995..4999.
    const std::uint32_t start1 = kStart + 5000 * period + 3600;
    const qint64 entry = add(craftedT(kSerial, {{kStart, s0}, {start1, s1}}));
    // Another logger that never goes out of bounds.
    add(craftedT(kSerial + 1, {{kStart, std::vector<float>(100, 4.0f)}}));

    const auto t0 = [&](std::int64_t k) { return std::int64_t(kStart) + k * period; };
    const auto t1 = [&](std::int64_t k) { return std::int64_t(start1) + k * period; };
    // Builds an expected excursion. Its reading count is (end - start) / period + 1: t0(10) to
    // t0(12) gives 3. loggerName comes from the golden "T" record because the crafted image keeps
    // that name.
    const auto run = [&](std::int64_t start, std::int64_t end, float extreme) {
        Excursion e;
        e.serialNumber = kSerial;
        e.loggerName = recordOf(goldenImage(QStringLiteral("T")), kDownloaded).loggerName;
        e.start = start;
        e.end = end;
        e.readings = (end - start) / period + 1;
        e.period = period;
        e.extreme = extreme;
        e.entryId = entry;
        return e;
    };
    using Side = ExcursionQuery::Side;
    struct Case
    {
        const char* what;
        ExcursionQuery query;
        QList<Excursion> expected;
    };
    // The query fields, in order, are the side, the threshold, the channel, the serial filter, the
    // clock range and the minimum length. The minimum counts readings times period: 4995..4999 has
    // 5 readings and passes 5 periods, while 10..12 with 3 readings and 0..1 with 2 drop out. The
    // range t0(4095)..t0(4097) clips the run to 10 °C readings, leaving out 12.5 at 4098.
    const Case cases[] = {
        {"above 8",
         {Side::Above, 8.0, 0, {}, {}, 0},
         {run(t0(10), t0(12), 9.0f), run(t0(4090), t0(4100), 12.5f), run(t0(4995), t0(4999), 8.5f),
          run(t1(0), t1(1), 9.5f)}},
        {"at least five periods", {Side::Above, 8.0, 0, {}, {}, 5 * period},
         {run(t0(4090), t0(4100), 12.5f), run(t0(4995), t0(4999), 8.5f)}},
        {"above 9.75 keeps the run across the boundary whole", {Side::Above, 9.75, 0, {}, {}, 0},
         {run(t0(4090), t0(4100), 12.5f)}},
        {"below 2", {Side::Below, 2.0, 0, {}, {}, 0}, {run(t1(20), t1(24), 1.0f)}},
        {"a range cuts a run", {Side::Above, 8.0, 0, {}, {t0(4095), t0(4097)}, 0}, {run(t0(4095), t0(4097), 10.0f)}},
        {"the other logger only", {Side::Above, 8.0, 0, {kSerial + 1}, {}, 0}, {}},
        {"a channel the logger lacks", {Side::Above, 8.0, 1, {}, {}, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is compared element by element, so the excursions must also come back in the
        // expected order.
        EXPECT_EQ(excursions(c.query), c.expected);
    }
}

TEST_P(ReadingsTable, DeletingAnEntryKeepsTheReadingsOthersHold)
{
    const DataFileImage first = goldenImage(QStringLiteral("RHT"));
    const DataFileImage second = grown(first, 40);
    const qint64 firstId = add(first);
    const qint64 secondId = add(second, 1);
    ASSERT_TRUE(store->remove(firstId));
    // first's readings all lie inside second's, so removing first loses none of them.
    EXPECT_EQ(readingsOf(history(first.serialNumber)), readingsOf(second));
    ASSERT_TRUE(store->remove(secondId));
    EXPECT_TRUE(history(first.serialNumber).segments.isEmpty());
}

TEST_P(ReadingsTable, AnArchiveOfFilesOnlyIsMigratedWithEveryEntryAndItsReadings)
{
    const DataFileImage rht = goldenImage(QStringLiteral("RHT"));
    const DataFileImage t = goldenImage(QStringLiteral("T"));
    add(rht);
    add(grown(rht, 7), 1);
    add(t, 2);
    QList<qint64> ids;
    for (const ArchiveEntry& e : store->list({}).value_or(QList<ArchiveEntry>{}))
        ids << e.id;
    // The store is closed before the raw SQL edits below change its schema.
    store.reset();

    // Back to what the first schema had: its two tables and their columns, no views, version 1.
    const bool postgres = GetParam() == Backend::PostgreSQL;
    // Views are dropped before tables because they read from them.
    const std::optional<QList<QVariantList>> views = queryArchive(
        address, postgres ? QStringLiteral("SELECT viewname FROM pg_views WHERE schemaname = 'public'")
                          : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'"));
    ASSERT_TRUE(views);
    for (const QVariantList& row : *views)
        ASSERT_TRUE(runOnArchive(address, QStringLiteral("DROP VIEW %1").arg(row.value(0).toString())));
    ASSERT_TRUE(runOnArchive(address, QStringLiteral("ALTER TABLE archive_entry DROP COLUMN file_sha256")));
    const std::optional<QList<QVariantList>> tables = queryArchive(
        address, postgres ? QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = 'public'")
                          : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    ASSERT_TRUE(tables);
    // Drops every table except the first schema's three and SQLite's own. On PostgreSQL, CASCADE
    // also removes anything that still depends on a table.
    for (const QVariantList& row : *tables) {
        const QString table = row.value(0).toString();
        if (table != QLatin1String("archive_entry") && table != QLatin1String("archive_file")
            && table != QLatin1String("archive_schema") && !table.startsWith(QLatin1String("sqlite_"))) {
            ASSERT_TRUE(runOnArchive(address, QStringLiteral("DROP TABLE %1%2").arg(table, postgres ? " CASCADE" : "")))
                << table.toStdString();
        }
    }
    // With version 1, the next open sees the first schema and must migrate it, rebuilding the
    // readings.
    ASSERT_TRUE(runOnArchive(address, QStringLiteral("UPDATE archive_schema SET version = 1")));

    store = openStore();
    ASSERT_TRUE(store);
    QList<qint64> kept;
    for (const ArchiveEntry& e : store->list({}).value_or(QList<ArchiveEntry>{}))
        kept << e.id;
    // Every entry id survives the migration, in the same order.
    EXPECT_EQ(kept, ids);
    // grown(rht, 7) contains rht, so the history of that serial is exactly the grown download's
    // readings.
    EXPECT_EQ(readingsOf(history(rht.serialNumber)), readingsOf(grown(rht, 7)));
    EXPECT_EQ(readingsOf(history(t.serialNumber)), readingsOf(t));
    const std::optional<QList<QVariantList>> version = queryArchive(address, QStringLiteral("SELECT version FROM archive_schema"));
    ASSERT_TRUE(version && version->size() == 1);
    EXPECT_EQ(version->front().value(0).toInt(), kArchiveSchemaVersion);
}

TEST_P(ReadingsTable, TwoStoresAddingOverlappingDownloadsAtOnceKeepEachInstantOnce)
{
    constexpr int kSteps = 8;
    const DataFileImage base = goldenImage(QStringLiteral("RHT"));
    // Both sides archive the same logger's downloads, each growing, in opposite orders.
    QList<ArchiveRecord> downloads;
    // Each download grows the previous one by 10 records, with download times a minute apart.
    for (int i = 0; i < kSteps; ++i)
        downloads << recordOf(grown(base, 10 * i), kDownloaded.addSecs(60 * i));
    // The fixture's store is closed, so only the two threads' connections touch the archive.
    store.reset();
    int failures = 0;
    std::latch ready(2);
    auto archive = [&](bool backwards) {
        std::unique_ptr<ArchiveStore> connection = openStore();
        // The latch holds both threads until both have opened their store, so their adds overlap.
        ready.arrive_and_wait();
        for (int i = 0; i < kSteps; ++i)
            if (!connection || !connection->add(downloads[backwards ? kSteps - 1 - i : i]))
                ++failures;
    };
    std::thread one(archive, false);
    std::thread two(archive, true);
    one.join();
    two.join();
    EXPECT_EQ(failures, 0);
    store = openStore();
    ASSERT_TRUE(store);
    // The largest download holds every other, so the merged history must equal it exactly,
    // whatever order the adds landed in.
    EXPECT_EQ(readingsOf(history(base.serialNumber)), readingsOf(grown(base, 10 * (kSteps - 1))));
}

INSTANTIATE_TEST_SUITE_P(Databases, ReadingsTable, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
                         });

TEST(ReadingsView, GivesPostgresReadersEveryReadingAsARow)
{
    QTemporaryDir dir;
    const QString address = freshArchiveAddress(Backend::PostgreSQL, dir.path());
    ASSERT_FALSE(address.isEmpty());
    const DataFileImage image = goldenImage(QStringLiteral("RHT"));
    {
        const std::unique_ptr<ArchiveStore> store = openArchiveAt(address);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->add(recordOf(image, kDownloaded)));
    }
    // The query reads the PostgreSQL reading view directly, one row per instant of the logger in
    // clock order.
    const std::optional<QList<QVariantList>> rows = queryArchive(
        address, QStringLiteral("SELECT clock_seconds, value1, value2, value3 FROM reading WHERE serial_number = %1"
                                " ORDER BY clock_seconds").arg(image.serialNumber));
    ASSERT_TRUE(rows);
    std::vector<Reading> got;
    for (const QVariantList& row : *rows) {
        // RHT has two channels, so value3 is NULL in every row.
        EXPECT_TRUE(row.value(3).isNull());
        got.push_back({row.value(0).toLongLong(), {row.value(1).toFloat(), row.value(2).toFloat()}});
    }
    EXPECT_EQ(got, readingsOf(image));
}

} // namespace
