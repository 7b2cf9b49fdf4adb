// The archive against SQLite and against a real PostgreSQL server: the same table of cases.
#include "tests/support/ArchiveSamples.h"

#include "core/archive/ArchiveSchema.h"
#include "core/archive/ArchiveStore.h"
#include "core/device/ConfigLayout.h"
#include "core/files/DataFileLayout.h"
#include "core/text/Cp1251.h"
#include "core/text/Dictionary.h"

#include <QDir>
#include <QSet>
#include <QSysInfo>
#include <QTimeZone>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>
#include <latch>
#include <thread>
#include <unistd.h>

namespace {

const QDateTime kMonday(QDate(2026, 3, 2), QTime(9, 30), QTimeZone::utc());

class ArchiveTable : public ::testing::TestWithParam<Backend>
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

    std::unique_ptr<ArchiveStore> openStore(ArchiveProblem* problem = nullptr)
    {
        ArchiveProblem own;
        std::unique_ptr<ArchiveStore> opened = openArchiveAt(address, problem ? problem : &own);
        if (!problem) {
            EXPECT_TRUE(opened) << own.detail.toStdString();
        }
        return opened;
    }

    ArchiveAdded add(const DataFileImage& image, const QDateTime& at = kMonday)
    {
        ArchiveProblem problem;
        const std::optional<ArchiveAdded> added = store->add(recordOf(image, at), &problem);
        EXPECT_TRUE(added) << problem.detail.toStdString();
        return added.value_or(ArchiveAdded{});
    }

    QList<ArchiveEntry> entries(const ArchiveFilter& filter = {})
    {
        ArchiveProblem problem;
        const std::optional<QList<ArchiveEntry>> list = store->list(filter, &problem);
        EXPECT_TRUE(list) << problem.detail.toStdString();
        return list.value_or(QList<ArchiveEntry>{});
    }

    QTemporaryDir dir;
    QString address;
    std::unique_ptr<ArchiveStore> store;
};

QList<qint64> idsOf(const QList<ArchiveEntry>& list)
{
    QList<qint64> ids;
    for (const ArchiveEntry& entry : list)
        ids << entry.id;
    return ids;
}

} // namespace

TEST_P(ArchiveTable, KeepsTheDataFileByteForByteWithTheLoggersIdentity)
{
    struct Case
    {
        const char* golden;
        const char* model;
        const char* variant;
    };
    for (const Case& c : {Case{"RHT", "RHT", ""}, Case{"T-A", "T", "A"}, Case{"K-D", "K", "1"}}) {
        SCOPED_TRACE(c.golden);
        const QByteArray bytes = goldenFile(QLatin1String(c.golden));
        ArchiveProblem problem;
        const std::optional<ArchiveRecord> record = archiveRecordFromDataFile(bytes, kMonday, &problem);
        ASSERT_TRUE(record) << problem.detail.toStdString();
        const std::optional<ArchiveAdded> added = store->add(*record, &problem);
        ASSERT_TRUE(added) << problem.detail.toStdString();
        EXPECT_FALSE(added->duplicate);
        EXPECT_EQ(store->dataFile(added->id), bytes);

        const QList<ArchiveEntry> list = entries({record->serialNumber, {}, {}, {}});
        ASSERT_EQ(list.size(), 1);
        const ArchiveEntry& entry = list.first();
        EXPECT_EQ(entry.id, added->id);
        EXPECT_EQ(entry.serialNumber, record->image.serialNumber);
        EXPECT_EQ(entry.model, QLatin1String(c.model));
        EXPECT_EQ(entry.variant, QLatin1String(c.variant));
        EXPECT_EQ(entry.loggerName, record->loggerName);
        EXPECT_EQ(entry.downloadedAt, kMonday);
        EXPECT_EQ(entry.hostName, QSysInfo::machineHostName());
        EXPECT_EQ(entry.sessionCount, record->image.sessions.size());
        EXPECT_EQ(entry.recordCount, record->recordCount);
        EXPECT_EQ(entry.fileSize, bytes.size());
        EXPECT_EQ(entry.extendsId, 0);
    }
}

