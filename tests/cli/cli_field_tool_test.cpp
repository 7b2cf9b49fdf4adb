// The command line as a field tool: choosing one of several loggers, the demo's kept state,
// configure, erase, clock and state commands, watch, JSON and standard streams, help.
#include "CliJson.h"
#include "GoldenFiles.h"

#include "sim/DemoLogger.h"
#include "sim/DemoState.h"
#include "sim/VirtualLogger.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Serial numbers of the first demo T and RHT loggers.
const QString kSerialT = QStringLiteral("9217");
const QString kSerialRht = QStringLiteral("9218");

// Joins name onto the runner's runtime directory without creating anything, so the same name
// always gives the same path within one CliRunner.
QString pathIn(const CliRunner& cli, const char* name)
{
    return cli.runtimeDir.filePath(QLatin1String(name));
}

// A time two days ahead at 08:00, as the options take it.
QString futureTime(int days, const char* time)
{
    // Only the date is shifted; the time of day is appended exactly as given. For example, days=2
    // with "08:00" gives the date two days after today, then "T08:00", with no seconds. The start
    // and end checks below therefore compare the configured times by prefix.
    return QDateTime::currentDateTime().date().addDays(days).toString(Qt::ISODate) + QLatin1Char('T') + QLatin1String(time);
}

} // namespace

