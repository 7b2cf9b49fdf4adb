// dorvat-cli hands its report command to dorvat-cli-report, found beside itself or in its private
// folder only; the report then behaves as if dorvat-cli made it.
#include "CliRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kFixture = QStringLiteral(DORVAT_FIXTURES_DIR "/dvt/RHT.dvt");
const QString kBuiltCli = QStringLiteral(DORVAT_BINARY_DIR "/dorvat-cli");
const QString kBuiltReport = QStringLiteral(DORVAT_BINARY_DIR "/dorvat-cli-report");

// A copy of a built program at `path` (its folders made), runnable as the original.
bool copyProgram(const QString& from, const QString& path)
{
    return QDir().mkpath(QFileInfo(path).absolutePath()) && QFile::copy(from, path)
        && QFileInfo(path).isExecutable();
}

} // namespace

TEST(ReportProgram, IsFoundBesideDorvatCliOrInItsPrivateFolderOnly)
{
    struct Case
    {
        const char* name;
        QString reportAt; // relative to the copied dorvat-cli's folder; empty: none there
        int exitCode;
    };
    const Case cases[] = {
        {"beside dorvat-cli, as in the build folder", QStringLiteral("dorvat-cli-report"), 0},
        {"in the installed private folder", QStringLiteral(DORVAT_REPORT_PROGRAM_DIR "/dorvat-cli-report"), 0},
        {"only in the current folder and on the search path", QString(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const QString bin = root.filePath(QStringLiteral("prefix/bin"));
        ASSERT_TRUE(copyProgram(kBuiltCli, bin + QStringLiteral("/dorvat-cli")));
        // The English texts where an installed copy has them.
        ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("prefix/share/dorvat"))));
        ASSERT_TRUE(QFile::copy(QStringLiteral(DORVAT_BINARY_DIR "/eng.xml"),
                                root.filePath(QStringLiteral("prefix/share/dorvat/eng.xml"))));
        if (!c.reportAt.isEmpty()) {
            ASSERT_TRUE(copyProgram(kBuiltReport, QDir::cleanPath(bin + QLatin1Char('/') + c.reportAt)));
        }
        // Where a program is looked for by name: it must never be taken from there.
        const QString cwd = root.filePath(QStringLiteral("cwd"));
        const QString path = root.filePath(QStringLiteral("path"));
        ASSERT_TRUE(copyProgram(kBuiltReport, cwd + QStringLiteral("/dorvat-cli-report")));
        ASSERT_TRUE(copyProgram(kBuiltReport, path + QStringLiteral("/dorvat-cli-report")));

        CliRunner cli;
        cli.program = bin + QStringLiteral("/dorvat-cli");
        cli.workingDirectory = cwd;
        cli.extraEnvironment.insert(QStringLiteral("PATH"), path + QStringLiteral(":/usr/bin:/bin"));
        const QString pdf = root.filePath(QStringLiteral("r.pdf"));
        const CliResult r = cli.run({QStringLiteral("report"), kFixture, QStringLiteral("-o"), pdf});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        if (c.exitCode == 0) {
            QFile written(pdf);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            EXPECT_TRUE(written.read(5) == "%PDF-");
            EXPECT_TRUE(r.out.contains("r.pdf: 1 page")) << r.out.toStdString();
        } else {
            EXPECT_FALSE(QFile::exists(pdf));
            EXPECT_TRUE(r.out.isEmpty());
            const QString expected = QStringLiteral("dorvat-cli: cannot make the report: its program dorvat-cli-report "
                                                    "is not installed (looked for: %1/dorvat-cli-report, ")
                                         .arg(bin);
            EXPECT_TRUE(r.err.startsWith(expected.toUtf8())) << r.err.toStdString();
        }
    }
}

// Through dorvat-cli the report reads standard input, writes standard output, and its own exit
// codes and messages reach the caller; options are refused before it starts, as for any command.
TEST(ReportProgram, StreamsMessagesAndExitCodesPassThroughDorvatCli)
{
    CliRunner cli;
    const QString pdf = cli.temp("stdout.pdf");
    const CliResult piped = cli.run({QStringLiteral("report"), QStringLiteral("-"), QStringLiteral("-o"), QStringLiteral("-")},
                                    "C.UTF-8", pdf, kFixture);
    ASSERT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    EXPECT_TRUE(piped.err.startsWith("standard output: 1 page")) << piped.err.toStdString();
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5) == "%PDF-");

    const QString notData = cli.temp("not-data.dvt");
    {
        QFile f(notData);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a data file at all");
    }
    struct Case
    {
        QStringList arguments;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {{QStringLiteral("report"), notData, QStringLiteral("-o"), cli.temp("a.pdf")}, 7, "is not a data file of this program"},
        {{QStringLiteral("report"), kFixture}, 2, "report needs -o"},
        {{QStringLiteral("report"), kFixture, QStringLiteral("-o"), cli.temp("a.pdf"), QStringLiteral("--raw")}, 2,
         "--raw does not apply to report"},
    };
    for (const Case& c : cases) {
        const CliResult r = cli.run(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.message;
        EXPECT_TRUE(r.err.startsWith("dorvat-cli: ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(cli.temp("a.pdf")));
    }
}

// Started on its own, the report program runs nothing but dorvat-cli's report command.
TEST(ReportProgram, RunsOnlyTheReportCommand)
{
    CliRunner cli;
    cli.program = kBuiltReport;
    const CliResult r = cli.run({QStringLiteral("dump"), kFixture});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(r.err, "dorvat-cli: dorvat-cli-report runs only as dorvat-cli report (see dorvat-cli help report)\n");
}
