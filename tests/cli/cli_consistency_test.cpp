// One behaviour across the commands: exit codes for the same kind of fault, summaries on one stream,
// counts in their number, JSON numbers as the logger holds them, dump times with their offset, and
// --all on the commands a crate of loggers needs.
#include "CliRunner.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(CliConsistency, SameFaultSameExitCodeAndOneLine)
{
    const CliRunner cli;
    // One fault: the arguments, the exit code expected, and a fragment of the single stderr line.
    // A null message means only the exit code is checked.
    struct Case
    {
        QStringList arguments;
        int exitCode;
        const char* message;
    };
    // The same kind of fault gets the same code across commands: 2 for bad arguments, 130 for an
    // interrupt. The watch case has no message to check.
    const Case cases[] = {
        {{"info", "--demo", "--serial", "abc"}, 2, "--serial takes a serial number, not abc"},
        {{"download", "--demo", "--serial", "-5", "-o", cli.temp("x.dvt")}, 2, "--serial takes a serial number"},
        {{"archive", "list", "--serial", "abc"}, 2, "--serial takes a serial number, not abc"},
        {{"configure", "--demo=T", "--period", "abc"}, 2, "«abc»"},
        {{"configure", "--demo=T-D", "--start-delay", "61"}, 2, "0 до 60"},
        {{"download", "--demo", "--count", "3", "-o", cli.temp("x.dvt")}, 2, "--count does not apply to download"},
        {{"info", "--demo", "--bogus"}, 2, "unknown option --bogus"},
        {{"watch", "--demo", "--demo-fault=interrupt"}, 130, nullptr},
        {{"download", "--demo", "--demo-fault=interrupt", "-o", cli.temp("x.dvt")}, 130, "cancelled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const CliResult r = cli.run(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        if (!c.message)
            continue;
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        // Allows at most one pointer of the form "(see ..." per message.
        EXPECT_LE(r.err.count("(see "), 1) << r.err.toStdString();
    }
}

// What a command wrote is said on stdout, unless the output itself went there; counts in their number.
TEST(CliConsistency, SummariesOnOneStreamWithCountsInTheirNumber)
{
    const CliRunner cli;
    const QStringList demo{"--demo=T-A", "--demo-state", cli.temp("state")};
    const QString file = cli.temp("four.dvt");
    // When the data goes to a file, the summary goes to stdout and never to stderr.
    const CliResult toFile = cli.run(QStringList{"download", "--no-archive", "-o", file} + demo);
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err.toStdString();
    EXPECT_TRUE(toFile.out.startsWith("saved 4 sessions, ")) << toFile.out.toStdString();
    EXPECT_FALSE(toFile.err.contains("saved")) << toFile.err.toStdString();
    // With -o - the data itself fills stdout, so the summary moves to stderr.
    const CliResult toStdout = cli.run(QStringList{"download", "--no-archive", "-o", "-"} + demo);
    ASSERT_EQ(toStdout.exitCode, 0);
    EXPECT_TRUE(toStdout.err.contains("saved 4 sessions, ")) << toStdout.err.toStdString();
    const CliResult exported = cli.run({"export", file, "-o", cli.temp("four.csv")});
    EXPECT_TRUE(exported.out.contains(": 4 sessions, ")) << exported.out.toStdString();

    // One session of one record: the singular everywhere.
    ASSERT_EQ(cli.run(QStringList{"configure", "--yes", "--start", "button", "--period", "0:00:01"} + demo).exitCode, 0);
    // The configure save above already erased the sessions, so this erase reports 0, in the
    // plural.
    const CliResult erased = cli.run(QStringList{"erase", "--yes"} + demo);
    EXPECT_TRUE(erased.out.endsWith(": erased 0 sessions\n")) << erased.out.toStdString();
    ASSERT_EQ(cli.run(QStringList{"start"} + demo).exitCode, 0);
    // After start with a one-second period, the download holds exactly one session.
    const CliResult one = cli.run(QStringList{"download", "--no-archive", "-o", cli.temp("one.dvt")} + demo);
    ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
    // "session" must be singular; the regex allows one record or more.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^saved 1 session, \\d+ records? to one.dvt\\n$"))
                    .match(QString::fromUtf8(one.out)).hasMatch())
        << one.out.toStdString();
    const CliResult erasedOne = cli.run(QStringList{"erase", "--yes"} + demo);
    // The erase now removes that one session and says so in the singular.
    EXPECT_TRUE(erasedOne.out.endsWith(": erased 1 session\n")) << erasedOne.out.toStdString();
}