TEST_P(ArchiveTable, SameSessionsAgainAreKeptOnceAndChangedOnesAgain)
{
    const DataFileImage image = goldenImage(QStringLiteral("RHT"));
    const ArchiveAdded first = add(image);
    const ArchiveAdded again = add(image, kMonday.addDays(1));
    EXPECT_TRUE(again.duplicate);
    EXPECT_EQ(again.id, first.id);
    // Same start times, other content; and the same content of another logger.
    DataFileImage otherLogger = image;
    otherLogger.serialNumber += 1;
    const ArchiveAdded content = add(changed(image));
    const ArchiveAdded logger = add(otherLogger);
    EXPECT_FALSE(content.duplicate);
    EXPECT_FALSE(logger.duplicate);
    EXPECT_EQ(content.extendsId, 0);
    EXPECT_EQ(entries().size(), 3);
}

TEST_P(ArchiveTable, AnEntryThatAddsRecordsPointsToTheOneItExtends)
{
    const DataFileImage image = goldenImage(QStringLiteral("RHT"));
    const ArchiveAdded first = add(image);
    const ArchiveAdded more = add(grown(image, 5), kMonday.addSecs(3600));
    EXPECT_FALSE(more.duplicate);
    EXPECT_EQ(more.extendsId, first.id);
    const ArchiveAdded session = add(withNewSession(grown(image, 5), 900000000, 3), kMonday.addSecs(7200));
    EXPECT_EQ(session.extendsId, more.id);
    // Fewer records, or other bytes where the earlier ones were, extend nothing.
    EXPECT_EQ(add(grown(changed(image), 9)).extendsId, 0);
    DataFileImage shorter = image;
    shorter.sessions.last().chop(datafile::recordSize(image.typeCode));
    EXPECT_EQ(add(shorter).extendsId, 0);

    const QList<ArchiveEntry> list = entries();
    ASSERT_EQ(list.size(), 5);
    // Newest first within the logger.
    EXPECT_EQ(list[0].downloadedAt, kMonday.addSecs(7200));
    EXPECT_EQ(list[0].extendsId, more.id);
}

TEST_P(ArchiveTable, FiltersBySerialNameAndDownloadDate)
{
    DataFileImage a = goldenImage(QStringLiteral("RHT"));
    DataFileImage b = goldenImage(QStringLiteral("T"));
    b.configImage.replace(cfg::kNameOffset, cfg::kNameLength,
                          Cp1251::encodeField(QStringLiteral("Склад Север"), cfg::kNameLength));
    const ArchiveAdded first = add(a, kMonday);
    const ArchiveAdded second = add(grown(a, 2), kMonday.addDays(2));
    const ArchiveAdded third = add(b, kMonday.addDays(5));
    ASSERT_EQ(recordOf(b, kMonday).loggerName, QStringLiteral("Склад Север"));

    struct Case
    {
        const char* what;
        ArchiveFilter filter;
        QList<qint64> ids;
    };
    const Case cases[] = {
        {"all", {}, {first.id, second.id, third.id}},
        {"serial", {a.serialNumber, {}, {}, {}}, {second.id, first.id}},
        {"unknown serial", {424242, {}, {}, {}}, {}},
        {"part of the name in other letter case", {{}, QStringLiteral("СЕВЕР"), {}, {}}, {third.id}},
        {"a LIKE wildcard is a plain character", {{}, QStringLiteral("%"), {}, {}}, {}},
        {"from", {{}, {}, kMonday.addDays(1), {}}, {second.id, third.id}},
        {"to, inclusive", {{}, {}, {}, kMonday.addDays(2)}, {second.id, first.id}},
        {"range", {{}, {}, kMonday.addDays(1), kMonday.addDays(3)}, {second.id}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<qint64> got = idsOf(entries(c.filter));
        EXPECT_EQ(got.size(), c.ids.size());
        EXPECT_EQ(QSet<qint64>(got.begin(), got.end()), QSet<qint64>(c.ids.begin(), c.ids.end()));
    }
    // One logger's entries come newest first.
    EXPECT_EQ(idsOf(entries({a.serialNumber, {}, {}, {}})), (QList<qint64>{second.id, first.id}));
}

TEST_P(ArchiveTable, DeletingAnEntryKeepsTheOnesThatExtendedIt)
{
    const DataFileImage image = goldenImage(QStringLiteral("RHT"));
    const ArchiveAdded first = add(image);
    const ArchiveAdded more = add(grown(image, 5));
    ASSERT_TRUE(store->remove(first.id));
    const QList<ArchiveEntry> list = entries();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first().id, more.id);
    EXPECT_EQ(list.first().extendsId, 0);

    ArchiveProblem problem;
    EXPECT_FALSE(store->dataFile(first.id, &problem));
    EXPECT_EQ(problem.kind, ArchiveError::NotFound);
    EXPECT_FALSE(store->remove(first.id, &problem));
    EXPECT_EQ(problem.kind, ArchiveError::NotFound);
    // The same sessions can be archived again once their entry is gone.
    EXPECT_FALSE(add(image).duplicate);
}

