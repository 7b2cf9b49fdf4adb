/*
 * Writes reports to PDF and reads them back, covering the text of a written file, how listed rows
 * map to pages, stopped and failed writes, infinite values and the archive source line. content()
 * turns the rig's logger data and a ReportSettings into ReportContent through buildReportContent.
 * A ReportDocument wraps that content, writeReportPdf saves it in the temporary directory, and
 * pdfText or pdfPageImage read the file back. SetUp sets the Russian locale for the Russian texts
 * and the decimal comma these tests expect.
 */
#include "ReportRig.h"

#include "core/reports/ReportLabels.h"
#include "core/text/Dictionary.h"
#include "report/ReportContent.h"
#include "report/ReportDocument.h"
#include "report/ReportOutput.h"
#include "tests/support/PdfPage.h"
#include "tests/support/PdfText.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace reports;

namespace {

class ReportPdfTest : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Row labels follow the logger's type code in the default dictionary; the test fails unless
    // the build is Built, but the content is returned either way.
    ReportContent content(ReportSettings settings)
    {
        ReportInput in{rig.dorvat, rig.store, dict, settings, limitRowLabels(rig.dorvat.typeCode, dict, {})};
        BuildResult r = buildReportContent(in);
        EXPECT_EQ(r.outcome, BuildOutcome::Built);
        return std::move(r.content);
    }

    QTemporaryDir dir;
    ReportRig rig;
    Dictionary dict;
};

} // namespace

