// The audit trail from the command line: a configure leaves a row before and after it with what
// changed and how it ended, archive log lists and filters them, and archive verify finds a row
// changed or removed and a stored data file changed, against SQLite and PostgreSQL.
#include "CliRunner.h"

#include "tests/support/ArchiveSamples.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

class AuditCli : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override { useFreshArchive(cli.runtimeDir.path()); }

    // An empty archive (an SQLite one in `folder`), the one every run uses from now on.
    void useFreshArchive(const QString& folder)
    {
        address = freshArchiveAddress(GetParam(), folder);
        ASSERT_FALSE(address.isEmpty());
        cli.extraEnvironment.insert(QStringLiteral("DORVAT_ARCHIVE"), address);
    }

    QJsonArray logJson(const QStringList& filter = {})
    {
        const CliResult r = cli.run(QStringList{QStringLiteral("archive"), QStringLiteral("log"), QStringLiteral("--json")}
                                    + filter);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out).array();
    }

    CliResult configure(const QString& state, const QString& fault = {})
    {
        QStringList arguments{"configure", "--demo=T", "--demo-state", state, "--period", "0:00:20", "--name", "Audited", "--yes"};
        if (!fault.isEmpty())
            arguments << QStringLiteral("--demo-fault=") + fault;
        return cli.run(arguments);
    }

    CliRunner cli;
    QString address;
};

} // namespace

TEST_P(AuditCli, AConfigureIsRecordedBeforeAndAfterWithWhatChanged)
{
    const CliResult r = configure(cli.temp("state"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonArray rows = logJson();
    ASSERT_EQ(rows.size(), 2);
    const QJsonObject before = rows[0].toObject();
    const QJsonObject after = rows[1].toObject();
    EXPECT_EQ(before[QStringLiteral("stage")].toString(), QStringLiteral("before"));
    EXPECT_TRUE(before[QStringLiteral("result")].isNull());
    EXPECT_EQ(after[QStringLiteral("stage")].toString(), QStringLiteral("after"));
    EXPECT_EQ(after[QStringLiteral("result")].toString(), QStringLiteral("done"));
    for (const QJsonObject& row : {before, after}) {
        EXPECT_EQ(row[QStringLiteral("kind")].toString(), QStringLiteral("configure"));
        EXPECT_TRUE(row[QStringLiteral("program")].toString().startsWith(QStringLiteral("dorvat-cli ")));
        EXPECT_FALSE(row[QStringLiteral("user")].toString().isEmpty());
        EXPECT_FALSE(row[QStringLiteral("host")].toString().isEmpty());
        const QJsonObject change = row[QStringLiteral("change")].toObject();
        EXPECT_EQ(change[QStringLiteral("period")].toArray().at(1).toInt(), 20);
        EXPECT_EQ(change[QStringLiteral("name")].toArray().at(1).toString(), QStringLiteral("Audited"));
    }
    const qint64 serial = after[QStringLiteral("serial")].toInteger();
    EXPECT_EQ(logJson({"--serial", QString::number(serial)}).size(), 2);
    EXPECT_EQ(logJson({"--serial", QString::number(serial + 1)}).size(), 0);
    EXPECT_EQ(logJson({"--to", "2000-01-01"}).size(), 0);
    const CliResult text = cli.run({"archive", "log"});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_TRUE(text.out.contains("configure")) << text.out.toStdString();
}

TEST_P(AuditCli, AWriteThatFailsIsRecordedAsFailedOrIncomplete)
{
    const struct
    {
        const char* fault;
        const char* result;
    } cases[] = {
        {"unplug@24", "failed"},     // switching the logger off: nothing was written
        {"unplug@36", "incomplete"}, // inside the configuration block
        {"unplug@40", "failed"},     // setting the clock, after the block was written
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const QString folder = cli.runtimeDir.filePath(QString::fromLatin1(c.fault));
        ASSERT_TRUE(QDir().mkpath(folder));
        useFreshArchive(folder);
        const CliResult r = configure(QDir(folder).filePath(QStringLiteral("state")), QString::fromLatin1(c.fault));
        EXPECT_EQ(r.exitCode, 6) << r.err.toStdString();
        const QJsonArray rows = logJson();
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].toObject()[QStringLiteral("stage")].toString(), QStringLiteral("before"));
        EXPECT_EQ(rows[1].toObject()[QStringLiteral("result")].toString(), QLatin1String(c.result));
    }
}

TEST_P(AuditCli, VerifyFindsAChangedOrRemovedRowAndAChangedDataFile)
{
    const struct
    {
        const char* tamper;
        int rowsLeft;
        const char* found;
    } cases[] = {
        {nullptr, 4, nullptr},
        {"UPDATE archive_audit SET user_name = 'someone else' WHERE seq = 2", 4, "audit row 2 was changed"},
        {"UPDATE archive_audit SET result = 'failed' WHERE seq = 4", 4, "audit row 4 was changed"},
        {"DELETE FROM archive_audit WHERE seq = 2", 3, "audit row 2 was removed"},
        {"UPDATE archive_file SET data_file = (SELECT configuration FROM archive_entry WHERE id = entry_id)", 4,
         "archive entry 1: the data file does not match its SHA-256"},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tamper ? c.tamper : "untouched");
        // An archive and a logger of its own each time: configure erases what the download reads.
        const QString folder = cli.runtimeDir.filePath(QStringLiteral("round-%1").arg(++round));
        ASSERT_TRUE(QDir().mkpath(folder));
        useFreshArchive(folder);
        const QString state = QDir(folder).filePath(QStringLiteral("state"));
        ASSERT_EQ(cli.run({"download", "--demo=T", "--demo-state", state, "-o", cli.temp("verify.dvt")}).exitCode, 0);
        ASSERT_EQ(configure(state).exitCode, 0);
        ASSERT_EQ(cli.run({"set-clock", "--demo=T", "--demo-state", state}).exitCode, 0);
        if (c.tamper) {
            ASSERT_TRUE(runOnArchive(address, QString::fromLatin1(c.tamper)));
        }
        EXPECT_EQ(logJson().size(), c.rowsLeft);
        const CliResult r = cli.run({"archive", "verify"});
        if (!c.found) {
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_TRUE(r.out.contains("the archive is intact: 4 audit rows, 1 data files")) << r.out.toStdString();
            continue;
        }
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(c.found)) << r.err.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Archives, AuditCli, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL"; });

TEST(AuditCliWithoutArchive, TheWriteGoesOnAndTheUserIsWarnedOnce)
{
    CliRunner cli;
    cli.extraEnvironment.insert(QStringLiteral("DORVAT_ARCHIVE"), cli.temp("no such folder/archive.sqlite"));
    const CliResult r = cli.run({"configure", "--demo=T", "--demo-state", cli.temp("state"), "--period", "0:00:20", "--yes"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.err.count("was not recorded in the archive's audit trail"), 1) << r.err.toStdString();
    const CliResult info = cli.run({"info", "--demo=T", "--demo-state", cli.temp("state")});
    EXPECT_TRUE(info.out.contains("0:00:20")) << info.out.toStdString();
}
