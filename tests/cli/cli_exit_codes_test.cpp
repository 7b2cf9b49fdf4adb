#include "CliRunner.h"
#include "GoldenFiles.h"

#include "core/device/Dorvat.h"
#include "core/device/ProcessLock.h"
#include "sim/DemoLogger.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

struct ExitCase
{
    const char* name;
    QStringList arguments;
    int exitCode;
    const char* message; // part of the one-line error
};

QString temp(const CliRunner& cli, const char* name)
{
    return cli.runtimeDir.filePath(QLatin1String(name));
}

} // namespace

TEST(CliExitCodes, EachFailureHasItsCodeAndOneLine)
{
    const CliRunner cli;
    const QString damaged = temp(cli, "damaged.dvt");
    {
        QFile in(goldenDir().filePath(QStringLiteral("RHT.dvt")));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        bytes[20] = static_cast<char>(bytes[20] ^ 0x01);
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    const QString output = temp(cli, "out.dvt");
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
        {"missing file", {"dump", temp(cli, "missing.dvt")}, 1, "cannot read"},
        {"refused model", {"download", "--demo=MA", "-o", output}, 1, "cannot save"},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult r = cli.run(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.startsWith("dorvat-cli: ")) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(output)) << "no partial file";
    }
}

TEST(CliExitCodes, BusyWhileAnotherProgramHoldsTheLogger)
{
    const CliRunner cli;
    ProcessLock other(cli.runtimeDir.path());
    ASSERT_TRUE(other.acquire(QByteArray(kDemoLockName)));
    EXPECT_EQ(cli.run({"info", "--demo"}).exitCode, 4);
    EXPECT_TRUE(cli.run({"list", "--demo"}).out.contains("in use by another program"));
    other.release();
    EXPECT_EQ(cli.run({"info", "--demo"}).exitCode, 0);
}

TEST(CliCommands, DownloadDumpExportAndInfo)
{
    const CliRunner cli;
    const QString dvt = temp(cli, "x.dvt");
    const CliResult download = cli.run({"--demo=RHT", "download", "-o", dvt});
    ASSERT_EQ(download.exitCode, 0) << download.err.toStdString();

    const CliResult dump = cli.run({"dump", dvt});
    ASSERT_EQ(dump.exitCode, 0);
    const QList<QByteArray> first = dump.out.left(dump.out.indexOf('\n')).split(',');
    ASSERT_EQ(first.size(), 5);
    EXPECT_EQ(first[0], "0");
    EXPECT_EQ(first[1], "0");
    EXPECT_TRUE(QDateTime::fromString(QString::fromLatin1(first[2]), Qt::ISODate).isValid());
    EXPECT_EQ(cli.run({"dump", "--raw", dvt}).out.count('\n'), dump.out.count('\n'));

    const QString csv = temp(cli, "x.csv");
    ASSERT_EQ(cli.run({"export", dvt, "-o", csv}, "ru_RU.UTF-8").exitCode, 0);
    QFile exported(csv);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QByteArray text = exported.readAll();
    EXPECT_TRUE(text.startsWith("\xEF\xBB\xBF")) << text.left(40).toStdString();
    EXPECT_EQ(text.count('\n'), dump.out.count('\n') + 1);
    EXPECT_TRUE(text.contains("0;0;")) << "the Russian locale separates fields with ';'";

    const CliResult info = cli.run({"info", "--demo=RHT-A"});
    ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains("Dorvat-M-RHT-A")) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains("Sessions:")) << info.out.toStdString();
    EXPECT_TRUE(cli.run({"info", "--demo=T-D"}).out.contains("Dorvat-M-T-1"));
    EXPECT_TRUE(cli.run({"info", "--demo=2Pt-C"}).out.contains("Dorvat-M-2Pt-C"));
    EXPECT_TRUE(cli.run({"--help"}).out.contains("130"));
}

TEST(CliExitCodes, DemoFaultsAtAChosenRequest)
{
    const CliRunner cli;
    const QString output = temp(cli, "fault.dvt");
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
        QFile::remove(output);
        const CliResult r = cli.run({"download", "--demo", QStringLiteral("--demo-fault=") + c.fault, "-o", output});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_EQ(QFile::exists(output), c.exitCode == 0);
        if (c.exitCode != 0) {
            EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        }
    }
}
