// configure does what it says or refuses: settings the logger cannot hold, names it cannot keep,
// profiles that set only their own keys, and no erasing in a script without --yes.
#include "CliJson.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <utility>

namespace {


// One refusal case: a trace label, the arguments, and a fragment the single stderr line must
// contain. The first argument must be the --demo model, because the loop reuses it to read the
// logger back.
struct Unheld
{
    const char* name;
    QStringList arguments;
    const char* message; // in the one line on stderr
};

} // namespace

// Each refusal: exit 2, one line naming the option, the model and why, and the logger untouched.
TEST(CliConfigureChecks, RefusesWhatTheLoggerCannotHold)
{
    const CliRunner cli;
    const QString profiles = cli.temp("limits.ini");
    // Two sections for the profile cases. alarm carries limit keys for a model without alarm
    // limits, and humid carries humidity keys for a model without humidity limits.
    writeText(profiles, "[alarm]\nlhi=1\nthi=30\ntmhi=0:01:00\n[humid]\nllo=1\ntlo=2\nrhlo=20\ntmlo=0:01:00\n");
    // The name cases fix the length boundary: 21 and 20 characters are refused, and the
    // 19-character name further down is accepted. Control characters are named by code point
    // (U+0009, U+000A) rather than shown.
    const Unheld refusals[] = {
        {"limit on T", {"--demo=T", "--high", "12.5"}, "9217: --high 12.5: a Dorvat-M-T logger holds no alarm limits"},
        {"humidity on PT", {"--demo=PT", "--high-rh", "80"}, "--high-rh 80: a Dorvat-M-PT logger holds no alarm limits"},
        {"humidity on T-A", {"--demo=T-A", "--low-rh", "10"}, "9473: --low-rh 10: a Dorvat-M-T-A logger holds no humidity limits"},
        {"limit time on K", {"--demo=K", "--low-time", "0:01:00"}, "--low-time 0:01:00: a Dorvat-M-K logger holds no alarm"},
        {"start delay", {"--demo=T", "--start-delay", "5"}, "--start-delay 5: a Dorvat-M-T logger has no start delay"},
        {"profile limit", {"--demo=T", "--profile-file", profiles, "--profile", "alarm"}, "lhi=1: a Dorvat-M-T logger holds no"},
        {"profile humidity", {"--demo=T-A", "--profile-file", profiles, "--profile", "humid"}, "rhlo=20: a Dorvat-M-T-A logger holds no humidity"},
        {"name too long", {"--demo=T", "--name", "ABCDEFGHIJKLMNOPQRSTU"}, "--name: the name is longer than the 19 characters"},
        {"name of 20", {"--demo=T", "--name", "ABCDEFGHIJKLMNOPQRST"}, "longer than the 19 characters"},
        {"accent", {"--demo=T", "--name", "Café ü €"}, "--name: the logger cannot keep the character «é»"},
        {"far east", {"--demo=T", "--name", "日本"}, "the logger cannot keep the character «日»"},
        {"outside the plane", {"--demo=T", "--name", "Box 😀"}, "the logger cannot keep the character «😀»"},
        {"tab", {"--demo=T", "--name", "a\tb"}, "--name: a name cannot hold control characters (U+0009)"},
        {"newline", {"--demo=T", "--name", "a\nb"}, "(U+000A)"},
        {"period", {"--demo=T", "--period", "abc"}, "«abc»"},
        {"delay range", {"--demo=T-D", "--start-delay", "61"}, "0 до 60"},
    };
    for (const Unheld& r : refusals) {
        SCOPED_TRACE(r.name);
        // Each case reads the logger from this state before and after the run, so any change a
        // refused run made would show.
        const QString state = cli.temp("state");
        const QStringList demo{r.arguments.front(), "--demo-state", state};
        const QString before = infoJson(cli, demo)[QStringLiteral("name")].toString();
        // --yes is given so the erase question cannot cause the exit 2. The refusal must come from
        // checking the setting itself.
        const CliResult result = cli.run(QStringList{"configure", "--yes", "--demo-state", state} + r.arguments);
        EXPECT_EQ(result.exitCode, 2) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(r.message)) << result.err.toStdString();
        // Exactly one newline: the refusal takes a single line.
        EXPECT_EQ(result.err.count('\n'), 1) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
        const QJsonObject after = infoJson(cli, demo);
        EXPECT_EQ(after[QStringLiteral("name")].toString(), before);
        // Saving erases sessions, so sessions still present prove nothing was written at all, not
        // even a save that kept the old name.
        EXPECT_FALSE(after[QStringLiteral("sessions")].toArray().isEmpty()) << "erased";
    }

    // What the window takes is taken: 19 characters, the code page's own letters and signs.
    const QString state = cli.temp("kept");
    // The accepted names use a state of their own, away from the logger the refusals used. The
    // 19-character name is the longest accepted, one shorter than the shortest refused.
    for (const char* name : {"ABCDEFGHIJKLMNOPQRS", "Склад № 4 €"}) {
        SCOPED_TRACE(name);
        const QStringList demo{"--demo=T", "--demo-state", state};
        // The literals are UTF-8 bytes, so fromUtf8 gives the characters the logger must keep.
        const CliResult r = cli.run(QStringList{"configure", "--yes", "--name", QString::fromUtf8(name)} + demo);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The name read back must match exactly, so no character was replaced on the way.
        EXPECT_EQ(infoJson(cli, demo)[QStringLiteral("name")].toString(), QString::fromUtf8(name));
    }
}

