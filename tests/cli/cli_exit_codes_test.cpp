/*
 * Runs the command-line program through CliRunner and checks, case by case, the exit code for each
 * kind of failure and that the error is one line starting "dorvat-cli: ". --demo-fault makes demo
 * loggers absent, unopenable, silent, unplugged, interrupted or wrong at a chosen request. A
 * ProcessLock taken in the runner's runtime folder makes the logger busy. The tests also check the
 * output of download, dump, export and info, standard output that cannot be written, demo model
 * names, and the English export header.
 */
#include "CliRunner.h"
#include "GoldenFiles.h"

#include "core/device/Dorvat.h"
#include "core/device/ProcessLock.h"
#include "sim/DemoLogger.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// One failure case: a trace label, the arguments, the exit code expected, and a fragment of the
// single stderr line.
struct ExitCase
{
    const char* name;
    QStringList arguments;
    int exitCode;
    const char* message; // part of the one-line error
};

} // namespace

TEST(CliExitCodes, EachFailureHasItsCodeAndOneLine)
{
    const CliRunner cli;
    const QString damaged = cli.temp("damaged.dvt");
    {
        QFile in(goldenDir().filePath(QStringLiteral("RHT.dvt")));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        // Flipping one bit of byte 20 of a good file gives a file that dump must call damaged.
        bytes[20] = static_cast<char>(bytes[20] ^ 0x01);
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // Every download case names this output, and the check after each case requires that none
    // leaves it behind.
    const QString output = cli.temp("out.dvt");
    // The codes by kind, as these cases give them: 2 usage, 3 no logger, 5 no permission (naming
    // the rules file), 6 a logger that stopped answering, 130 cancelled, 7 damaged file, 1 a file
    // that cannot be opened.
    const ExitCase cases[] = {
        {"no command", {}, 2, "no command"},
        {"unknown option", {"info", "--frob"}, 2, "unknown option"},
        {"download without -o", {"download", "--demo"}, 2, "needs -o"},
        {"unknown demo model", {"info", "--demo=XYZ"}, 2, "unknown demo model"},
        {"no logger", {"info", "--demo", "--demo-fault=absent"}, 3, "no logger found"},
        {"no permission", {"download", "--demo", "--demo-fault=unopenable", "-o", output}, 5, "70-dorvat.rules"},
        {"silent logger", {"download", "--demo", "--demo-fault=silent", "-o", output}, 6, "stopped answering"},
        {"unplugged", {"download", "--demo", "--demo-fault=unplug", "-o", output}, 6, "stopped answering"},
        {"ctrl-c", {"download", "--demo", "--demo-fault=interrupt", "-o", output}, 130, "cancelled"},
        {"damaged file", {"dump", damaged}, 7, "damaged"},
        {"missing file", {"dump", cli.temp("missing.dvt")}, 1, "cannot open"},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult r = cli.run(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.startsWith("dorvat-cli: ")) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        // A failed download must leave no partial file at -o.
        EXPECT_FALSE(QFile::exists(output)) << "no partial file";
    }
}

TEST(CliExitCodes, BusyWhileAnotherProgramHoldsTheLogger)
{
    const CliRunner cli;
    // Takes the lock the demo logger uses, in the runner's runtime folder, as another program
    // would.
    ProcessLock other(cli.runtimeDir.path());
    ASSERT_TRUE(other.acquire(QByteArray(kDemoLockName)));
    // While the lock is held, info exits 4 and list marks the logger in use.
    EXPECT_EQ(cli.run({"info", "--demo"}).exitCode, 4);
    EXPECT_TRUE(cli.run({"list", "--demo"}).out.contains("in use by another program"));
    other.release();
    // Once the lock is released, the same command succeeds.
    EXPECT_EQ(cli.run({"info", "--demo"}).exitCode, 0);
}

TEST(CliCommands, DownloadDumpExportAndInfo)
{
    const CliRunner cli;
    const QString dvt = cli.temp("x.dvt");
    // --demo may come before the command.
    const CliResult download = cli.run({"--demo=RHT", "download", "-o", dvt});
    ASSERT_EQ(download.exitCode, 0) << download.err.toStdString();

    const CliResult dump = cli.run({"dump", dvt});
    ASSERT_EQ(dump.exitCode, 0);
    // The first dump line has five comma-separated fields: session, record, ISO time and two
    // channel values. Session and record both start at 0.
    const QList<QByteArray> first = dump.out.left(dump.out.indexOf('\n')).split(',');
    ASSERT_EQ(first.size(), 5);
    EXPECT_EQ(first[0], "0");
    EXPECT_EQ(first[1], "0");
    EXPECT_TRUE(QDateTime::fromString(QString::fromLatin1(first[2]), Qt::ISODate).isValid());
    // --raw gives the same number of lines.
    EXPECT_EQ(cli.run({"dump", "--raw", dvt}).out.count('\n'), dump.out.count('\n'));

    const QString csv = cli.temp("x.csv");
    ASSERT_EQ(cli.run({"export", dvt, "-o", csv}, "ru_RU.UTF-8").exitCode, 0);
    QFile exported(csv);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QByteArray text = exported.readAll();
    // Exported under a Russian locale, the CSV starts with the UTF-8 byte order mark.
    EXPECT_TRUE(text.startsWith("\xEF\xBB\xBF")) << text.left(40).toStdString();
    // One line more than the dump: the header.
    EXPECT_EQ(text.count('\n'), dump.out.count('\n') + 1);
    EXPECT_TRUE(text.contains("0;0;")) << "the Russian locale separates fields with ';'";

    const CliResult info = cli.run({"info", "--demo=RHT-A"});
    ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains("Dorvat-M-RHT-A")) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains("Sessions:")) << info.out.toStdString();
    // The T-D demo shows itself with the -1 suffix.
    EXPECT_TRUE(cli.run({"info", "--demo=T-D"}).out.contains("Dorvat-M-T-1"));
    EXPECT_TRUE(cli.run({"info", "--demo=2Pt-C"}).out.contains("Dorvat-M-2Pt-C"));
    EXPECT_TRUE(cli.run({"--help"}).out.contains("130"));
}

