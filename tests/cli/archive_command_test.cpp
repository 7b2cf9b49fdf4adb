// dorvat-cli and the archive: download archives (unless --no-archive), archive list/get/import/
// delete/path, two processes archiving at once, against SQLite and a real PostgreSQL server.
#include "CliRunner.h"

#include "core/files/DataFileReader.h"
#include "tests/support/ArchiveSamples.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class ArchiveCli : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        const QString address = freshArchiveAddress(GetParam(), cli.runtimeDir.path());
        ASSERT_FALSE(address.isEmpty());
        cli.extraEnvironment.insert(QStringLiteral("DORVAT_ARCHIVE"), address);
    }

    QJsonArray listJson(const QStringList& filter = {})
    {
        const CliResult r = cli.run(QStringList{QStringLiteral("archive"), QStringLiteral("list"), QStringLiteral("--json")}
                                    + filter);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out).array();
    }

    QString temp(const QString& name) const { return cli.runtimeDir.filePath(name); }

    CliRunner cli;
};

} // namespace

TEST_P(ArchiveCli, ADownloadIsArchivedAndComesBackByteForByte)
{
    const QString file = temp(QStringLiteral("download.dvt"));
    const CliResult first = cli.run({"download", "--demo=T", "-o", file});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains("archived as entry")) << first.out.toStdString();
    const QJsonArray list = listJson();
    ASSERT_EQ(list.size(), 1);
    const QJsonObject entry = list.first().toObject();
    EXPECT_EQ(entry.value(QStringLiteral("model")).toString(), QStringLiteral("T"));
    EXPECT_GT(entry.value(QStringLiteral("serial")).toInteger(), 0);
    EXPECT_TRUE(entry.value(QStringLiteral("extends")).isNull());
    // ISO 8601 with the offset.
    EXPECT_TRUE(QDateTime::fromString(entry.value(QStringLiteral("downloaded")).toString(), Qt::ISODate).isValid());
    const QString id = QString::number(entry.value(QStringLiteral("id")).toInteger());

    const QString copy = temp(QStringLiteral("copy.dvt"));
    const CliResult get = cli.run({"archive", "get", id, "-o", copy});
    ASSERT_EQ(get.exitCode, 0) << get.err.toStdString();
    EXPECT_EQ(readAll(copy), readAll(file));

    const CliResult skipped = cli.run({"download", "--demo=T", "--no-archive", "-o", file});
    ASSERT_EQ(skipped.exitCode, 0) << skipped.err.toStdString();
    EXPECT_FALSE(skipped.err.contains("archive"));
    EXPECT_EQ(listJson().size(), 1);
}

TEST_P(ArchiveCli, ImportKeepsTheSameSessionsOnceAndGoesOnPastADamagedFile)
{
    const QString rht = temp(QStringLiteral("RHT.dvt"));
    const QString t = temp(QStringLiteral("T.dvt"));
    const QString damaged = temp(QStringLiteral("damaged.dvt"));
    ASSERT_TRUE(writeFile(rht, goldenFile(QStringLiteral("RHT"))));
    ASSERT_TRUE(writeFile(t, goldenFile(QStringLiteral("T"))));
    ASSERT_TRUE(writeFile(damaged, goldenFile(QStringLiteral("T")).left(100)));

    const CliResult r = cli.run({"archive", "import", rht, damaged, t, rht});
    EXPECT_EQ(r.exitCode, 1);
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    EXPECT_TRUE(lines[0].endsWith("archived as entry 1")) << lines[0].toStdString();
    EXPECT_TRUE(lines[2].contains("already archived as entry 1")) << lines[2].toStdString();
    EXPECT_TRUE(r.err.contains(damaged.toUtf8())) << r.err.toStdString();
    EXPECT_EQ(listJson().size(), 2);

    const QString serialOfT = QString::number(parseDataFile(goldenFile(QStringLiteral("T")))->serialNumber);
    EXPECT_EQ(listJson({QStringLiteral("--serial"), serialOfT}).size(), 1);
    // The files' own time stands for the download time: today.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(listJson({QStringLiteral("--from"), today, QStringLiteral("--to"), today}).size(), 2);
    EXPECT_EQ(listJson({QStringLiteral("--to"), QDate::currentDate().addDays(-1).toString(Qt::ISODate)}).size(), 0);

    const CliResult table = cli.run({"archive", "list"});
    ASSERT_EQ(table.exitCode, 0);
    EXPECT_EQ(table.out.trimmed().split('\n').size(), 3) << table.out.toStdString();
}

