/*
 * Checks the PDF writer on the table pages of a long listing, together with two helpers from the
 * same report code: the reader of a PDF's closing part (PdfTail) and the TrueType subsetter. The
 * fixture's listing() builds a document of 200 listed records with one of them made infinite, and
 * write() saves it into a temporary directory. The tests read the file back as text, rasterise its
 * pages and compare them with the same pages painted by QPdfWriter, or stop and starve the writer
 * to see it fail without leaving a file. FullDevice stands for a disk that fills up.
 */
#include "ReportRig.h"

#include "core/reports/ReportLabels.h"
#include "core/text/Dictionary.h"
#include "core/text/TranslationFile.h"
#include "report/PdfTail.h"
#include "report/ReportContent.h"
#include "report/ReportDocument.h"
#include "report/ReportOutput.h"
#include "report/TrueTypeSubset.h"
#include "tests/support/PdfPage.h"
#include "tests/support/PdfText.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLocale>
#include <QPageLayout>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <cmath>

using namespace reports;

namespace {

// A device that takes `room` bytes, then refuses every write (a full disk).
class FullDevice : public QIODevice
{
public:
    // The device opens itself write-only at once, so a writer can use it without opening it.
    explicit FullDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // A write larger than the room left is refused whole with -1 rather than written in part;
    // otherwise the room shrinks by the size written. With room 10, a write of 6 bytes returns 6,
    // then a write of 5 returns -1.
    qint64 writeData(const char*, qint64 size) override
    {
        if (size > room_)
            return -1;
        room_ -= size;
        return size;
    }

private:
    // Bytes still accepted; this count only ever goes down.
    qint64 room_;
};

class TablePagesPdf : public ::testing::Test
{
protected:
    // Each test sets the default locale itself; the C locale is put back so that no locale leaks
    // into other tests.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // 200 records of a "T" logger over the upper limit, listed over several table pages; record 5
    // beyond the number range, so its text is not one of the listing's plain characters.
    ReportDocument listing(const Dictionary& dict)
    {
        // Every value is 40, above the upper limit of 30 set below, so all 200 records are listed
        // and they fill several table pages.
        rig.makeT(std::vector<float>(200, 40.0f), 60);
        ReportSettings s = ReportSettings::defaults();
        s.limits[Upper1] = QStringLiteral("30");
        s.checks[Upper1] = true;
        // Row labels come from the logger's type code and the given dictionary, so they follow the
        // language under test.
        ReportInput in{rig.dorvat, rig.store, dict, s, limitRowLabels(rig.dorvat.typeCode, dict, {})};
        BuildResult r = buildReportContent(in);
        EXPECT_EQ(r.outcome, BuildOutcome::Built);
        // rows maps a listed row to its sample index. The sample behind the fifth listed row
        // becomes +infinity after the content is built, so its printed text must be the
        // dictionary's out-of-range wording.
        r.content.series.values[0][r.content.rows[4]] = std::numeric_limits<float>::infinity();
        return ReportDocument(std::move(r.content));
    }

    // Fails the test and prints the writer's error text if the PDF cannot be written; the path is
    // returned either way.
    QString write(const ReportDocument& document, const QString& name)
    {
        const QString path = dir.filePath(name);
        QString error;
        EXPECT_TRUE(writeReportPdf(document, path, &error)) << error.toStdString();
        return path;
    }

    QTemporaryDir dir;
    ReportRig rig;
};

} // namespace