// Standard output that cannot be written (a full disk) is a failure, said on stderr.
TEST(CliCommands, UnwritableStandardOutputFails)
{
    const CliRunner cli;
    const QString golden = goldenDir().filePath(QStringLiteral("RHT.dvt"));
    const QList<QStringList> commands = {
        {"dump", golden}, {"dump", "--raw", golden}, {"info", "--demo"}, {"list", "--demo"}, {"--version"},
    };
    for (const QStringList& arguments : commands) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        // With /dev/full as stdout every write fails, so even --version must exit 1 with one line
        // on stderr.
        const CliResult r = cli.run(arguments, "C.UTF-8", QStringLiteral("/dev/full"));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains("cannot write to standard output")) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
}

TEST(CliCommands, VersionDemoNamesListAndMessages)
{
    const CliRunner cli;
    const QString text = cli.temp("notes.dvt");
    {
        QFile out(text);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // A plain text file under a .dvt name.
        out.write("Journal of the cold store\n");
    }
    // In out and err, an empty text means that stream must stay empty; otherwise the stream must
    // contain the text.
    struct Case
    {
        const char* name;
        QStringList arguments;
        int exitCode;
        const char* out; // part of stdout ("" for empty stdout)
        const char* err; // part of stderr ("" for empty stderr)
    };
    // The bare --demo case expects the model name followed by a newline, so a longer model name
    // such as one ending in -A would not match.
    const Case cases[] = {
        {"version", {"--version"}, 0, "dorvat-cli " DORVAT_VERSION, ""},
        {"bare demo plays the default model", {"info", "--demo"}, 0, "Dorvat-M-RHT\n", ""},
        {"delay suffix as shown", {"info", "--demo=T-1"}, 0, "Dorvat-M-T-1", ""},
        {"empty demo model lists the models", {"info", "--demo="}, 2, "", "RHTP"},
        {"unknown demo model lists the models", {"info", "--demo=XYZ"}, 2, "", "2MV"},
        {"no logger, empty list", {"list", "--demo", "--demo-fault=absent"}, 0, "", ""},
        {"text file", {"dump", text}, 7, "", "not a data file of this program"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult r = cli.run(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        if (*c.out)
            EXPECT_TRUE(r.out.contains(c.out)) << r.out.toStdString();
        else
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        if (*c.err) {
            EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
            // Any error must be a single line.
            EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        } else {
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        }
    }

    // A logger that is both an alarm and a delay variant shows its delay and no invented limits.
    for (const char* model : {"T-A-D", "2Pt-A-D", "RHT-A-D"}) {
        // These models are both alarm and delay variants. Info must show the delay and a high
        // limit, while neither a temperature nor a humidity word appears.
        const CliResult info = cli.run({QStringLiteral("--demo=") + QLatin1String(model), "info"});
        EXPECT_EQ(info.exitCode, 0) << model;
        EXPECT_TRUE(info.out.contains("Start delay:")) << info.out.toStdString();
        EXPECT_TRUE(info.out.contains("High limit:")) << info.out.toStdString();
        EXPECT_FALSE(info.out.contains("temperature")) << info.out.toStdString();
        EXPECT_FALSE(info.out.contains("humidity")) << info.out.toStdString();
    }

    // A failed write says it once: the file's name appears a single time.
    const QString unwritable = cli.temp("no/such/dir/x.dvt");
    // The folder does not exist, so the write must fail.
    const CliResult download = cli.run({"download", "--demo", "-o", unwritable});
    EXPECT_EQ(download.exitCode, 1);
    // The file is named once and "cannot" occurs once, so the failure is reported a single time.
    EXPECT_EQ(download.err.count(unwritable.toUtf8()), 1) << download.err.toStdString();
    EXPECT_EQ(download.err.count("cannot"), 1) << download.err.toStdString();
}

// "MA" and "2MV" download, dump and export like every other model.
TEST(CliCommands, UnconvertedModelsDownloadAndDump)
{
    const CliRunner cli;
    for (const char* model : {"MA", "2MV"}) {
        SCOPED_TRACE(model);
        // The file is named after the model.
        const QString dvt = cli.temp(model) + QStringLiteral(".dvt");
        const CliResult download = cli.run({QStringLiteral("--demo=") + QLatin1String(model), "download", "-o", dvt});
        ASSERT_EQ(download.exitCode, 0) << download.err.toStdString();
        const CliResult dump = cli.run({"dump", dvt});
        ASSERT_EQ(dump.exitCode, 0) << dump.err.toStdString();
        // Four commas means five fields, as for the other models.
        EXPECT_EQ(dump.out.left(dump.out.indexOf('\n')).count(','), 4) << "session,record,time,ch1,ch2";
    }
}

// The command line speaks English: so do the export's column headers, whatever the locale.
TEST(CliCommands, ExportHeadersAreEnglish)
{
    const CliRunner cli;
    const QString csv = cli.temp("x.csv");
    const QString golden = goldenDir().filePath(QStringLiteral("RHT.dvt"));
    ASSERT_EQ(cli.run({"export", golden, "-o", csv}, "ru_RU.UTF-8").exitCode, 0);
    QFile exported(csv);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    // The byte order mark is removed before the header is compared.
    const QString header = QString::fromUtf8(exported.readLine()).remove(QChar(0xFEFF)).trimmed();
    // The headers are English and use the locale's ';' separator.
    EXPECT_EQ(header, QStringLiteral("Session;Number;Time;Temperature;Humidity"));
}

TEST(CliExitCodes, DemoFaultsAtAChosenRequest)
{
    const CliRunner cli;
    const QString output = cli.temp("fault.dvt");
    // A fault spec for --demo-fault, the exit code expected, and a fragment of the error. A
    // garbled, short or wrong-length answer at one request still ends in exit 0, while silence,
    // unplugging or lateness there gives 6. Without @N, garbled and short give 9. Request number
    // 0, a non-number, a number on interrupt, and an unknown fault are all usage errors, code 2.
    struct FaultCase
    {
        const char* fault;
        int exitCode;
        const char* message; // part of the one-line error; empty on success
    };
    // Request 30 is a memory chunk of the download.
    const FaultCase cases[] = {
        {"garbled@30", 0, ""},
        {"short@30", 0, ""},
        {"wrong-length@30", 0, ""},
        {"wrong-length@13", 0, ""}, // early, among the identification and table reads
        {"silent@30", 6, "stopped answering"},
        {"unplug@30", 6, "stopped answering"},
        {"late@30", 6, "stopped answering"},
        {"garbled", 9, "answered wrongly"},
        {"short", 9, "answered wrongly"},
        {"garbled@0", 2, "request number"},
        {"garbled@x", 2, "request number"},
        {"interrupt@3", 2, "takes no request number"},
        {"sparks@3", 2, "unknown demo fault"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.fault);
        // Removed first, so the existence check below sees only this run's file.
        QFile::remove(output);
        const CliResult r = cli.run({"download", "--demo", QStringLiteral("--demo-fault=") + c.fault, "-o", output});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        // The file must exist exactly when the run succeeded.
        EXPECT_EQ(QFile::exists(output), c.exitCode == 0);
        // The message is checked only on failure, since success has none.
        if (c.exitCode != 0) {
            EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        }
    }
}