TEST(CliSelection, SeveralLoggersNeedAChoice)
{
    const CliRunner cli;
    const QStringList two{"--demo=T,RHT"};
    const CliResult list = cli.run(QStringList{"list"} + two);
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    // trimmed() drops the final newline, so split gives exactly one entry per logger instead of a
    // trailing empty one.
    const QList<QByteArray> lines = list.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << list.out.toStdString();
    // Each list line has five tab-separated fields: the device path, the model, the serial number,
    // one field this test does not check, and the state.
    const QList<QByteArray> first = lines[0].split('\t');
    ASSERT_EQ(first.size(), 5) << lines[0].toStdString();
    EXPECT_EQ(first[1], "Dorvat-M-T");
    EXPECT_EQ(first[2], kSerialT.toUtf8());
    EXPECT_EQ(first[4], "on");
    EXPECT_TRUE(lines[1].contains("\tDorvat-M-RHT\t" + kSerialRht.toUtf8())) << lines[1].toStdString();

    // In the JSON form, list prints one object per logger in the same order, and the serial number
    // is a JSON number, so it is compared with toInt.
    const CliResult json = cli.run(QStringList{"list", "--json"} + two);
    const QJsonArray array = QJsonDocument::fromJson(json.out).array();
    ASSERT_EQ(array.size(), 2) << json.out.toStdString();
    EXPECT_EQ(array[1].toObject()[QStringLiteral("serial")].toInt(), kSerialRht.toInt());
    EXPECT_EQ(array[1].toObject()[QStringLiteral("state")].toString(), QStringLiteral("on"));

    // Two loggers of one model still differ.
    const CliResult twins = cli.run({"list", "--demo=T,T"});
    const QList<QByteArray> twinLines = twins.out.trimmed().split('\n');
    ASSERT_EQ(twinLines.size(), 2);
    EXPECT_NE(twinLines[0].split('\t').value(2), twinLines[1].split('\t').value(2));

    struct Case
    {
        const char* name;
        QStringList arguments;
        int exitCode;
        const char* text; // in stdout on success, else in the one-line error
    };
    // Field 0 of the T logger's list line is its device path, so the "by device" case addresses
    // that logger exactly as list reports it.
    const QString devicePath = QString::fromUtf8(first[0]);
    // The exit codes follow a scheme: 2 means the command line is ambiguous or contradictory, 3
    // means the named logger is absent, and 0 means success. The "no choice" message lists each
    // logger's serial number and device path in list order.
    const Case cases[] = {
        {"no choice", {"info"}, 2, "2 loggers present: 9217 (virtual:hidraw2), 9218 (virtual:hidraw3)"},
        {"by serial", {"info", "--serial", kSerialRht}, 0, "Dorvat-M-RHT\n"},
        {"by device", {"info", "--device", devicePath}, 0, "Dorvat-M-T\n"},
        {"download refuses too", {"download", "-o", pathIn(cli, "x.dvt")}, 2, "choose one with --serial"},
        {"no such serial", {"info", "--serial", "1"}, 3, "no logger with serial number 1"},
        {"no such device", {"info", "--device", "virtual:hidraw9"}, 3, "no logger at virtual:hidraw9"},
        {"serial and device", {"info", "--serial", kSerialT, "--device", devicePath}, 2, "only one of"},
        {"bad list", {"info", "--demo=T,XYZ"}, 2, "unknown demo model XYZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The "bad list" case carries its own --demo, so the two-logger option is left off and the
        // malformed list is the only one on the command line.
        const CliResult r = cli.run(c.arguments + (c.arguments.contains("--demo=T,XYZ") ? QStringList{} : two));
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        if (c.exitCode == 0) {
            EXPECT_TRUE(r.out.contains(c.text)) << r.out.toStdString();
        } else {
            EXPECT_TRUE(r.err.contains(c.text)) << r.err.toStdString();
            // Every refusal is a single line on standard error: exactly one newline.
            EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        }
    }
}

// The script of a lab: program every logger from one profile, download each, and see the new
// settings in a later run.
TEST(CliConfigure, ProfileOnEveryLoggerThenDownloadAndInfoInLaterRuns)
{
    const CliRunner cli;
    const QString profiles = pathIn(cli, "p.ini");
    // Section [cold store] is the only profile. Read back through info, nm becomes the name,
    // pr=0:05:00 gives periodSeconds 300, tw_full gives recordType "full" and ts_butt gives
    // startType "button".
    writeText(profiles, "[cold store]\nnm=Cold store 4\ntw=tw_full\npr=0:05:00\nts=ts_butt\nind=0\n");
    // Every run in this test gets the same --demo-state directory. That shared directory is what
    // lets a later run see what configure wrote.
    const QStringList demo{"--demo=T,RHT", "--demo-state", pathIn(cli, "state")};

    // --all applies the profile to each listed logger, and --yes skips the question. Stdout then
    // has one line per logger, in list order: the serial number, a tab, and a status ending in
    // "Saved".
    const CliResult configure = cli.run(QStringList{"configure", "--all", "--yes", "--profile-file", profiles} + demo);
    ASSERT_EQ(configure.exitCode, 0) << configure.err.toStdString();
    const QList<QByteArray> lines = configure.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << configure.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(kSerialT.toUtf8() + "\t")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(kSerialRht.toUtf8() + "\t")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith("\tSaved")) << lines[1].toStdString();

    for (const QString& serial : {kSerialT, kSerialRht}) {
        SCOPED_TRACE(serial.toStdString());
        const QString dvt = cli.runtimeDir.filePath(serial + QStringLiteral(".dvt"));
        const CliResult download = cli.run(QStringList{"download", "--serial", serial, "-o", dvt} + demo);
        // The configured logger waits for its button: nothing recorded since, nothing saved.
        EXPECT_EQ(download.exitCode, 8) << download.err.toStdString();

        const QJsonObject info = infoJson(cli, QStringList{"--serial", serial} + demo);
        EXPECT_EQ(info[QStringLiteral("serial")].toInt(), serial.toInt());
        EXPECT_EQ(info[QStringLiteral("name")].toString(), QStringLiteral("Cold store 4"));
        EXPECT_EQ(info[QStringLiteral("periodSeconds")].toInt(), 300);
        EXPECT_EQ(info[QStringLiteral("recordType")].toString(), QStringLiteral("full"));
        EXPECT_EQ(info[QStringLiteral("startType")].toString(), QStringLiteral("button"));
        EXPECT_EQ(info[QStringLiteral("sessions")].toArray().size(), 0);
        EXPECT_TRUE(QDateTime::fromString(info[QStringLiteral("clock")].toString(), Qt::ISODate).isValid());
        EXPECT_LE(std::abs(info[QStringLiteral("clockOffsetSeconds")].toInt()), 2);
    }
    // Started, it records into a session the next download keeps.
    ASSERT_EQ(cli.run(QStringList{"start", "--serial", kSerialT} + demo).exitCode, 0);
    const QJsonObject started = infoJson(cli, QStringList{"--serial", kSerialT} + demo);
    EXPECT_EQ(started[QStringLiteral("state")].toString(), QStringLiteral("on"));
    EXPECT_EQ(started[QStringLiteral("sessions")].toArray().size(), 1);
    const QString dvt = pathIn(cli, "t.dvt");
    const CliResult download = cli.run(QStringList{"download", "--serial", kSerialT, "-o", dvt} + demo);
    EXPECT_EQ(download.exitCode, 0) << download.err.toStdString();
    EXPECT_TRUE(QFile::exists(dvt));

    // A state file of another logger is refused, not taken.
    QFile::copy(cli.runtimeDir.filePath(QStringLiteral("state/T.state")), pathIn(cli, "RHT.state"));
    const CliResult wrong = cli.run({"info", "--demo=RHT", "--demo-state", cli.runtimeDir.path()});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.err.contains("is not the saved state of this demo logger")) << wrong.err.toStdString();
}