TEST_F(TablePagesPdf, TextInRussianAndEnglish)
{
    // One language under test: whether to load the English translation, and the texts that every
    // table page must show.
    struct Case
    {
        bool english;
        const char* title;
        const char* dateTime;
        const char* parameter;
        const char* notFinite;
    };
    const Case cases[] = {
        {false, "Выход за установленные границы", "Дата и время", "Параметр", "вне диапазона"},
        {true, "Outside the set limits", "Date and time", "Parameter", "out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english ? "English" : "Russian");
        Dictionary dict;
        // The locale is set before listing() builds the content for this language.
        QLocale::setDefault(c.english ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                                      : QLocale(QLocale::Russian, QLocale::Russia));
        if (c.english) {
            TranslationFile english;
            // English texts come from the translation file applied onto the dictionary; the
            // Russian case keeps the dictionary's own texts.
            ASSERT_TRUE(english.load(QStringLiteral(DORVAT_FIXTURES_DIR "/../../data/eng.xml")));
            english.applyTexts(dict);
        }
        const ReportDocument document = listing(dict);
        // At least three table pages, so the checks for each page cover a first, a middle and a
        // last table page.
        ASSERT_GE(document.pageCount() - document.titlePages(), 3);
        const QString text = pdfText(write(document, QStringLiteral("table.pdf")));
        // Each page ends with a form feed, so splitting leaves one more piece after the last page;
        // hence at least, not exactly, pageCount pieces.
        const QStringList pages = text.split(QLatin1Char('\f'));
        ASSERT_GE(pages.size(), document.pageCount());
        const ReportContent& content = document.content();
        // Table pages follow the title pages; page indexes here start at 0, while the printed page
        // numbers start at 1.
        for (int page = document.titlePages(); page < document.pageCount(); ++page) {
            const QString& shown = pages[page];
            for (const char* heading : {c.title, c.dateTime, c.parameter})
                EXPECT_TRUE(shown.contains(QString::fromUtf8(heading))) << heading << " on page " << page + 1;
            // The page number closes the page.
            EXPECT_EQ(shown.trimmed().split(QLatin1Char('\n')).last().trimmed(), QString::number(page + 1));
            // Its first row: number, date and time, value.
            const std::size_t row = std::size_t(page - document.titlePages()) * std::size_t(document.rowsPerPage());
            // A table page begins at its offset among the table pages times rowsPerPage: with 50
            // rows per page, the second table page begins at row 50, printed as number 51. The
            // line carrying that row's date-time text must also carry its running number and its
            // value.
            const QString first = shown.split(QLatin1Char('\n')).filter(content.dateTimeText(row)).value(0);
            EXPECT_TRUE(first.contains(QString::number(row + 1))) << first.toStdString();
            EXPECT_TRUE(first.contains(content.valueText(row, 0))) << first.toStdString();
        }
        const QString firstTable = pages[document.titlePages()];
        // Row 4 is the record made infinite in listing(); its value text is the out-of-range
        // wording, not a number.
        EXPECT_EQ(content.valueText(4, 0), QString::fromUtf8(c.notFinite));
        EXPECT_TRUE(firstTable.contains(QString::fromUtf8(c.notFinite))) << firstTable.toStdString();
        // pdftotext keeps the heading row apart from the listing, so both are readable.
        EXPECT_TRUE(pages[document.pageCount() - 1].contains(QString::number(content.rows.size())));
    }
}

// The table pages look exactly as the same pages painted through Qt's own PDF writer.
TEST_F(TablePagesPdf, PagesLookAsQtPaintsThem)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    Dictionary dict;
    const ReportDocument document = listing(dict);
    const QString ours = write(document, QStringLiteral("ours.pdf"));
    const QString qt = dir.filePath(QStringLiteral("qt.pdf"));
    {
        // The reference file: QPdfWriter at 600 dpi on an A4 portrait page with no margins, in
        // millimetres.
        QPdfWriter writer(qt);
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
        // A QCPPainter paints every page, with a newPage call before each page after the first.
        QCPPainter painter;
        ASSERT_TRUE(painter.begin(&writer));
        for (int page = 0; page < document.pageCount(); ++page) {
            if (page > 0) {
                ASSERT_TRUE(writer.newPage());
            }
            painter.save();
            // mapPageUnits sets up the painter's units for this writer on each page; save and
            // restore keep one page's transform from carrying into the next.
            mapPageUnits(painter, writer);
            document.paintPage(painter, page);
            painter.restore();
        }
        ASSERT_TRUE(painter.end());
    }
    // Page numbers for the rasteriser start at 1, so titlePages()+1 is the first table page and
    // pageCount() is the last.
    for (const int page : {document.titlePages() + 1, document.pageCount()}) {
        SCOPED_TRACE(page);
        QString messages;
        const QImage mine = pdfPageImage(ours, page, 100, &messages);
        ASSERT_FALSE(mine.isNull());
        EXPECT_TRUE(messages.isEmpty()) << messages.toStdString();
        // Both files are rendered at 100 dpi and must match pixel for pixel; only our file is
        // checked for parser messages.
        EXPECT_TRUE(mine == pdfPageImage(qt, page, 100));
    }
}

TEST_F(TablePagesPdf, StoppedOrFailedOnTablePagesLeavesNoFile)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    Dictionary dict;
    const ReportDocument document = listing(dict);
    for (const int stopAt : {document.titlePages() + 1, document.pageCount()}) {
        SCOPED_TRACE(stopAt);
        const QString path = dir.filePath(QStringLiteral("stopped.pdf"));
        QString error = QStringLiteral("x");
        // The callback receives the number of pages done and returns whether to go on. Stopping at
        // the first table page or at the last page must return false and clear error, which was
        // set to "x" beforehand. It must also leave the directory with no file at all.
        EXPECT_FALSE(writeReportPdf(document, path, &error, [&](int done, int) { return done < stopAt; }));
        EXPECT_TRUE(error.isEmpty());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }
    // A device that fills up early, half-way, or one byte short of the whole file.
    QBuffer whole;
    whole.open(QIODevice::WriteOnly);
    // A full write into memory gives the file's size, from which the limits below are taken.
    ASSERT_TRUE(writeReportPdf(document, whole));
    const qint64 size = whole.data().size();
    // Each room is smaller than the whole file, so some write must be refused and writeReportPdf
    // must report failure; with a size of 10000 the rooms would be 100, 5000 and 9999.
    for (const qint64 room : {qint64(100), size / 2, size - 1}) {
        SCOPED_TRACE(room);
        FullDevice full(room);
        EXPECT_FALSE(writeReportPdf(document, full));
    }
}