TEST_P(ArchiveTable, TwoConnectionsArchivingAtOnceLoseNothing)
{
    constexpr int kEach = 12;
    const DataFileImage base = goldenImage(QStringLiteral("RHT"));
    // Side 0 and 1 archive different downloads, then both the same ones, all at the same moment.
    QList<ArchiveRecord> own[2];
    QList<ArchiveRecord> shared;
    for (int i = 0; i < kEach; ++i) {
        for (int side = 0; side < 2; ++side) {
            DataFileImage image = base;
            image.serialNumber = 1000 + side * 100 + i;
            own[side] << recordOf(image, kMonday);
        }
        DataFileImage image = base;
        image.serialNumber = 5000 + i;
        shared << recordOf(image, kMonday);
    }
    store.reset();
    QList<qint64> sharedIds[2];
    int failures[2] = {0, 0};
    std::latch ready(2);
    auto archive = [&](int side) {
        std::unique_ptr<ArchiveStore> connection = openStore();
        ready.arrive_and_wait();
        if (!connection) {
            ++failures[side];
            return;
        }
        for (int i = 0; i < kEach; ++i) {
            if (!connection->add(own[side][i]))
                ++failures[side];
            const std::optional<ArchiveAdded> added = connection->add(shared[i]);
            if (added)
                sharedIds[side] << added->id;
            else
                ++failures[side];
        }
    };
    std::thread one(archive, 0);
    std::thread two(archive, 1);
    one.join();
    two.join();
    EXPECT_EQ(failures[0] + failures[1], 0);
    store = openStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(entries().size(), 3 * kEach);
    EXPECT_EQ(sharedIds[0], sharedIds[1]);
}

TEST_P(ArchiveTable, ANewerSchemaIsRefusedAndLeftAsItIs)
{
    add(goldenImage(QStringLiteral("RHT")));
    store.reset();
    // Opening again changes nothing.
    store = openStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(entries().size(), 1);
    store.reset();

    ASSERT_TRUE(runOnArchive(address, QStringLiteral("UPDATE archive_schema SET version = 99")));
    ArchiveProblem problem;
    EXPECT_FALSE(openStore(&problem));
    EXPECT_EQ(problem.kind, ArchiveError::NewerSchema);
    EXPECT_TRUE(problem.reason.startsWith(QLatin1String("99"))) << problem.reason.toStdString();
    ASSERT_TRUE(runOnArchive(address, QStringLiteral("UPDATE archive_schema SET version = %1").arg(kArchiveSchemaVersion)));
    store = openStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(entries().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Databases, ArchiveTable, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
                         });

