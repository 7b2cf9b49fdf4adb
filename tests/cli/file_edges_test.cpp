// The command line's files at the edges: output names whose format the command cannot write,
// targets that are not files, links, special files as inputs, oversized settings, file names that
// are not UTF-8, and the demo logger's lock per user.
#include "CliRunner.h"
#include "GoldenFiles.h"

#include "core/device/ProcessLock.h"
#include "sim/DemoLogger.h"
#include "tests/support/SpecialFiles.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Path of the RHT golden data file. It is the input for every export, report and special-file case
// below.
QString golden()
{
    return goldenDir().filePath(QStringLiteral("RHT.dvt"));
}

} // namespace

TEST(CliFileEdges, TheOutputFormatFollowsTheNameOrFormat)
{
    const CliRunner cli;
    // Each case pairs a command line with the exit code it must give. Code 2 means the output
    // name's extension is one the command cannot write. In every case the output path is the last
    // argument, which the refusal check relies on.
    const struct
    {
        const char* name;
        QStringList arguments;
        int exitCode;
    } cases[] = {
        {"download as csv", {"download", "--demo", "-o", cli.temp("x.csv")}, 2},
        {"download as pdf", {"download", "--demo", "-o", cli.temp("x.PDF")}, 2},
        {"export as ods", {"export", golden(), "-o", cli.temp("e.ods")}, 2},
        {"export as txt", {"export", golden(), "-o", cli.temp("e.txt")}, 2},
        {"report as xlsx", {"report", golden(), "-o", cli.temp("r.xlsx")}, 2},
        {"download as bin", {"download", "--demo", "-o", cli.temp("x.bin")}, 0},
        {"export without extension", {"export", golden(), "-o", cli.temp("plain")}, 0},
        {"export xlsx by format", {"export", golden(), "--format", "xlsx", "-o", cli.temp("w.dat")}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult r = cli.run(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        if (c.exitCode == 2) {
            EXPECT_TRUE(r.err.contains("cannot write .")) << r.err.toStdString();
            // Checks that a refused format leaves nothing at the output path, because the refusal
            // comes before any file is created.
            EXPECT_FALSE(QFile::exists(c.arguments.last()));
        }
    }
    // Reads "plain", written by the export without extension. CSV output is recognised here by the
    // UTF-8 byte order mark it starts with.
    QFile csv(cli.temp("plain"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readAll().startsWith("\xEF\xBB\xBF")) << "a name without extension is CSV";
    QFile xlsx(cli.temp("w.dat"));
    ASSERT_TRUE(xlsx.open(QIODevice::ReadOnly));
    // An xlsx workbook is a zip archive, so it starts with "PK". This shows that --format xlsx
    // wins over the .dat name.
    EXPECT_TRUE(xlsx.read(2) == "PK");
}

TEST(CliFileEdges, TargetsThatAreNoFilesAreRefusedAndLinksWrittenThrough)
{
    const CliRunner cli;
    // Makes one special entry per kind under the runner's runtime folder, named from "out". Each
    // entry carries its path and a kind name for the trace.
    const std::vector<SpecialFile> specials = makeSpecialFiles(cli.runtimeDir.path(), QStringLiteral("out"));
    const struct
    {
        const char* extension;
        QStringList arguments;
    } writers[] = {
        {".dvt", {"download", "--demo"}},
        {".csv", {"export", golden()}},
        {".xlsx", {"export", golden()}},
        {".pdf", {"report", golden()}},
    };
    for (const auto& w : writers) {
        for (const SpecialFile& special : specials) {
            SCOPED_TRACE(std::string(w.extension) + " to a " + special.kind);
            const QString target = special.path + QLatin1String(w.extension);
            // Gives the special entry the writer's extension so the refusal is about the entry's
            // type, not its name. Where renaming fails, a symbolic link with that name is made
            // instead.
            ASSERT_TRUE(QFile::rename(special.path, target) || QFile::link(special.path, target));
            // The type is read before the run so the check after it proves the command neither
            // replaced nor altered the target.
            const unsigned type = fileTypeOf(target);
            const CliResult r = cli.run(w.arguments + QStringList{"-o", target});
            // Exit code 1 here, unlike the 2 given for an unwritable format.
            EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(", not a file")) << r.err.toStdString();
            EXPECT_EQ(fileTypeOf(target), type);
            // Moves the entry back to its plain name so the next writer's rename finds it where it
            // was made.
            QFile::rename(target, special.path);
        }
        // A link is followed: the file behind it is replaced, the link stays.
        const QString real = cli.temp("real") + QLatin1String(w.extension);
        const QString link = cli.temp("link") + QLatin1String(w.extension);
        ASSERT_TRUE(QFile::link(real, link));
        const CliResult r = cli.run(w.arguments + QStringList{"-o", link});
        EXPECT_EQ(r.exitCode, 0) << w.extension << ": " << r.err.toStdString();
        // The link is still a link (S_IFLNK), so the writer wrote the file behind it rather than
        // replacing the link with a regular file.
        EXPECT_EQ(fileTypeOf(link), unsigned(S_IFLNK)) << w.extension;
        EXPECT_GT(QFileInfo(real).size(), 0) << w.extension;
    }
    // After all runs, refused or not, the runtime folder holds no hidden file matching ".*.*", so
    // no write left a stray file behind.
    EXPECT_TRUE(QDir(cli.runtimeDir.path()).entryList(QStringList{".*.*"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST(CliFileEdges, SpecialFilesAsInputsAreRefusedAtOnce)
{
    const CliRunner cli;
    const std::vector<SpecialFile> specials = makeSpecialFiles(cli.runtimeDir.path(), QStringLiteral("in"));
    for (const SpecialFile& special : specials) {
        SCOPED_TRACE(special.kind);
        // A special entry read as the data file for dump, and as report settings for both report
        // and export. Each must be refused with exit 1.
        const QList<QStringList> commands = {
            {"dump", special.path},
            {"report", golden(), "--report-ini", special.path, "-o", cli.temp("r.pdf")},
            {"export", golden(), "--report-ini", special.path, "-o", cli.temp("e.xlsx")},
        };
        for (const QStringList& arguments : commands) {
            const CliResult r = cli.run(arguments);
            EXPECT_EQ(r.exitCode, 1) << arguments.join(' ').toStdString() << ": " << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(", not a file")) << r.err.toStdString();
        }
    }
}

TEST(CliFileEdges, ArchiveImportAndTheDemoStateRefuseWhatIsNoRegularFile)
{
    const CliRunner cli;
    std::vector<SpecialFile> specials = makeSpecialFiles(cli.runtimeDir.path(), QStringLiteral("in"));
    // A device that never ends: read as a file it would fill the memory.
    specials.push_back({"device", QStringLiteral("/dev/zero")});
    // An index rather than a range loop, so each case can have its own numbered state folder.
    for (std::size_t i = 0; i < specials.size(); ++i) {
        const SpecialFile& special = specials[i];
        SCOPED_TRACE(special.kind + std::string(" ") + special.path.toStdString());
        const CliResult import = cli.run({"archive", "import", special.path});
        EXPECT_EQ(import.exitCode, 1) << import.err.toStdString();
        EXPECT_TRUE(import.err.contains(", not a file")) << import.err.toStdString();
        // The demo logger's state reached through a link, as a script might set it up.
        const QString folder = cli.temp("state") + QString::number(i);
        ASSERT_TRUE(QDir().mkpath(folder));
        // The link is named after the demo model T passed to info below, so the run reaches the
        // special entry as that demo's state.
        ASSERT_TRUE(QFile::link(special.path, folder + QStringLiteral("/T.state")));
        const CliResult info = cli.run({"info", "--demo=T", "--demo-state", folder});
        // Any nonzero exit is accepted here, but the message must still say the entry is not a
        // file.
        EXPECT_NE(info.exitCode, 0);
        EXPECT_TRUE(info.err.contains(", not a file")) << info.err.toStdString();
    }
    const CliResult list = cli.run({"archive", "list", "--json"});
    // After every refused import the archive is still empty: the JSON list is an empty array.
    EXPECT_EQ(list.out.trimmed(), "[\n]") << list.out.toStdString();
}

TEST(CliFileEdges, OutputNamesUpToTheFileSystemsLimitAreWritten)
{
    const CliRunner cli;
    // The lengths count the whole name including ".dvt", so 248 gives 244 'n's plus the extension.
    // 255 is the usual per-name limit of Linux file systems.
    for (const int length : {248, 255}) {
        SCOPED_TRACE(length);
        const QString name = cli.runtimeDir.filePath(QString(length - 4, QLatin1Char('n')) + QStringLiteral(".dvt"));
        const CliResult r = cli.run({"download", "--demo", "--no-archive", "-o", name});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_GT(QFileInfo(name).size(), 0);
    }
    // 256 characters, one past that limit.
    const QString tooLong = cli.runtimeDir.filePath(QString(256, QLatin1Char('n')));
    const CliResult r = cli.run({"download", "--demo", "--no-archive", "-o", tooLong});
    EXPECT_EQ(r.exitCode, 1);
    // The overlong name is refused with its own message and exit 1, not left to fail as an
    // ordinary write.
    EXPECT_TRUE(r.err.contains("the name is too long")) << r.err.toStdString();
}

TEST(CliFileEdges, AnOversizedReportSettingsFileIsRefusedWithTheLimit)
{
    const CliRunner cli;
    const QString ini = cli.temp("big.ini");
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4 * 1024 * 1024 + 1 = 4194305 bytes, one byte over the 4194304 limit the refusal must name.
    // resize fills the file with zero bytes.
    ASSERT_TRUE(file.resize(4 * 1024 * 1024 + 1));
    file.close();
    for (const QStringList& arguments : {QStringList{"report", golden(), "--report-ini", ini, "-o", cli.temp("r.pdf")},
                                         QStringList{"export", golden(), "--report-ini", ini, "-o", cli.temp("e.xlsx")}}) {
        const CliResult r = cli.run(arguments);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains("larger than 4194304 bytes")) << r.err.toStdString();
    }
}

TEST(CliFileEdges, FileNamesThatAreNotUtf8AreUsedByteForByte)
{
    const CliRunner cli;
    // The folder as local 8-bit bytes, so it can be joined with the raw name bytes for stat and
    // unlink.
    const QByteArray folder = QFile::encodeName(cli.runtimeDir.path());
    // Arguments pass through the shell as bytes; QProcess would re-encode them.
    QProcess shell;
    QProcessEnvironment env = cli.environment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    shell.setProcessEnvironment(env);
    shell.setWorkingDirectory(cli.runtimeDir.path());
    // Makes the name with printf, downloads into it, dumps it and imports it. Each step runs only
    // if the one before succeeded. "$0" is the command-line binary, given as the argument after
    // the script.
    const QString script = QStringLiteral(
        "name=$(printf 'in\\377\\317\\360.dvt') && \"$0\" download --demo --no-archive -o \"$name\""
        " && \"$0\" dump \"$name\" >/dev/null && \"$0\" archive import \"$name\"");
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, QStringLiteral(DORVAT_BINARY_DIR "/dorvat-cli")});
    ASSERT_TRUE(shell.waitForFinished(120000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    // The import's message shows the archive accepted the file under its unchanged name.
    EXPECT_TRUE(shell.readAllStandardOutput().contains("archived as entry 1"));
    struct stat info {};
    // stat on the raw bytes succeeds only if the download kept exactly the name the shell passed.
    EXPECT_EQ(::stat((folder + "/in\xff\xcf\xf0.dvt").constData(), &info), 0) << "the name was changed";
    ::unlink((folder + "/in\xff\xcf\xf0.dvt").constData()); // Qt cannot name it to clean up
}

TEST(CliFileEdges, EachUsersDemoHasItsOwnLock)
{
    const CliRunner first;
    const CliRunner second; // another user: another runtime folder
    // Holds the demo lock in the first runner's runtime folder only. The first runner's demo must
    // then give exit code 4, while the second, with its own folder, runs normally.
    ProcessLock held(first.runtimeDir.path());
    ASSERT_TRUE(held.acquire(QByteArray(kDemoLockName)));
    EXPECT_EQ(first.run({"info", "--demo"}).exitCode, 4);
    EXPECT_EQ(second.run({"info", "--demo"}).exitCode, 0);
}