// Two overlapping downloads: the history is the newer one's, written as export writes a file.
TEST_P(ArchiveCli, HistoryAndExcursionsAcrossDownloads)
{
    const DataFileImage first = goldenImage(QStringLiteral("RHT"));
    const QString older = temp(QStringLiteral("older.dvt"));
    const QString newer = temp(QStringLiteral("newer.dvt"));
    ASSERT_TRUE(writeFile(older, fileBytes(first)));
    ASSERT_TRUE(writeFile(newer, fileBytes(grown(first, 30))));
    ASSERT_EQ(cli.run({"archive", "import", older, newer}).exitCode, 0);
    const QString serial = QString::number(first.serialNumber);

    for (const char* suffix : {"csv", "xlsx"}) {
        SCOPED_TRACE(suffix);
        const QString history = temp(QStringLiteral("history.%1").arg(QLatin1String(suffix)));
        const QString exported = temp(QStringLiteral("export.%1").arg(QLatin1String(suffix)));
        const CliResult r = cli.run({"archive", "history", "--serial", serial, "-o", history});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        ASSERT_EQ(cli.run({"export", newer, "-o", exported}).exitCode, 0);
        if (QLatin1String(suffix) == QLatin1String("csv"))
            EXPECT_EQ(readAll(history), readAll(exported));
        else
            EXPECT_GT(readAll(history).size(), 1000);
    }

    // Every reading is above -1000: one run per session, all its readings.
    const CliResult r = cli.run({"archive", "excursions", "--above", "-1000", "--serial", serial, "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonArray runs = QJsonDocument::fromJson(r.out).array();
    ASSERT_EQ(runs.size(), grown(first, 30).sessions.size());
    qint64 readings = 0;
    for (const QJsonValue& run : runs) {
        EXPECT_EQ(run[QStringLiteral("serial")].toInteger(), first.serialNumber);
        EXPECT_EQ(run[QStringLiteral("channel")].toInt(), 1);
        readings += run[QStringLiteral("readings")].toInteger();
    }
    const QJsonArray entries = listJson();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(readings, entries[0].toObject().value(QStringLiteral("records")).toInteger());
}

TEST_P(ArchiveCli, TwoProcessesArchivingAtOnceKeepEveryEntry)
{
    // Two sets of different files, one process each, plus one file both import.
    QStringList sides[2];
    DataFileImage image = goldenImage(QStringLiteral("RHT"));
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 6; ++i) {
            image.serialNumber = 100 + side * 10 + i;
            const QString path = temp(QStringLiteral("f%1_%2.dvt").arg(side).arg(i));
            ASSERT_TRUE(writeFile(path, fileBytes(image)));
            sides[side] << path;
        }
    image.serialNumber = 999;
    const QString both = temp(QStringLiteral("both.dvt"));
    ASSERT_TRUE(writeFile(both, fileBytes(image)));

    QProcess processes[2];
    for (int side = 0; side < 2; ++side) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), temp(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), temp(QStringLiteral("config")));
        env.insert(QStringLiteral("DORVAT_ARCHIVE"), cli.extraEnvironment.value(QStringLiteral("DORVAT_ARCHIVE")));
        processes[side].setProcessEnvironment(env);
        processes[side].start(QStringLiteral(DORVAT_BINARY_DIR "/dorvat-cli"),
                              QStringList{QStringLiteral("archive"), QStringLiteral("import"), both} + sides[side]);
    }
    for (QProcess& process : processes) {
        ASSERT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }
    EXPECT_EQ(listJson().size(), 13);
}