TEST(ArchiveRecordTest, BytesThatAreNoDataFileAreRefused)
{
    ArchiveProblem problem;
    EXPECT_FALSE(archiveRecordFromDataFile(QByteArray("not a data file"), kMonday, &problem));
    EXPECT_EQ(problem.kind, ArchiveError::BadDataFile);
}

TEST(ArchiveLocationTest, AddressesAreReadOrRefused)
{
    struct Case
    {
        const char* text;
        bool accepted;
        const char* host;
        int port;
        const char* database;
        const char* user;
        const char* options;
    };
    const Case cases[] = {
        {"postgresql://lab@db.example:6543/dorvat", true, "db.example", 6543, "dorvat", "lab", ""},
        {"postgres:///archive?host=/run/pg&port=5433&user=me&sslmode=require", true, "/run/pg", 5433, "archive", "me",
         "sslmode=require"},
        {"postgresql://lab:secret@db.example/dorvat", false, "", 0, "", "", ""},
        {"postgresql://db.example/dorvat?password=secret", false, "", 0, "", "", ""},
        {"postgresql://db.example/dorvat?options=-c%20x%3Dy", false, "", 0, "", "", ""},
        {"postgresql://db.example/dorvat?port=none", false, "", 0, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ArchiveProblem problem;
        const std::optional<ArchiveLocation> location = ArchiveLocation::parse(QLatin1String(c.text), &problem);
        ASSERT_EQ(location.has_value(), c.accepted) << problem.detail.toStdString();
        if (!location) {
            EXPECT_EQ(problem.kind, ArchiveError::BadLocation);
            EXPECT_FALSE(problem.detail.contains(QLatin1String("secret")));
            continue;
        }
        EXPECT_EQ(location->kind, ArchiveLocation::Kind::PostgreSQL);
        EXPECT_EQ(location->host, QLatin1String(c.host));
        EXPECT_EQ(location->port, c.port);
        EXPECT_EQ(location->database, QLatin1String(c.database));
        EXPECT_EQ(location->user, QLatin1String(c.user));
        EXPECT_EQ(location->connectOptions, QLatin1String(c.options));
    }
    const std::optional<ArchiveLocation> file = ArchiveLocation::parse(QStringLiteral("sub/../a.sqlite"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->kind, ArchiveLocation::Kind::SQLite);
    EXPECT_EQ(file->path, QDir::current().absoluteFilePath(QStringLiteral("a.sqlite")));
    const std::optional<ArchiveLocation> standard = ArchiveLocation::parse(QString());
    ASSERT_TRUE(standard);
    EXPECT_TRUE(standard->path.endsWith(QLatin1String("/archive.sqlite")));
}

TEST(ArchiveOnAFullDisk, TheWindowIsToldTheCauseAndANewArchiveLeavesNothing)
{
    QTemporaryDir disk;
    const QByteArray mountPoint = QFile::encodeName(disk.path());
    const QByteArray mount = "mount -t tmpfs -o size=64k dorvat-test " + mountPoint + " 2>/dev/null";
    if (::geteuid() != 0 || std::system(mount.constData()) != 0)
        GTEST_SKIP() << "a tmpfs cannot be mounted here";
    ArchiveProblem problem;
    const QString path = QDir(disk.path()).filePath(QStringLiteral("archive.sqlite"));
    const std::optional<ArchiveLocation> location = ArchiveLocation::parse(path, &problem);
    ASSERT_TRUE(location);
    const bool opened = ArchiveStore::open(*location, &problem) != nullptr;
    const QStringList left = QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(std::system(("umount " + mountPoint).constData()), 0);
    EXPECT_FALSE(opened);
    EXPECT_EQ(problem.cause, FileCause::NoSpace);
    EXPECT_EQ(problem.detail, QStringLiteral("cannot write to the archive (%1): no space left on the disk").arg(path));
    EXPECT_EQ(archiveProblemText(problem, Dictionary()),
              QStringLiteral("Не удалось записать в архив %1: нет места на диске. Данные остаются в окне; сохраните их "
                             "в файл.")
                  .arg(path));
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}