TEST_F(ReportPdfTest, TextOfTheWrittenPdf)
{
    ASSERT_TRUE(rig.loadFixture("RHTP"));
    ReportSettings s = ReportSettings::defaults();
    s.docName = QStringLiteral("Акт проверки");
    // With lower limit 3 ticked at 100000, the limit line for the pressure channel must appear in
    // the text checked below, and rows must be listed.
    s.limits[Lower3] = QStringLiteral("100000");
    s.checks[Lower3] = true;
    const ReportDocument document(content(s));
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    QString error;
    ASSERT_TRUE(writeReportPdf(document, path, &error)) << error.toStdString();

    const QString text = pdfText(path);
    for (const char* expected : {"Акт проверки", "Дата и время записи:", "Выход за установленные границы", "Дата и время",
                                 "Параметр", "Давление,мм.рт.ст.", "Влажность,%", "Статистика по каналам:",
                                 "Давление,мм.рт.ст., низ: 100000", "Объект контроля: Объект 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // A form feed closes each page, so their count equals the page count.
    EXPECT_EQ(text.count(QLatin1Char('\f')), document.pageCount());
    const std::size_t rows = document.content().rows.size();
    ASSERT_GT(rows, 0u);
    // The last row's running number and date-time are on the last page.
    const QString lastPage = text.section(QLatin1Char('\f'), document.pageCount() - 1, document.pageCount() - 1);
    // section() with both indexes at pageCount()-1 takes the last page alone; its last running
    // number equals the row count.
    EXPECT_TRUE(lastPage.contains(QString::number(rows))) << lastPage.toStdString();
    EXPECT_TRUE(lastPage.contains(document.content().dateTimeText(rows - 1)));
}

TEST_F(ReportPdfTest, PagesFollowTheListedRows)
{
    std::vector<float> values(500, 40.0f);
    // The first value, 20, is below the limit of 30, and the other 499 values are above it, so 499
    // rows are listed.
    values[0] = 20.0f;
    rig.makeT(values, 60);
    ReportSettings s = ReportSettings::defaults();
    s.limits[Upper1] = QStringLiteral("30");
    s.checks[Upper1] = true;
    const ReportDocument document(content(s));
    ASSERT_EQ(document.content().rows.size(), 499u);
    const int perPage = document.rowsPerPage();
    EXPECT_GT(perPage, 40);
    // The number of table pages is the rows divided by rowsPerPage, rounded up: at 50 rows per
    // page, 499 rows take 10 pages.
    EXPECT_EQ(document.pageCount(), document.titlePages() + (499 + perPage - 1) / perPage);
    EXPECT_EQ(document.chartPictures(), 1u);

    // Unticking the only limit lists nothing.
    s.checks[Upper1] = false;
    const ReportDocument empty(content(s));
    EXPECT_EQ(empty.pageCount(), empty.titlePages()) << "nothing listed: no table pages";
}

TEST_F(ReportPdfTest, StoppedOrFailedWriteKeepsTheOldFile)
{
    rig.makeT({20, 40, 60});
    const ReportDocument document(content(ReportSettings::defaults()));
    const QString path = dir.filePath(QStringLiteral("old.pdf"));
    {
        QFile f(path);
        // A three-byte file that the stopped write must leave untouched.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QString error = QStringLiteral("x");
    // The callback refuses at once, so the write stops; error, set to "x" beforehand, must come
    // back empty.
    EXPECT_FALSE(writeReportPdf(document, path, &error, [](int, int) { return false; }));
    EXPECT_TRUE(error.isEmpty()) << "stopped by the user: nothing to report";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));

    // A path through directories that do not exist cannot be written, and this failure does fill
    // error.
    EXPECT_FALSE(writeReportPdf(document, dir.filePath(QStringLiteral("missing/dir/r.pdf")), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(ReportPdfTest, InfiniteValuesNeverReachThePage)
{
    ASSERT_TRUE(rig.loadFixture("2Pt"));
    // The checks below expect the first listed value to print as out of range and the statistics
    // to note the values left out.
    makeSlopesInfinite(rig.dorvat);
    ReportSettings s = ReportSettings::defaults();
    s.limits[Upper1] = QStringLiteral("30");
    s.checks[Upper1] = true;
    const ReportDocument document(content(s));
    const ReportContent& c = document.content();
    ASSERT_FALSE(c.rows.empty());
    EXPECT_EQ(c.valueText(0, 0), QStringLiteral("вне диапазона"));
    const QString statistics = c.statistics.join(u'\n');
    EXPECT_TRUE(statistics.contains(QStringLiteral("вне диапазона чисел (не учтены)"))) << statistics.toStdString();

    const QString path = dir.filePath(QStringLiteral("inf.pdf"));
    QString error;
    ASSERT_TRUE(writeReportPdf(document, path, &error)) << error.toStdString();
    // poppler reads every page without a syntax error, and no "inf" or "nan" is printed.
    QString messages;
    // Page 1 at a low 30 dpi is enough, since only the parser's messages matter here.
    EXPECT_FALSE(pdfPageImage(path, 1, 30, &messages).isNull());
    EXPECT_TRUE(messages.isEmpty()) << messages.toStdString();
    const QString text = pdfText(path);
    // Case-insensitive, so any spelling of inf or nan counts.
    EXPECT_FALSE(text.contains(QStringLiteral("inf"), Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
}

TEST_F(ReportPdfTest, DataFromTheArchiveIsNamedByItsEntryAndHash)
{
    ASSERT_TRUE(rig.loadFixture("RHTP"));
    ReportInput in{rig.dorvat, rig.store, dict, ReportSettings::defaults(), limitRowLabels(rig.dorvat.typeCode, dict, {})};
    const QString line = dict.report_archive_entry.arg(17).arg(QString(64, QLatin1Char('e')));
    // The source line is built from the dictionary's pattern with 17 and a 64-character hash.
    // simplified() below turns a line break in the PDF text into a single space, so the line still
    // matches when it wraps at a space.
    in.archiveSource = line;
    BuildResult built = buildReportContent(in);
    ASSERT_EQ(built.outcome, BuildOutcome::Built);
    const ReportDocument document(std::move(built.content));
    const QString path = dir.filePath(QStringLiteral("archived.pdf"));
    QString error;
    ASSERT_TRUE(writeReportPdf(document, path, &error)) << error.toStdString();
    // The hash may go onto a line of its own.
    EXPECT_TRUE(pdfText(path).simplified().contains(line)) << pdfText(path).left(600).toStdString();
}