TEST_P(ArchiveCli, UsageErrorsAndAMissingEntry)
{
    struct Case
    {
        QStringList arguments;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {{"archive"}, 2, "Usage: dorvat-cli archive"},
        {{"archive", "frob"}, 2, "unknown archive command frob"},
        {{"archive", "list", "--serial", "x1"}, 2, "--serial takes a serial number"},
        {{"archive", "list", "--from", "yesterday"}, 2, "--from takes a date"},
        {{"archive", "get", "1"}, 2, "needs an entry number and -o"},
        {{"archive", "get", "77", "-o", "x.dvt"}, 1, "no archive entry 77"},
        {{"archive", "import"}, 2, "needs at least one data file"},
        {{"info", "--no-archive", "--demo"}, 2, "--no-archive does not apply to info"},
        {{"archive", "history", "-o", "h.csv"}, 2, "needs --serial N and -o"},
        {{"archive", "history", "--serial", "5", "-o", "h.txt"}, 2, ".csv or .xlsx"},
        {{"archive", "history", "--serial", "5", "-o", "h.csv"}, 8, "no archived readings of logger 5"},
        {{"archive", "excursions"}, 2, "needs --above X or --below X"},
        {{"archive", "excursions", "--above", "1", "--below", "2"}, 2, "give one bound"},
        {{"archive", "excursions", "--above", "1", "--channel", "4"}, 2, "--channel takes 1, 2 or 3"},
        {{"archive", "excursions", "--above", "1", "--min-duration", "2w"}, 2, "--min-duration takes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const CliResult r = cli.run(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE((r.err + r.out).contains(c.message)) << (r.err + r.out).toStdString();
    }
}

// Filters read strictly, with their time of day; "-" is standard output; get writes data files only;
// delete asks as erase does.
TEST_P(ArchiveCli, StrictFiltersStandardOutputAndDelete)
{
    for (const char* model : {"--demo=T", "--demo=RHT"})
        ASSERT_EQ(cli.run({"download", model, "-o", temp(QStringLiteral("d.dvt"))}).exitCode, 0);
    const QDateTime now = QDateTime::currentDateTime();
    const auto local = [](const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")); };
    struct Filter
    {
        const char* name;
        QStringList arguments;
        qsizetype entries;
    };
    const Filter filters[] = {
        {"to an hour ago", {"--to", local(now.addSecs(-3600))}, 0},
        {"from an hour ago", {"--from", local(now.addSecs(-3600))}, 2},
        {"from in an hour", {"--from", local(now.addSecs(3600))}, 0},
        {"to in an hour, UTC", {"--to", now.addSecs(3600).toUTC().toString(Qt::ISODate)}, 2},
        {"to an hour ago, UTC", {"--to", now.addSecs(-3600).toUTC().toString(Qt::ISODate)}, 0},
        {"today, the whole day", {"--from", now.date().toString(Qt::ISODate), "--to", now.date().toString(Qt::ISODate)}, 2},
    };
    for (const Filter& f : filters) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(listJson(f.arguments).size(), f.entries);
    }
    for (const char* junk : {"2026-12-15xyz", "2026-02-30", "2026-12-15T25:00", "15.12.2026", "2026-12-15T08:00+99:00", ""}) {
        SCOPED_TRACE(junk);
        const CliResult r = cli.run({"archive", "list", "--from", junk});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains("--from takes a date or date and time (ISO 8601)")) << r.err.toStdString();
    }

    const QString id = QString::number(listJson().first().toObject().value(QStringLiteral("id")).toInteger());
    const QString file = temp(QStringLiteral("entry.dvt"));
    ASSERT_EQ(cli.run({"archive", "get", id, "-o", file}).exitCode, 0);
    const CliResult toStdout = cli.run({"archive", "get", id, "-o", "-"});
    ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err.toStdString();
    EXPECT_EQ(toStdout.out, readAll(file));
    EXPECT_TRUE(toStdout.err.contains("standard output")) << toStdout.err.toStdString();
    EXPECT_FALSE(QFile::exists(QStringLiteral("-")));
    const CliResult csv = cli.run({"archive", "get", id, "-o", temp(QStringLiteral("x.csv"))});
    EXPECT_EQ(csv.exitCode, 2);
    EXPECT_TRUE(csv.err.contains("cannot write .csv files")) << csv.err.toStdString();
    EXPECT_FALSE(QFile::exists(temp(QStringLiteral("x.csv"))));

    const CliResult unasked = cli.run({"archive", "delete", id});
    EXPECT_EQ(unasked.exitCode, 2);
    EXPECT_TRUE(unasked.err.contains("give --yes")) << unasked.err.toStdString();
    EXPECT_EQ(listJson().size(), 2);
    const CliResult deleted = cli.run({"archive", "delete", id, "--yes"});
    EXPECT_EQ(deleted.exitCode, 0) << deleted.err.toStdString();
    EXPECT_EQ(deleted.out, "deleted entry " + id.toUtf8() + "\n");
    EXPECT_EQ(listJson().size(), 1);
    const CliResult again = cli.run({"archive", "delete", id, "--yes"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("no archive entry " + id.toUtf8())) << again.err.toStdString();

    const CliResult help = cli.run({"help", "archive"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("archive delete ID [--yes]")) << help.out.toStdString();
    EXPECT_EQ(cli.run({"archive", "--help"}).out, help.out);
}

INSTANTIATE_TEST_SUITE_P(Databases, ArchiveCli, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
                         });

TEST(ArchiveCliPlaces, PathDefaultsToTheDataFolderAndAFailedArchiveKeepsTheFile)
{
    CliRunner cli;
    const CliResult path = cli.run({"archive", "path"});
    ASSERT_EQ(path.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(path.out.trimmed()), cli.runtimeDir.filePath(QStringLiteral("data/dorvat/archive.sqlite")));

    // A regular file where the archive's folder should be: the download is still saved.
    const QString blocker = cli.runtimeDir.filePath(QStringLiteral("blocker"));
    ASSERT_TRUE(writeFile(blocker, "x"));
    cli.extraEnvironment.insert(QStringLiteral("DORVAT_ARCHIVE"), blocker + QStringLiteral("/archive.sqlite"));
    const QString file = cli.runtimeDir.filePath(QStringLiteral("kept.dvt"));
    const CliResult r = cli.run({"download", "--demo", "-o", file});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("saved to " + file.toUtf8() + " but not archived")) << r.err.toStdString();
    EXPECT_TRUE(parseDataFile(readAll(file)).has_value());
}

