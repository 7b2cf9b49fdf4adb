/*
 * Lays out a built report on A4 pages in tenths of a millimetre and paints any one page on demand.
 * The constructor builds the chart pictures, flows the title items (document name, date, archive
 * source, the two-column title, statistics, pictures) down the title pages through place(), and
 * fixes the table's column edges and rows per page. paintPage paints a title page from those
 * placed items plus its footer. A table page is worked out by tablePage() from its index alone:
 * headers, row texts, grid lines and page number. layoutTitle needs charts_ and lineHeight_ set
 * first.
 */
#include "report/ReportDocument.h"

#include <qcustomplot.h>

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace reports {

namespace {

// The bottom of title items and table rows: 2970 - 100 - 70 = 2800, which leaves room for the
// footer that footerRect puts at 2820..2870.
constexpr double kContentBottom = ReportDocument::kPageHeight - ReportDocument::kMargin - 70.0;
// 2100 - 2 * 100 = 1900 units of usable width.
constexpr double kContentWidth = ReportDocument::kPageWidth - 2 * ReportDocument::kMargin;
// Width of the left title column when a right column sits beside it: it spans 100..1250, leaving
// 50 units before the right column.
constexpr double kLeftColumn = 1150.0;   // upper title
constexpr double kRightColumnX = ReportDocument::kMargin + 1200.0;
// The right title column spans 1300..2000, so it is 700 units wide.
constexpr double kRightColumnWidth = ReportDocument::kPageWidth - ReportDocument::kMargin - kRightColumnX;
constexpr double kRowHeight = 42.0;
constexpr double kHeaderRow = 50.0;
constexpr double kNumberWidth = 150.0;
constexpr double kDateTimeWidth = 550.0;
constexpr double kValueWidth = 400.0;
constexpr double kGap = 25.0;

// The pixel size is in the painter's units, which mapPageUnits makes page units, so 32 gives text
// 3.2 mm tall on paper.
QFont pixelFont(int pixels, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// A word longer than a whole line is broken between characters.
QStringList breakWord(const QString& word, const QFontMetricsF& fm, double width)
{
    // Greedy: a character goes onto the current piece unless that would pass `width`. A piece
    // always gets at least one character, even one wider than `width`. An empty word gives one
    // empty piece.
    QStringList pieces;
    QString piece;
    for (const QChar c : word) {
        if (!piece.isEmpty() && fm.horizontalAdvance(piece + c) > width) {
            pieces << piece;
            piece.clear();
        }
        piece += c;
    }
    pieces << piece;
    return pieces;
}

// Word wrap to `width` page units; a line that fits stays one line.
QStringList wrap(const QString& text, const QFontMetricsF& fm, double width)
{
    // Text that fits is returned unchanged, spaces included.
    if (fm.horizontalAdvance(text) <= width)
        return {text};
    QStringList lines;
    QString line;
    // Splitting on single spaces means a run of spaces yields empty words, which join the line as
    // extra spaces.
    for (const QString& word : text.split(QLatin1Char(' '))) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fm.horizontalAdvance(candidate) <= width) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        // Every word that does not fit on the current line goes through breakWord. A word that
        // fits a line by itself comes back as one piece and starts the new line. A longer word's
        // full-width pieces become lines, and its last piece is kept as the open line for the next
        // word.
        QStringList pieces = breakWord(word, fm, width);
        line = pieces.takeLast();
        lines << pieces;
    }
    // The open line is always added, so the result is never empty.
    lines << line;
    return lines;
}

} // namespace

ReportDocument::ReportDocument(ReportContent content)
    : content_(std::move(content))
    , plain_(pixelFont(32, false))
    , bold_(pixelFont(32, true))
    , heading_(pixelFont(56, true))
    , listing_(plain_)
{
    // Must come before layoutTitle, which sizes the picture items from the charts.
    charts_ = buildReportCharts(content_);
    // Title text lines are 10% taller than the font's line spacing, rounded up to a whole unit.
    lineHeight_ = std::ceil(QFontMetricsF(plain_).lineSpacing() * 1.1);
    layoutTitle();

    // Example with two value columns: edges 100, 250, 800, 1200 and right edge 1600. With three,
    // the right edge is 2000, the page width less the margin.
    double x = kMargin;
    columns_ = {x};
    x += kNumberWidth;
    columns_.push_back(x);
    x += kDateTimeWidth;
    for (int c = 0; c < content_.valueColumns; ++c) {
        columns_.push_back(x);
        x += kValueWidth;
    }
    columns_.push_back(x);
    headings_.title = ShapedText(content_.tableTitle, bold_);
    headings_.number = ShapedText(QStringLiteral("№"), bold_);
    headings_.dateTime = ShapedText(content_.dateTimeHeader, bold_);
    headings_.parameter = ShapedText(content_.parameterHeader, bold_);
    for (int c = 0; c < content_.valueColumns; ++c)
        headings_.columns.emplace_back(content_.columnHeaders[static_cast<std::size_t>(c)], plain_);
    // The rows start below the title row and the two header rows: 100 + 3 * 50 = 250. That gives
    // (2800 - 250) / 42 = 60.7, so 60 rows per page, and never fewer than 1.
    const double rowsTop = kMargin + kHeaderRow * 3;
    rowsPerPage_ = std::max(1, static_cast<int>((kContentBottom - rowsTop) / kRowHeight));
    const std::size_t rows = content_.rows.size();
    // Rounds up: 121 rows at 60 per page give 3 table pages, and no rows give none.
    tablePages_ = static_cast<int>((rows + static_cast<std::size_t>(rowsPerPage_) - 1) / static_cast<std::size_t>(rowsPerPage_));
}