TEST(PdfTail, ReadsQtsPdfAndRefusesBrokenOnes)
{
    QByteArray pdf;
    {
        // Leaving the block destroys the painter, then the writer, then the buffer, in reverse
        // order of declaration, so the two-page PDF is complete in pdf before it is read.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        painter.drawLine(0, 0, 100, 100);
        writer.newPage();
        painter.drawLine(0, 0, 100, 50);
    }
    const std::optional<PdfTail> tail = readPdfTail(pdf);
    ASSERT_TRUE(tail);
    // Two pages were drawn, so the page tree lists two kids.
    EXPECT_EQ(tail->kids.size(), 2);
    EXPECT_GT(tail->size, 3);
    EXPECT_FALSE(tail->root.isEmpty());

    // The offsets of the last startxref, the last trailer and the first /Kids mark the spots that
    // the broken copies below spoil.
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    const qsizetype trailer = pdf.lastIndexOf("trailer");
    const qsizetype kids = pdf.indexOf("/Kids");
    const struct
    {
        const char* why;
        QByteArray bytes;
    } broken[] = {
        {"empty", QByteArray()},
        {"not a PDF", "hello" + pdf.mid(5)},
        {"cut before its end", pdf.left(pdf.size() / 2)},
        {"no startxref", QByteArray(pdf).replace("startxref", "startxrex")},
        {"startxref past the end", pdf.left(startxref) + "startxref\n99999999\n%%EOF\n"},
        {"startxref not a number", pdf.left(startxref) + "startxref\nabc\n%%EOF\n"},
        {"no Root", QByteArray(pdf).replace(pdf.indexOf("/Root", trailer), 5, "/Rooo")},
        {"Kids not an array", QByteArray(pdf).replace(kids, 5, "/Kidz")},
        {"cross-reference entries garbled", QByteArray(pdf).replace(pdf.indexOf(" n ", pdf.lastIndexOf("xref")), 3, " x ")},
    };
    // Each copy spoils a single part: the header, the end, the startxref keyword or its number,
    // the trailer's Root key, the Kids key, or an in-use mark in the last cross-reference table;
    // none may yield a tail.
    for (const auto& b : broken)
        EXPECT_FALSE(readPdfTail(b.bytes)) << b.why;
}

TEST(TrueTypeSubset, KeepsTheUsedGlyphsAndTheirParts)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(64);
    // QRawFont exposes the font's raw tables, from which fromTables builds the program.
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());
    const std::optional<TrueTypeFont> program = TrueTypeFont::fromTables(raw);
    ASSERT_TRUE(program);
    // "é" is made of parts in this font; "x" is not used.
    const quint32 accented = raw.glyphIndexesForString(QStringLiteral("é")).value(0);
    const quint32 unused = raw.glyphIndexesForString(QStringLiteral("x")).value(0);
    // One flag per glyph index, with only the accented glyph asked for.
    std::vector<bool> used(std::size_t(program->glyphCount()), false);
    used[accented] = true;
    // A subset with every flag set serves as the reference for glyph shapes.
    const QRawFont cut(program->subset(used), 64);
    const QRawFont whole(program->subset(std::vector<bool>(used.size(), true)), 64);
    ASSERT_TRUE(cut.isValid());
    ASSERT_TRUE(whole.isValid());
    EXPECT_FALSE(cut.pathForGlyph(accented).isEmpty());
    // Equal paths show that the subset also kept the glyph's parts, although only the glyph itself
    // was flagged.
    EXPECT_EQ(cut.pathForGlyph(accented), whole.pathForGlyph(accented));
    // x was not flagged, so its outline is gone from the cut font but present in the whole one.
    EXPECT_TRUE(cut.pathForGlyph(unused).isEmpty());
    EXPECT_FALSE(whole.pathForGlyph(unused).isEmpty());
    EXPECT_GT(program->advance(accented), 0);
    // Glyph indexes run from 0 to glyphCount()-1, so glyphCount() is one past the last glyph.
    EXPECT_EQ(program->advance(quint32(program->glyphCount())), 0) << "outside the font";

    // Returns a table getter that hands back the replacement for the one tag named by drop and the
    // font's real table for any other tag.
    const auto tables = [&](const char* drop, const QByteArray& replacement) {
        return [=](const char* tag) { return qstrcmp(tag, drop) == 0 ? replacement : raw.fontTable(tag); };
    };
    // A copy of the offsets table with one byte raised, so that the offsets no longer only grow.
    QByteArray backwards = raw.fontTable("loca");
    backwards[2] = char(0x7F); // the second offset far past the third
    const struct
    {
        const char* why;
        std::function<QByteArray(const char*)> table;
    } broken[] = {
        {"no outlines", tables("glyf", {})},
        {"no head", tables("head", {})},
        {"offsets cut short", tables("loca", raw.fontTable("loca").left(10))},
        {"offsets going back", tables("loca", backwards)},
        {"no advances", tables("hmtx", QByteArray(2, '\0'))},
    };
    // Each getter lacks or spoils a single table, and fromTables must refuse every one of them.
    for (const auto& b : broken)
        EXPECT_FALSE(TrueTypeFont::fromTables(b.table)) << b.why;
}