// Addresses the program does not speak are refused; no folder is made outside its own; the user is
// the account's, whatever the environment says.
TEST(ArchiveCliPlaces, AddressKindsFoldersAndTheUser)
{
    CliRunner cli;
    cli.workingDirectory = cli.runtimeDir.path();
    struct Address
    {
        QString address;
        const char* message;
    };
    const Address refused[] = {
        {QStringLiteral("mysql://host/db"), "mysql is no kind of archive this program knows"},
        {QStringLiteral("sqlite:///tmp/a.sqlite"), "sqlite is no kind of archive"},
        {cli.runtimeDir.filePath(QStringLiteral("missing/deeper/a.sqlite")), "does not exist"},
        {QStringLiteral("/nonexistent/a.sqlite"), "the folder /nonexistent does not exist"},
    };
    for (const Address& a : refused) {
        SCOPED_TRACE(a.address.toStdString());
        cli.extraEnvironment.insert(QStringLiteral("DORVAT_ARCHIVE"), a.address);
        const CliResult r = cli.run({"archive", "list"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(a.message)) << r.err.toStdString();
    }
    for (const char* made : {"mysql:", "sqlite:", "missing"})
        EXPECT_FALSE(QFileInfo::exists(cli.runtimeDir.filePath(QLatin1String(made)))) << made;
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/nonexistent")));

    // The program's own folder is made when missing; the user comes from the account database.
    cli.extraEnvironment.remove(QStringLiteral("DORVAT_ARCHIVE"));
    cli.extraEnvironment.insert(QStringLiteral("USER"), QString());
    cli.extraEnvironment.insert(QStringLiteral("USERNAME"), QStringLiteral("someone-else"));
    ASSERT_EQ(cli.run({"download", "--demo", "-o", cli.temp("d.dvt")}).exitCode, 0);
    EXPECT_TRUE(QFileInfo::exists(cli.runtimeDir.filePath(QStringLiteral("data/dorvat/archive.sqlite"))));
    const CliResult list = cli.run({"archive", "list", "--json"});
    const QJsonArray entries = QJsonDocument::fromJson(list.out).array();
    ASSERT_EQ(entries.size(), 1) << list.err.toStdString();
    const passwd* account = getpwuid(geteuid());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(entries.first().toObject().value(QStringLiteral("user")).toString(), QString::fromLocal8Bit(account->pw_name));
}