void ReportDocument::place(TitleItem item)
{
    // An item that does not fit starts a new page. An item already at the top of a page stays
    // there even if taller than the page, so it is placed rather than looping over empty pages.
    if (cursor_ + item.height > kContentBottom && cursor_ > kMargin) {
        ++titlePages_;
        cursor_ = kMargin;
    }
    // titlePages_ starts at 1, so the current page index is titlePages_ - 1.
    item.page = titlePages_ - 1;
    item.y = cursor_;
    cursor_ += item.height;
    title_.push_back(std::move(item));
}

void ReportDocument::addLines(const QStringList& left, const QStringList& right, double leftWidth)
{
    const QFontMetricsF fm(plain_);
    QStringList wrappedLeft;
    for (const QString& line : left)
        wrappedLeft << wrap(line, fm, leftWidth);
    QStringList wrappedRight;
    for (const QString& line : right)
        wrappedRight << wrap(line, fm, kRightColumnWidth);
    // The left and right texts are wrapped separately and paired line by line; the shorter side is
    // padded with empty texts.
    const qsizetype n = std::max(wrappedLeft.size(), wrappedRight.size());
    for (qsizetype i = 0; i < n; ++i) {
        TitleItem item;
        item.height = lineHeight_;
        item.left = i < wrappedLeft.size() ? wrappedLeft[i] : QString();
        item.right = i < wrappedRight.size() ? wrappedRight[i] : QString();
        // Without right texts the left text may use the full width when painted, though it was
        // wrapped to `leftWidth`.
        item.leftWidth = wrappedRight.isEmpty() ? kContentWidth : leftWidth;
        place(item);
    }
}

void ReportDocument::layoutTitle()
{
    // A long document name wraps onto more heading lines.
    const QFontMetricsF headingMetrics(heading_);
    for (const QString& line : wrap(content_.docName, headingMetrics, kContentWidth)) {
        TitleItem name;
        name.style = 1;
        name.left = line;
        // Heading lines are 1.3 times the heading font's line spacing.
        name.height = std::ceil(headingMetrics.lineSpacing() * 1.3);
        place(name);
    }
    // The date is followed by an empty line as spacing.
    addLines({content_.docDate, QString()}, {}, kContentWidth);
    if (!content_.archiveSource.isEmpty())
        addLines({content_.archiveSource, QString()}, {}, kContentWidth);
    // The right column lists rightTitle first, then filterRight.
    QStringList right = content_.rightTitle;
    right << content_.filterRight;
    addLines(content_.upperTitle, right, kLeftColumn);
    if (!content_.statistics.isEmpty()) {
        addLines({QString()}, {}, kContentWidth);
        addLines(content_.statistics, {}, kContentWidth);
    }
    for (std::size_t p = 0; p < charts_.size(); ++p) {
        const QSize size = charts_[p]->size();
        TitleItem picture;
        picture.kind = TitleItem::Picture;
        picture.picture = p;
        // The picture is scaled to the full content width with its aspect ratio kept, plus kGap
        // below it. For example, 1600×900 gives 1900 * 900 / 1600 = 1068.75 + 25. The max guards
        // against a zero width.
        picture.height = kContentWidth * size.height() / std::max(1, size.width()) + kGap;
        place(picture);
    }
}

void ReportDocument::paintPage(QCPPainter& painter, int page) const
{
    // Out-of-range page numbers paint nothing.
    if (page < 0 || page >= pageCount())
        return;
    // The save/restore keeps the pen and fonts set here from reaching the caller's painter state.
    painter.save();
    painter.setPen(Qt::black);
    if (page < titlePages_) {
        paintTitle(painter, page);
        paintFooter(painter, page);
    } else {
        // Table pages carry their own footer in the TablePage, so paintFooter is only used for
        // title pages.
        paintTablePage(painter, tablePage(page - titlePages_));
    }
    painter.restore();
}