TEST(CliConfigure, StartTypesOptionsAndRefusals)
{
    const CliRunner cli;
    const QString state = pathIn(cli, "state");
    // The start is two days ahead and the end three days ahead, so the start comes before the end
    // and both lie in the future. That keeps byTime valid, and the same pair swapped gives the
    // "start after end" refusal.
    const QString start = futureTime(2, "08:00");
    const QString end = futureTime(3, "18:30:15");

    // Start by time with the window's schedule; options over a profile.
    const QString profiles = pathIn(cli, "profiles.ini");
    // Profile b sets only nm. Choosing b is shown by the name "Second" instead of "From profile".
    // The 30-second period comes from --period, since b has no pr.
    writeText(profiles, "[a]\nnm=From profile\npr=0:01:00\nts=ts_butt\n[b]\nnm=Second\n");
    const CliResult byTime = cli.run({"configure", "--yes", "--demo=T-A", "--demo-state", state, "--profile-file", profiles,
                                      "--profile", "b", "--period", "0:00:30", "--start-time", start, "--end-time", end,
                                      "--high", "30.5", "--high-time", "0:10:00", "--no-low"});
    ASSERT_EQ(byTime.exitCode, 0) << byTime.err.toStdString();
    QJsonObject info = infoJson(cli, {"--demo=T-A", "--demo-state", state});
    EXPECT_EQ(info[QStringLiteral("name")].toString(), QStringLiteral("Second"));
    EXPECT_EQ(info[QStringLiteral("periodSeconds")].toInt(), 30);
    EXPECT_EQ(info[QStringLiteral("startType")].toString(), QStringLiteral("time"));
    EXPECT_TRUE(info[QStringLiteral("start")].toString().startsWith(start)) << info[QStringLiteral("start")].toString().toStdString();
    EXPECT_TRUE(info[QStringLiteral("end")].toString().startsWith(end)) << info[QStringLiteral("end")].toString().toStdString();
    // A time start in the future leaves the logger "waiting" instead of "on".
    EXPECT_EQ(info[QStringLiteral("state")].toString(), QStringLiteral("waiting"));
    const QJsonObject high = info[QStringLiteral("limits")].toObject()[QStringLiteral("high")].toObject();
    // The high limit is compared within 0.07 instead of exactly. --high-time 0:10:00 reads back as
    // 600 seconds.
    EXPECT_NEAR(high[QStringLiteral("temperature")].toDouble(), 30.5, 0.07);
    EXPECT_EQ(high[QStringLiteral("allowedSeconds")].toInt(), 600);
    // --no-low leaves the low limit as an empty object.
    EXPECT_TRUE(info[QStringLiteral("limits")].toObject()[QStringLiteral("low")].toObject().isEmpty());

    // Start by button; a start delay on the delay variant; a comma typed in a Russian locale.
    ASSERT_EQ(cli.run({"configure", "--yes", "--demo=T-D", "--start", "button", "--start-delay", "5", "--name", "Delay"}).exitCode, 0);
    // The second argument of run is the locale. Under ru_RU.UTF-8 the decimal comma in "30,5" is
    // accepted.
    ASSERT_EQ(cli.run({"configure", "--yes", "--demo=RHT-A", "--high", "30,5", "--high-rh", "80", "--high-time", "0:01:00"},
                      "ru_RU.UTF-8").exitCode, 0);

    struct Refusal
    {
        const char* name;
        QStringList arguments;
        int exitCode;
        const char* message;
    };
    // Every refusal exits with 2, except the two profile lookups, which exit with 1. The "zero
    // period" message starts with the serial number 9217. Without --profile-file, profiles are
    // looked up in a path ending config/dorvat/profiles.ini.
    const Refusal refusals[] = {
        {"zero period", {"--demo=T", "--period", "0:00:00"}, 2, "9217: Invalid time"},
        {"period no time", {"--demo=T", "--period", "soon"}, 2, "«soon» — is not a valid time"},
        {"start in the past", {"--demo=T", "--start-time", "2001-01-01T08:00", "--end-time", end}, 2, "Invalid time"},
        {"start after end", {"--demo=T", "--start-time", end, "--end-time", start}, 2, "Invalid time"},
        {"no end", {"--demo=T", "--start", "time", "--start-time", start}, 2, "Invalid time"},
        {"high out of range", {"--demo=T-A", "--high", "85"}, 2, "-40°C...+80°C"},
        {"high no number", {"--demo=T-A", "--high", "abc"}, 2, "Invalid temperature.Format examples"},
        {"humidity", {"--demo=RHT-A", "--high", "20", "--high-rh", "101"}, 2, "0%...+100%"},
        {"start delay", {"--demo=T-D", "--start-delay", "61"}, 2, "0 до 60"},
        {"record type", {"--demo=T", "--record", "sometimes"}, 2, "--record takes cyclic or full"},
        {"missing profile", {"--demo=T", "--profile", "nothing", "--profile-file", profiles}, 1, "no profile nothing in"},
        {"no user profiles", {"--demo=T", "--profile", "x"}, 1, "config/dorvat/profiles.ini"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        // Each refusal must leave stdout empty and print one line to stderr. A refusal must not
        // report a partial success.
        const CliResult result = cli.run(QStringList{"configure"} + r.arguments);
        EXPECT_EQ(result.exitCode, r.exitCode) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(r.message)) << result.err.toStdString();
        EXPECT_EQ(result.err.count('\n'), 1) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
    // A refused configuration leaves the logger as it was.
    EXPECT_EQ(infoJson(cli, {"--demo=T-A", "--demo-state", state})[QStringLiteral("name")].toString(),
              QStringLiteral("Second"));
}

TEST(CliLoggerCommands, EraseClockStartStop)
{
    const CliRunner cli;
    const QStringList demo{"--demo=RHT", "--demo-state", pathIn(cli, "state")};
    // No terminal here: erase refuses without --yes before it opens anything.
    const CliResult refused = cli.run(QStringList{"erase"} + demo);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains("run it on a terminal, or give --yes")) << refused.err.toStdString();
    // The RHT demo starts with four sessions. The refused erase above must leave all four in
    // place.
    EXPECT_EQ(infoJson(cli, demo)[QStringLiteral("sessions")].toArray().size(), 4);

    const CliResult erased = cli.run(QStringList{"erase", "--yes"} + demo);
    ASSERT_EQ(erased.exitCode, 0) << erased.err.toStdString();
    EXPECT_EQ(erased.out, "9218: erased 4 sessions\n");
    QJsonObject info = infoJson(cli, demo);
    EXPECT_EQ(info[QStringLiteral("sessions")].toArray().size(), 0);
    // Erase both clears the sessions and leaves the logger off.
    EXPECT_EQ(info[QStringLiteral("state")].toString(), QStringLiteral("off"));

    // The steps depend on each other's state, so their order matters: stop when already off,
    // start, start again, then stop. A command that finds the logger already in the requested
    // state still exits with 0, and adds "already" to its line.
    const struct
    {
        const char* command;
        const char* out;
        const char* state;
    } steps[] = {
        {"stop", "9218: off already\n", "off"},
        {"start", "9218: on (recording)\n", "on"},
        {"start", "9218: on (recording) already\n", "on"},
        {"stop", "9218: off\n", "off"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        const CliResult r = cli.run(QStringList{QLatin1String(step.command)} + demo);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, step.out);
        EXPECT_EQ(infoJson(cli, demo)[QStringLiteral("state")].toString(), QLatin1String(step.state));
    }

    // set-clock reports the time it wrote after "clock set to "; only that prefix is checked,
    // since the time itself varies.
    const CliResult clock = cli.run(QStringList{"set-clock"} + demo);
    EXPECT_EQ(clock.exitCode, 0) << clock.err.toStdString();
    EXPECT_TRUE(clock.out.startsWith("9218: clock set to ")) << clock.out.toStdString();
}