TEST(CliConsistency, JsonNumbersAndDumpOffsets)
{
    const CliRunner cli;
    const QStringList demo{"--demo=T-A", "--demo-state", cli.temp("state")};
    const QString file = cli.temp("d.dvt");
    // The download comes before the configure, which would erase the sessions.
    ASSERT_EQ(cli.run(QStringList{"download", "--no-archive", "-o", file} + demo).exitCode, 0);
    ASSERT_EQ(cli.run(QStringList{"configure", "--yes", "--high", "23.01", "--high-time", "0:01:00", "--low", "-5.3",
                                  "--low-time", "0:01:00"} + demo).exitCode, 0);
    const CliResult info = cli.run(QStringList{"info", "--json"} + demo);
    ASSERT_EQ(info.exitCode, 0);
    // The shortest text of the stored value, never a float widened with its binary noise.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("\\d\\.\\d{7,}")).match(QString::fromUtf8(info.out)).hasMatch())
        << info.out.toStdString();
    const QJsonObject limits = QJsonDocument::fromJson(info.out).object()[QStringLiteral("limits")].toObject();
    // The text check above rejects seven or more decimals, such as 23.0100002 for 23.01. The
    // parsed value need only be within 0.07 of 23.01, since the logger may store the limit
    // coarsely.
    EXPECT_NEAR(limits[QStringLiteral("high")].toObject()[QStringLiteral("temperature")].toDouble(), 23.01, 0.07);

    const CliResult plain = cli.run({"dump", file});
    const CliResult offsets = cli.run({"dump", "--offset", file});
    ASSERT_EQ(offsets.exitCode, 0) << offsets.err.toStdString();
    const QList<QByteArray> plainLines = plain.out.split('\n');
    const QList<QByteArray> offsetLines = offsets.out.split('\n');
    // --offset adds text to lines but never adds lines.
    ASSERT_EQ(plainLines.size(), offsetLines.size());
    // Captures the wall-clock time and the ±HH:MM offset that follow the session and record
    // fields.
    const QRegularExpression time(QStringLiteral("^\\d+,\\d+,(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d)([+-]\\d\\d:\\d\\d),"));
    // Checks every 97th line. i + 1 < size skips the empty piece after the final newline.
    for (qsizetype i = 0; i + 1 < offsetLines.size(); i += 97) {
        const QRegularExpressionMatch m = time.match(QString::fromUtf8(offsetLines[i]));
        // m.capturedStart(2) is where the offset begins. Removing its six characters from there
        // must give back the plain line.
        ASSERT_TRUE(m.hasMatch()) << offsetLines[i].toStdString();
        // The same line with the offset cut out; the offset is the zone's at that wall-clock time.
        EXPECT_EQ(QString::fromUtf8(offsetLines[i]).remove(m.capturedStart(2), 6), QString::fromUtf8(plainLines[i]));
        // ISODate reads a time without an offset as local time. Equal epoch seconds therefore mean
        // the offset is the local zone's at that moment.
        const QDateTime wall = QDateTime::fromString(m.captured(1), Qt::ISODate);
        const QDateTime withOffset = QDateTime::fromString(m.captured(1) + m.captured(2), Qt::ISODate);
        EXPECT_EQ(wall.toSecsSinceEpoch(), withOffset.toSecsSinceEpoch()) << offsetLines[i].toStdString();
    }
}

// A crate of loggers: each one line, a file of its own per logger, never one replaced.
TEST(CliConsistency, AllOnEveryLoggerCommand)
{
    const CliRunner cli;
    const QStringList demo{"--demo=T,RHT,RHT-A", "--demo-state", cli.temp("state")};
    const QString folder = cli.temp("crate");
    // With --all, -o names a folder, and that folder must already exist.
    ASSERT_TRUE(QDir().mkpath(folder));
    // There are two rounds, and the second must add files without replacing the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const CliResult r = cli.run(QStringList{"download", "--all", "--no-archive", "-o", folder} + demo);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QList<QByteArray> lines = r.out.trimmed().split('\n');
        ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
        // Lines follow the order of --demo, each led by the logger's serial.
        EXPECT_TRUE(lines[0].startsWith("9217: saved 4 sessions, ")) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].startsWith("9218: saved")) << lines[1].toStdString();
        EXPECT_TRUE(lines[2].startsWith("9474: saved")) << lines[2].toStdString();
    }
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    // Three loggers times two rounds gives six files.
    ASSERT_EQ(files.size(), 6) << files.join(QLatin1Char(' ')).toStdString();
    // Each name is serial, date and time. The optional suffix keeps apart a second file with the
    // same serial and time.
    for (const QString& name : files)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^(9217|9218|9474)-\\d{8}-\\d{6}(-\\d)?\\.dvt$")).match(name).hasMatch())
            << name.toStdString();

    // --all with -o naming a file is refused with exit 2.
    const CliResult notFolder = cli.run(QStringList{"download", "--all", "-o", cli.temp("x.dvt")} + demo);
    EXPECT_EQ(notFolder.exitCode, 2);
    EXPECT_TRUE(notFolder.err.contains("-o names a folder")) << notFolder.err.toStdString();

    struct Round
    {
        QStringList arguments;
        const char* line; // of the second logger
    };
    // The order matters: the second stop finds the logger already off, and start comes after
    // set-clock.
    const Round rounds[] = {
        {{"stop", "--all"}, "9218: off"},
        {{"stop", "--all"}, "9218: off already"},
        {{"set-clock", "--all"}, "9218: clock set to "},
        {{"start", "--all"}, "9218: on"},
        {{"info", "--all"}, "9218\tDorvat-M-RHT\t"},
    };
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.arguments.join(QLatin1Char(' ')).toStdString());
        const CliResult r = cli.run(round.arguments + demo);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QList<QByteArray> lines = r.out.trimmed().split('\n');
        ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
        // Only the second logger's line is checked against its expected beginning.
        EXPECT_TRUE(lines[1].startsWith(round.line)) << lines[1].toStdString();
    }
    const CliResult json = cli.run(QStringList{"info", "--all", "--json"} + demo);
    // The JSON form is one array with an object per logger, in the same order.
    const QJsonArray array = QJsonDocument::fromJson(json.out).array();
    ASSERT_EQ(array.size(), 3) << json.out.toStdString();
    EXPECT_EQ(array[2].toObject()[QStringLiteral("serial")].toInt(), 9474);

    // A logger that fails has its line, and the exit code says so; the others are done.
    const CliResult silent = cli.run({"set-clock", "--all", "--demo=T,RHT", "--demo-fault=silent@3"});
    // No demo state is given here. The fault at request 3 makes the first logger fail while the
    // second still has its clock set.
    EXPECT_NE(silent.exitCode, 0);
    const QList<QByteArray> lines = silent.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << silent.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("9217: failed (exit code ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("9218: clock set to ")) << lines[1].toStdString();
}
