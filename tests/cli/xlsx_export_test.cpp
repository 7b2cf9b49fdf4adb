// dorvat-cli export to a workbook: the format by extension or --format, the title texts from
// report.ini, and a failed write that leaves what was there.
#include "tests/cli/CliRunner.h"
#include "tests/cli/GoldenFiles.h"
#include "tests/support/XlsxReadback.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// Opens with Truncate so each call replaces the whole file. The ASSERT inside this void helper
// ends only the helper, not the calling test.
void writeInput(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that cannot be opened reads as an empty array, so a missing file and an empty file
// compare equal here.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each test gets its own temporary folder as the command line's working directory. Relative names
// such as "report.ini", "other.ini" or "d.xlsx" in the arguments therefore resolve inside it.
class CliXlsxExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cli.workingDirectory = dir.path();
        // The golden RHT data file is read in place and never written, so the tests may share it.
        dvt = goldenDir().filePath(QStringLiteral("RHT.dvt"));
    }
    QString at(const char* name) const { return dir.filePath(QLatin1String(name)); }

    CliRunner cli;
    QTemporaryDir dir;
    QString dvt;
};

TEST_F(CliXlsxExport, WorkbookMatchesTheDumpAndTakesTheReportTexts)
{
    // report.ini of the current directory in code page 1251, with one key of four.
    writeInput(at("report.ini"), QStringEncoder("windows-1251").encode(QStringLiteral("[заголовки]\nимя=Акт\n")));
    // other.ini is UTF-8 and sets all four keys, so every title comes from it. report.ini sets
    // only "имя", so the other three rows fall back to "Объект 1", "Организация 1" and
    // "Исполнитель 1".
    writeInput(at("other.ini"), QStringLiteral("[заголовки]\nимя=А\nобъект=Б\nорганизация=В\nисполнитель=Г\n").toUtf8());
    // Three cases. The first takes report.ini from the working directory and the .xlsx extension.
    // The second takes --report-ini with an upper-case "XLSX" extension. The third writes a
    // workbook to a ".dat" name because of --format=xlsx.
    const struct
    {
        QStringList extra;
        const char* output;
        QStringList titles;
    } cases[] = {
        {{}, "a.xlsx", {QStringLiteral("Акт"), QStringLiteral("Объект 1"), QStringLiteral("Организация 1"), QStringLiteral("Исполнитель 1")}},
        {{QStringLiteral("--report-ini"), QStringLiteral("other.ini")}, "b.XLSX", {QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В"), QStringLiteral("Г")}},
        {{QStringLiteral("--format=xlsx")}, "c.dat", {QStringLiteral("Акт"), QStringLiteral("Объект 1"), QStringLiteral("Организация 1"), QStringLiteral("Исполнитель 1")}},
    };
    // The golden CSV dump of the same file. Its first line is record 0 of session 0: field 2 is
    // the time and fields 3 and 4 are the two channel values, hence at least 5 fields.
    const QList<QByteArray> dump = readFile(goldenDir().filePath(QStringLiteral("RHT.csv"))).split('\n');
    const QList<QByteArray> first = dump.front().split(',');
    ASSERT_GE(first.size(), 5);
    QDateTime firstTime = QDateTime::fromString(QString::fromLatin1(first[2]), Qt::ISODate);
    // setTimeZone keeps the parsed wall-clock time and labels it UTC; it does not shift it. The
    // sheet's date is then compared against that instant.
    firstTime.setTimeZone(QTimeZone::utc());

    for (const auto& c : cases) {
        const CliResult r = cli.run(QStringList{QStringLiteral("export"), dvt, QStringLiteral("-o"), at(c.output)} + c.extra);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const XlsxSheet sheet = readXlsx(at(c.output));
        ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
        // Rows A1 to A4 hold the four title texts in the order of the case's titles list.
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(sheet.cell(QStringLiteral("A%1").arg(row + 1)).text, c.titles[row]) << c.output;
        EXPECT_EQ(sheet.cell(QStringLiteral("A5")).text.section(QLatin1Char(':'), 0, 0), QStringLiteral("Имя устройства"));
        EXPECT_EQ(sheet.cell(QStringLiteral("D1")).text, QStringLiteral("RH,   %"));
        // Record 0 of session 0 as the dump gives it.
        EXPECT_EQ(sheet.cell(QStringLiteral("B2")).date, firstTime) << c.output;
        // Both sides are narrowed to float so the cell's number and the value parsed from the dump
        // compare at the same precision.
        EXPECT_EQ(float(sheet.cell(QStringLiteral("C2")).number), first[3].toFloat());
        EXPECT_EQ(float(sheet.cell(QStringLiteral("D2")).number), first[4].toFloat());
    }
}

TEST_F(CliXlsxExport, FormatOptionAndFailures)
{
    // --format csv wins over the extension.
    ASSERT_EQ(cli.run({QStringLiteral("export"), dvt, QStringLiteral("-o"), at("d.xlsx"), QStringLiteral("--format"), QStringLiteral("csv")}).exitCode, 0);
    // d.xlsx was written as CSV, so its first bytes are the CSV's leading bytes rather than a
    // workbook's.
    EXPECT_TRUE(readFile(at("d.xlsx")).startsWith("\xEF\xBB\xBF"));

    // Four refused runs. An unknown format "xls" exits 2. A missing --report-ini file exits 1. An
    // output path that is a folder exits 1. --report-ini together with --format=csv exits 2.
    const struct
    {
        QStringList arguments;
        int exitCode;
    } cases[] = {
        {{QStringLiteral("--format=xls")}, 2},
        {{QStringLiteral("--report-ini"), QStringLiteral("missing.ini")}, 1},
        {{QStringLiteral("-o"), QStringLiteral("folder.xlsx")}, 1},
        {{QStringLiteral("-o"), QStringLiteral("d.xlsx"), QStringLiteral("--report-ini=x.ini"), QStringLiteral("--format=csv")}, 2},
    };
    // folder.xlsx is a folder with a child, so writing there must fail. The child's survival is
    // checked below.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("folder.xlsx/inside")));
    // x.ini exists, so the last case fails on the combination of options and not on a missing
    // file.
    writeInput(at("x.ini"), "[x]\n");
    // A snapshot of the CSV written above. Every case that has no -o of its own targets d.xlsx and
    // must leave it byte for byte.
    const QByteArray before = readFile(at("d.xlsx"));
    for (const auto& c : cases) {
        QStringList arguments{QStringLiteral("export"), dvt};
        if (!c.arguments.contains(QStringLiteral("-o")))
            arguments << QStringLiteral("-o") << QStringLiteral("d.xlsx");
        const CliResult r = cli.run(arguments + c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        // Each failure prints exactly one line on standard error.
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
    EXPECT_EQ(readFile(at("d.xlsx")), before);
    EXPECT_TRUE(QFileInfo(at("folder.xlsx/inside")).isDir());
    // Hidden entries are listed too, so any leftover partial or temporary output file would appear
    // here next to the three expected names.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("d.xlsx"), QStringLiteral("folder.xlsx"), QStringLiteral("x.ini")}));
}

} // namespace