// The logger's own instants, each once: a one-second period makes three of them quick.
TEST(CliWatch, LinesAtTheLoggersInstants)
{
    const CliRunner cli;
    const QStringList demo{"--demo=RHT", "--demo-state", pathIn(cli, "state")};
    // A one-second period with a button start, followed by start, makes the logger record at once,
    // so three readings arrive within seconds.
    ASSERT_EQ(cli.run(QStringList{"configure", "--yes", "--period", "0:00:01", "--start", "button"} + demo).exitCode, 0);
    ASSERT_EQ(cli.run(QStringList{"start"} + demo).exitCode, 0);

    // --count 3 makes watch stop after three lines. Each CSV line has three fields: the time, the
    // temperature and the humidity.
    const CliResult csv = cli.run(QStringList{"watch", "--count", "3"} + demo);
    ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    const QList<QByteArray> lines = csv.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3) << csv.out.toStdString();
    QDateTime before;
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.split(',');
        ASSERT_EQ(fields.size(), 3) << line.toStdString(); // time, temperature, humidity
        const QDateTime time = QDateTime::fromString(QString::fromLatin1(fields[0]), Qt::ISODate);
        ASSERT_TRUE(time.isValid()) << line.toStdString();
        if (before.isValid()) {
            // Strictly increasing times show that no logger instant was printed twice.
            EXPECT_GT(time, before) << "each instant once";
        }
        before = time;
        bool ok = false;
        fields[1].toDouble(&ok);
        EXPECT_TRUE(ok) << line.toStdString();
    }

    const CliResult json = cli.run(QStringList{"watch", "--json", "--count", "2"} + demo);
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    for (const QByteArray& line : json.out.trimmed().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        // An RHT reading has two values, the temperature and the humidity.
        EXPECT_EQ(o[QStringLiteral("values")].toArray().size(), 2) << line.toStdString();
        // An ISO date and time with seconds is 19 characters, and an offset such as "+03:00" adds
        // 6, so 25 characters means the time carries its UTC offset.
        EXPECT_TRUE(o[QStringLiteral("time")].toString().size() >= 25) << "with its UTC offset";
    }
}