// --all: the loggers that cannot take a setting are rows of their own; the others are done.
TEST(CliConfigureChecks, AllListsRefusedLoggersAndDoesTheOthers)
{
    const CliRunner cli;
    // Three loggers in one demo, and the output rows come back in this order.
    const QStringList demo{"--demo=T,T-A,2Pt-A", "--demo-state", cli.temp("state")};
    // Only the T model lacks alarm limits, so it alone is refused; the two alarm models take the
    // low limit.
    const CliResult r = cli.run(QStringList{"configure", "--all", "--yes", "--low", "5", "--low-time", "0:01:00"} + demo);
    // One refused logger makes the whole run exit 2, even though the others were saved.
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    const QList<QByteArray> rows = r.out.trimmed().split('\n');
    ASSERT_EQ(rows.size(), 3) << r.out.toStdString();
    EXPECT_TRUE(rows[0].contains("\tDorvat-M-T\trefused: --low 5: a Dorvat-M-T logger holds no alarm limits"))
        << rows[0].toStdString();
    EXPECT_TRUE(rows[1].endsWith("\tSaved")) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].endsWith("\tSaved")) << rows[2].toStdString();
    // The refusal is also said once on stderr.
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("--low 5")) << r.err.toStdString();
}

// A section sets the keys it holds; the rest stays as the logger has it.
TEST(CliConfigureChecks, ProfilesSetOnlyTheirKeys)
{
    const CliRunner cli;
    const QStringList demo{"--demo=RHT-A", "--demo-state", cli.temp("state")};
    // These are the settings the profile must leave alone: a two-minute period, full recording and
    // a ten-minute high-limit time.
    ASSERT_EQ(cli.run(QStringList{"configure", "--yes", "--period", "0:02:00", "--record", "full", "--high", "30",
                                  "--high-rh", "80", "--high-time", "0:10:00"} + demo).exitCode, 0);
    const QString file = cli.temp("p.ini");
    // Section p sets only the name. typo puts a misspelt key beside a valid one. case writes the
    // name key in upper case.
    writeText(file, "[p]\nnm=OnlyName\n[typo]\nnm=X\nperoid=0:00:05\n[case]\nNM=Upper\n");

    ASSERT_EQ(cli.run(QStringList{"configure", "--yes", "--profile-file", file, "--profile", "p"} + demo).exitCode, 0);
    QJsonObject info = infoJson(cli, demo);
    EXPECT_EQ(info[QStringLiteral("name")].toString(), QStringLiteral("OnlyName"));
    // 0:02:00 is 120 seconds, kept from the first configure.
    EXPECT_EQ(info[QStringLiteral("periodSeconds")].toInt(), 120);
    EXPECT_EQ(info[QStringLiteral("recordType")].toString(), QStringLiteral("full"));
    // 600 seconds is the 0:10:00 given to --high-time, also untouched.
    EXPECT_EQ(info[QStringLiteral("limits")].toObject()[QStringLiteral("high")].toObject()[QStringLiteral("allowedSeconds")].toInt(), 600);

    const CliResult typo = cli.run(QStringList{"configure", "--yes", "--profile-file", file, "--profile", "typo"} + demo);
    EXPECT_EQ(typo.exitCode, 2);
    // The error names the profile, its file and the unknown key.
    EXPECT_TRUE(typo.err.contains("profile typo in " + file.toUtf8() + ": unknown key peroid")) << typo.err.toStdString();
    // The name is still OnlyName even though typo also sets nm=X. A section with an unknown key is
    // refused as a whole.
    EXPECT_EQ(infoJson(cli, demo)[QStringLiteral("name")].toString(), QStringLiteral("OnlyName"));
    // Keys are read as the window reads them, without regard to case.
    ASSERT_EQ(cli.run(QStringList{"configure", "--yes", "--profile-file", file, "--profile", "case"} + demo).exitCode, 0);
    EXPECT_EQ(infoJson(cli, demo)[QStringLiteral("name")].toString(), QStringLiteral("Upper"));

    // --profile alone: the window's own profiles, kept per user.
    writeText(cli.runtimeDir.filePath(QStringLiteral("config/dorvat/profiles.ini")), "[last_profile]\nnm=From window\npr=0:00:30\n");
    // Without --profile-file, --profile reads the per-user file written just above.
    const CliResult own = cli.run(QStringList{"configure", "--yes", "--profile", "last_profile"} + demo);
    ASSERT_EQ(own.exitCode, 0) << own.err.toStdString();
    info = infoJson(cli, demo);
    EXPECT_EQ(info[QStringLiteral("name")].toString(), QStringLiteral("From window"));
    // 0:00:30 from the same section is 30 seconds.
    EXPECT_EQ(info[QStringLiteral("periodSeconds")].toInt(), 30);

    const CliResult help = cli.run({"help", "configure"});
    // The help for configure must document each profile key with its values, and say that an
    // unknown key is refused.
    for (const char* key : {"nm=TEXT", "tw=tw_cycl|tw_full", "pr=H:MM:SS", "ts=ts_time|ts_butt", "sch=1|0", "tbeg=DATE",
                            "ttend=TIME", "ind=1|0", "lhi=1|0", "rhhi=V", "tmhi=H:MM:SS", "llo=1|0", "tmlo=H:MM:SS",
                            "unknown key is refused"})
        EXPECT_TRUE(help.out.contains(key)) << key;
    EXPECT_TRUE(cli.run({"--man-page"}).out.contains("tw=tw_cycl|tw_full"));
}