void ReportDocument::paintTitle(QCPPainter& painter, int page) const
{
    // Each call scans every title item and paints those placed on `page`.
    for (const TitleItem& item : title_) {
        if (item.page != page)
            continue;
        if (item.kind == TitleItem::Picture) {
            // The picture fills its item's height less the gap left below it.
            charts_[item.picture]->draw(painter, QRectF(kMargin, item.y, kContentWidth, item.height - kGap));
            continue;
        }
        if (item.style == 1) {
            painter.setFont(heading_);
            painter.drawText(QRectF(kMargin, item.y, kContentWidth, item.height), Qt::AlignHCenter | Qt::AlignVCenter,
                             item.left);
            continue;
        }
        painter.setFont(plain_);
        // Each text is clipped to its own column: nothing runs under the next one or off the page.
        painter.drawText(QRectF(kMargin, item.y, item.leftWidth, item.height), Qt::AlignLeft | Qt::AlignVCenter, item.left);
        if (!item.right.isEmpty())
            painter.drawText(QRectF(kRightColumnX, item.y, kRightColumnWidth, item.height),
                             Qt::AlignLeft | Qt::AlignVCenter, item.right);
    }
}

TablePage ReportDocument::tablePage(int tablePage, RowTexts& rowTexts) const
{
    TablePage page;
    const ReportContent& c = content_;
    // The right edge of the last value column.
    const double right = columns_.back();
    double y = kMargin;
    headings_.title.placeCentered(page.texts, QRectF(kMargin, y, kContentWidth, kHeaderRow));
    y += kHeaderRow;

    // Header: "№" and the date-time over two rows; the parameter over the value columns.
    const double top = y;
    const double valuesLeft = columns_[2];
    headings_.number.placeCentered(page.texts, QRectF(columns_[0], top, kNumberWidth, 2 * kHeaderRow));
    headings_.dateTime.placeCentered(page.texts, QRectF(columns_[1], top, kDateTimeWidth, 2 * kHeaderRow));
    headings_.parameter.placeCentered(page.texts, QRectF(valuesLeft, top, right - valuesLeft, kHeaderRow));
    for (std::size_t v = 0; v < headings_.columns.size(); ++v)
        headings_.columns[v].placeCentered(page.texts, QRectF(columns_[2 + v], top + kHeaderRow, kValueWidth, kHeaderRow));
    y = top + 2 * kHeaderRow;

    // Example: page 2 with 60 rows per page lists rows 120..179, cut short at the last record.
    const std::size_t first = static_cast<std::size_t>(tablePage) * static_cast<std::size_t>(rowsPerPage_);
    const std::size_t last = std::min(c.rows.size(), first + static_cast<std::size_t>(rowsPerPage_));
    rowTexts.followLocale();
    const QFontMetricsF fm(plain_);
    // The offset from a row's top to the baseline that centres the text vertically in the 42-unit
    // row.
    const double baseline = (kRowHeight + fm.ascent() - fm.descent()) / 2.0;
    ListingText::Batch texts(listing_, page.texts);
    for (std::size_t r = first; r < last; ++r) {
        const double rowBaseline = y + static_cast<double>(r - first) * kRowHeight + baseline;
        // Row numbers count from 1 and end 15 units left of the date-time column.
        texts.addEndingAt(columns_[1] - 15.0, rowBaseline, QString::number(r + 1));
        texts.add(QPointF(columns_[1] + 20.0, rowBaseline), rowTexts.dateTime(c, r));
        for (int v = 0; v < c.valueColumns; ++v)
            texts.addEndingAt(columns_[3 + static_cast<std::size_t>(v)] - 20.0, rowBaseline, rowTexts.value(c, r, v));
    }
    texts.finish();

    // Grid lines of the header and of the rows on this page.
    const double bottom = y + static_cast<double>(last - first) * kRowHeight;
    // The top line spans the whole table. The second line runs only under the parameter header,
    // above the value columns.
    page.lines << QLineF(kMargin, top, right, top) << QLineF(valuesLeft, top + kHeaderRow, right, top + kHeaderRow);
    // last - first + 1 lines: the top of the first row and the bottom of every row.
    for (std::size_t r = 0; r <= last - first; ++r) {
        const double ly = y + static_cast<double>(r) * kRowHeight;
        page.lines << QLineF(kMargin, ly, right, ly);
    }
    for (std::size_t col = 0; col < columns_.size(); ++col) {
        const double x = columns_[col];
        // Dividers between value columns start at the second header row, so the parameter header
        // reads as one cell across them. The outer edges and the number/date-time edges run the
        // full height.
        const bool valueDivider = col > 2 && col + 1 < columns_.size();
        page.lines << QLineF(x, valueDivider ? top + kHeaderRow : top, x, bottom);
    }
    page.lineWidth = 2.0;
    // Numbering continues after the title pages, like paintFooter's page + 1.
    ShapedText(QString::number(titlePages_ + tablePage + 1), plain_).placeCentered(page.footer, footerRect());
    return page;
}

QRectF ReportDocument::footerRect()
{
    return QRectF(kMargin, kPageHeight - kMargin - 50.0, kContentWidth, 50.0);
}

void ReportDocument::paintFooter(QPainter& painter, int page) const
{
    painter.setFont(plain_);
    painter.setPen(Qt::black);
    painter.drawText(footerRect(), Qt::AlignCenter, QString::number(page + 1));
}

} // namespace reports