TEST(CliStreams, DashIsStandardInputOrOutput)
{
    const CliRunner cli;
    const QString golden = goldenDir().filePath(QStringLiteral("RHT.dvt"));
    const QString pipeFile = pathIn(cli, "piped.dvt");
    // download -o - | dump -
    const CliResult piped = cli.run({"download", "--demo=T", "-o", "-"}, "C.UTF-8", pipeFile);
    ASSERT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    // The status line goes to stderr, so stdout holds only the data file.
    EXPECT_TRUE(piped.err.contains("to standard output")) << piped.err.toStdString();
    const CliResult fromFile = cli.run({"dump", pipeFile});
    ASSERT_EQ(fromFile.exitCode, 0);
    const CliResult fromStdin = cli.runWithInput({"dump", "-"}, pipeFile);
    ASSERT_EQ(fromStdin.exitCode, 0) << fromStdin.err.toStdString();
    EXPECT_EQ(fromStdin.out, fromFile.out);

    const CliResult report = cli.runWithInput({"report", "-", "-o", "-"}, golden);
    ASSERT_EQ(report.exitCode, 0) << report.err.toStdString();
    // The report is a PDF written straight to stdout, and its status line again goes to stderr.
    EXPECT_TRUE(report.out.startsWith("%PDF")) << report.out.left(20).toStdString();
    EXPECT_TRUE(report.err.contains("standard output:")) << report.err.toStdString();

    const CliResult csv = cli.run({"export", golden, "-o", "-"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    EXPECT_TRUE(csv.out.contains("Session,Number,Time")) << csv.out.left(60).toStdString();
    const CliResult xlsx = cli.run({"export", golden, "-o", "-", "--format", "xlsx"});
    ASSERT_EQ(xlsx.exitCode, 0) << xlsx.err.toStdString();
    // An xlsx workbook is a zip container, and a zip file starts with "PK".
    EXPECT_TRUE(xlsx.out.startsWith("PK")) << "a zip container";

    // export says what it wrote, as download and report do.
    const CliResult exported = cli.run({"export", golden, "-o", pathIn(cli, "x.csv")});
    EXPECT_TRUE(exported.out.startsWith("x.csv: ")) << exported.out.toStdString();
    EXPECT_TRUE(exported.out.contains(" records")) << exported.out.toStdString();

    // A CSV file fed to standard input is rejected with exit 7 instead of being parsed as a data
    // file.
    const CliResult garbage = cli.runWithInput({"dump", "-"}, pathIn(cli, "x.csv"));
    EXPECT_EQ(garbage.exitCode, 7);
    EXPECT_TRUE(garbage.err.contains("standard input is not a data file")) << garbage.err.toStdString();
}

TEST(CliHelp, PerCommandPagesAndTheManPage)
{
    const CliRunner cli;
    const CliResult help = cli.run({"help", "configure"});
    ASSERT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: dorvat-cli configure")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("--profile-file PATH"));
    // --raw belongs to another command, so the help page for configure lists only configure's own
    // options.
    EXPECT_FALSE(help.out.contains("--raw")) << "another command's option";
    // configure --help must print exactly the same page as help configure.
    EXPECT_EQ(cli.run({"configure", "--help"}).out, help.out);
    EXPECT_TRUE(cli.run({"help", "watch"}).out.contains("--count N"));

    const CliResult unknown = cli.run({"help", "frobnicate"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains("unknown command frobnicate"));
    // --count belongs to watch. Giving it to dump is a usage error with exit 2.
    const CliResult misplaced = cli.run({"dump", goldenDir().filePath(QStringLiteral("T.dvt")), "--count", "3"});
    EXPECT_EQ(misplaced.exitCode, 2);
    EXPECT_TRUE(misplaced.err.contains("--count does not apply to dump")) << misplaced.err.toStdString();

    const CliResult man = cli.run({"--man-page"});
    ASSERT_EQ(man.exitCode, 0);
    EXPECT_TRUE(man.out.startsWith(".TH DORVAT-CLI 1"));
    // roff escapes a hyphen as "\-", so the C string "set\\-clock" matches ".B set\-clock" in the
    // man page.
    for (const char* command : {"list", "configure", "erase", "set\\-clock", "watch", "report"})
        EXPECT_TRUE(man.out.contains(QByteArray(".B ") + command)) << command;
    EXPECT_TRUE(man.out.contains("JSON OUTPUT"));
}

// configure of a demo T logger against one fault at a chunk of its configuration block: a lost
// answer is made good, a link lost for good leaves a damaged block that info reports.
TEST(CliConfigure, ALostAnswerIsSentAgainAndALostLinkLeavesADamagedBlockInfoReports)
{
    // Requests of `configure --demo=T`: the check before the question and the identification before
    // the write 1..23, logger off 24, session table emptied 25..29 and read back 30..34,
    // configuration chunks 35 and 36, read back 37 and 38.
    const CliRunner cli;
    // Each fault has the form kind@request, using the request numbers above: silence or damage
    // around the two configuration chunks and their read-back, and silence at the first read-back
    // of the session table. configure must recover from each: exit 0, the 20-second period
    // readable, and no damage flag.
    for (const char* fault : {"silent@35", "silent@36", "garbled@36", "late@36", "short@37", "silent@30"}) {
        SCOPED_TRACE(fault);
        // Each fault gets its own state directory, named after the fault text, so one fault's
        // result never becomes the next run's starting state.
        const QString state = pathIn(cli, fault);
        const CliResult r = cli.run({"configure", "--demo=T", "--demo-state", state, QStringLiteral("--demo-fault=") + fault,
                                     "--period", "0:00:20", "--name", "Swept", "--yes"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QJsonObject info = infoJson(cli, {"--demo=T", "--demo-state", state});
        EXPECT_EQ(info[QStringLiteral("periodSeconds")].toInt(), 20);
        EXPECT_FALSE(info[QStringLiteral("configurationDamaged")].toBool());
    }

    const QString state = pathIn(cli, "unplugged");
    // The link is lost for good at request 36, the second configuration chunk, after the first
    // chunk was written. The block is left incomplete and configure exits with 6.
    const CliResult r = cli.run({"configure", "--demo=T", "--demo-state", state, "--demo-fault=unplug@36",
                                 "--period", "0:00:20", "--name", "Swept", "--yes"});
    EXPECT_EQ(r.exitCode, 6);
    EXPECT_TRUE(r.err.contains("the logger's configuration is incomplete")) << r.err.toStdString();
    const CliResult text = cli.run({"info", "--demo=T", "--demo-state", state});
    // info exits with 1 yet still prints its report. The report marks the configuration as damaged
    // with a wrong checksum and shows no settings.
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(text.out).contains(QRegularExpression(QStringLiteral("\nConfiguration: +damaged \\(wrong checksum\\)\n"))))
        << text.out.toStdString();
    EXPECT_FALSE(text.out.contains("Period:")) << "no settings are shown from a damaged block";
    EXPECT_TRUE(text.err.contains("The logger's configuration is damaged (wrong checksum)")) << text.err.toStdString();
    const CliResult json = cli.run({"info", "--json", "--demo=T", "--demo-state", state});
    EXPECT_EQ(json.exitCode, 1);
    // In the JSON form, the flag is configurationDamaged and the settings keys such as
    // periodSeconds are left out.
    const QJsonObject info = QJsonDocument::fromJson(json.out).object();
    EXPECT_TRUE(info[QStringLiteral("configurationDamaged")].toBool());
    EXPECT_FALSE(info.contains(QStringLiteral("periodSeconds")));

    // Written again, it is sound.
    ASSERT_EQ(cli.run({"configure", "--demo=T", "--demo-state", state, "--period", "0:00:20", "--yes"}).exitCode, 0);
    EXPECT_FALSE(infoJson(cli, {"--demo=T", "--demo-state", state})[QStringLiteral("configurationDamaged")].toBool());
}

// A session table that counts more sessions than it has room for is a wrong answer, as the
// download says too.
TEST(CliInfo, ATableOfTwentyTwoSessionsIsAWrongAnswer)
{
    const CliRunner cli;
    const QString state = pathIn(cli, "state");
    ASSERT_TRUE(QDir().mkpath(state));
    const std::shared_ptr<VirtualLogger> logger = makeDemoLogger(QStringLiteral("T"));
    // Byte 1 of the raw session table is set to 22. The logger is then saved under the file name
    // that --demo-state looks up for model T at index 0, so the next runs start from this table.
    logger->sessionTable().rawBytes()[1] = 22;
    QString error;
    ASSERT_TRUE(demostate::save(*logger, demostate::filePath(state, QStringLiteral("T"), 0), &error))
        << error.toStdString();
    for (const char* command : {"info", "download"}) {
        SCOPED_TRACE(command);
        QStringList arguments{command, "--demo=T", "--demo-state", state};
        // download also needs an output path; info takes none.
        if (QLatin1String(command) == QLatin1String("download"))
            arguments << "-o" << pathIn(cli, "x.dvt");
        const CliResult r = cli.run(arguments);
        // Both commands treat the table as a wrong answer from the logger: exit 9 with "answered
        // wrongly".
        EXPECT_EQ(r.exitCode, 9) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("answered wrongly")) << r.err.toStdString();
    }
}