// Saving erases the logger's sessions: a script says --yes; a logger holding none loses nothing.
TEST(CliConfigureChecks, ErasingInAScriptNeedsYes)
{
    const CliRunner cli;
    const QStringList demo{"--demo=T", "--demo-state", cli.temp("state")};
    // The run is not on a terminal and has no --yes, so it is refused with exit 2 before anything
    // is written.
    const CliResult refused = cli.run(QStringList{"configure", "--name", "Script"} + demo);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains("run it on a terminal, or give --yes")) << refused.err.toStdString();
    EXPECT_EQ(refused.err.count('\n'), 1);
    QJsonObject info = infoJson(cli, demo);
    EXPECT_NE(info[QStringLiteral("name")].toString(), QStringLiteral("Script"));
    EXPECT_FALSE(info[QStringLiteral("sessions")].toArray().isEmpty());

    // Once stopped and erased, the logger holds no sessions, so a save has nothing to lose.
    ASSERT_EQ(cli.run(QStringList{"stop"} + demo).exitCode, 0);
    ASSERT_EQ(cli.run(QStringList{"erase", "--yes"} + demo).exitCode, 0);
    const CliResult empty = cli.run(QStringList{"configure", "--name", "Script"} + demo);
    // With nothing to erase, the same command without --yes now succeeds.
    EXPECT_EQ(empty.exitCode, 0) << empty.err.toStdString();
    EXPECT_EQ(infoJson(cli, demo)[QStringLiteral("name")].toString(), QStringLiteral("Script"));
}

// On a terminal the question comes first, and anything but yes keeps the logger as it is.
TEST(CliConfigureChecks, OnATerminalItAsksAndNoIsTheDefault)
{
    // script(1) gives the program a pseudo-terminal; without it the test is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
        GTEST_SKIP() << "needs script(1) for a terminal";
    const CliRunner cli;
    const QString state = cli.temp("state");
    const QStringList demo{"--demo=RHT", "--demo-state", state};
    // Runs the program under script so it sees a terminal, feeds answer as typed input, and
    // returns the exit code with the terminal transcript.
    const auto onTerminal = [&cli, &state](const QByteArray& answer) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The runtime, data and config folders are placed in the runner's temporary space, and the
        // locale is fixed.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), cli.runtimeDir.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), cli.temp("data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), cli.temp("config"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(env);
        // The state path is quoted because script hands the command to a shell.
        const QString command = QStringLiteral(DORVAT_BINARY_DIR "/dorvat-cli configure --demo=RHT --demo-state '%1' --name Asked").arg(state);
        // -q keeps script's own messages out and -e returns the program's exit code. -c runs the
        // command, and /dev/null takes the typescript.
        process.start(QStringLiteral("script"), {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")});
        process.waitForStarted();
        process.write(answer);
        // Closing the input ends the typing after the answer.
        process.closeWriteChannel();
        process.waitForFinished(60000);
        return std::pair{process.exitCode(), process.readAllStandardOutput()};
    };
    // An empty line, n and any other word all count as no. Each gives exit 1, shows the [y/N]
    // prompt and writes nothing.
    for (const QByteArray& answer : {QByteArray("\n"), QByteArray("n\n"), QByteArray("whatever\n")}) {
        const auto [code, shown] = onTerminal(answer);
        EXPECT_EQ(code, 1) << shown.toStdString();
        EXPECT_TRUE(shown.contains("[y/N]")) << shown.toStdString();
        EXPECT_TRUE(shown.contains("nothing written")) << shown.toStdString();
        EXPECT_NE(infoJson(cli, demo)[QStringLiteral("name")].toString(), QStringLiteral("Asked"));
    }
    // y is given only after every refusal, so the name becomes Asked only here.
    const auto [code, shown] = onTerminal("y\n");
    EXPECT_EQ(code, 0) << shown.toStdString();
    EXPECT_EQ(infoJson(cli, demo)[QStringLiteral("name")].toString(), QStringLiteral("Asked"));
}
