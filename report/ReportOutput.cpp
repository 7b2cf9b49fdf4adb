/*
 * Writes a laid-out report as a PDF to a stream or a file, or sends it to a printer. paintPages
 * opens the chart library's painter on a paged device, maps page units for each page and paints
 * the pages from..to, stopping when progress returns false. When tablePagesEmbeddable holds, Qt's
 * writer makes only the title pages, into memory, and writeWithTablePages appends the table pages.
 * Otherwise Qt's writer makes every page. The file variant opens an OutputFile, paints, then
 * commits, and tells a cancel apart from failures.
 */
#include "report/ReportOutput.h"

#include "core/files/BlockBuffer.h"
#include "core/files/OutputFile.h"
#include "core/memory/ProcessHeap.h"
#include "report/PdfTablePages.h"
#include "report/ReportDocument.h"

#include <qcustomplot.h>

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

namespace reports {

namespace {

// Also used to derive the PdfPageFrame scales, so the two stay in step.
constexpr int kPdfResolution = 600;

QPageLayout a4Layout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

bool paintPages(const ReportDocument& document, QPagedPaintDevice& device, int from, int to,
                const std::function<bool(int, int)>& progress)
{
    heap::keepFreedBlocksForReuse();
    QCPPainter painter; // the charts draw in vectors through it
    if (!painter.begin(&device))
        return false;
    const int total = to - from + 1;
    for (int page = from; page <= to; ++page) {
        // Each page after the first needs a new device page.
        if (page > from && !device.newPage())
            return false;
        painter.save();
        mapPageUnits(painter, device);
        document.paintPage(painter, page);
        painter.restore();
        // Progress gets the pages done and the total of this range; returning false ends the
        // painter and counts as failure.
        if (progress && !progress(page - from + 1, total)) {
            painter.end();
            return false;
        }
    }
    return painter.end();
}

QPdfWriter& setUpPdf(QPdfWriter& writer, const ReportDocument& document)
{
    writer.setResolution(kPdfResolution);
    writer.setPageLayout(a4Layout());
    writer.setCreator(QStringLiteral("Dorvat"));
    writer.setTitle(document.content().docName);
    return writer;
}

// Every page into a PDF on `stream` by Qt's writer alone.
bool paintWholePdf(const ReportDocument& document, QIODevice& stream, const std::function<bool(int, int)>& watch)
{
    BlockBuffer blocks(stream);
    QPdfWriter writer(&blocks);
    const int last = std::max(0, document.pageCount() - 1);
    const bool painted = paintPages(document, setUpPdf(writer, document), 0, last, watch);
    // The buffered blocks are finished even when painting failed; both must succeed.
    const bool sent = blocks.finish();
    return painted && sent;
}

// The title pages by Qt's writer into memory, then the table pages with the program's own
// content after them.
bool paintPdfWithTablePages(const ReportDocument& document, QIODevice& stream,
                            const std::function<bool(int, int)>& watch)
{
    QByteArray titlePdf;
    {
        QBuffer buffer(&titlePdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Progress is counted against the whole document's pages, so the count continues through
        // the table pages.
        const auto titleWatch = [&](int done, int) { return watch(done, document.pageCount()); };
        if (!paintPages(document, setUpPdf(writer, document), 0, document.titlePages() - 1, titleWatch))
            return false;
    }
    const QPageLayout layout = a4Layout();
    PdfPageFrame frame;
    frame.heightPoints = layout.fullRectPoints().height();
    // 72 / 600 = 0.12 points per dot.
    frame.pointsPerDot = 72.0 / kPdfResolution;
    // A page unit is 1/254 inch, so at 600 dpi there are 600 / 254 ≈ 2.36 dots per unit.
    frame.dotsPerUnit = kPdfResolution / 254.0;
    return writeWithTablePages(document, titlePdf, stream, frame, layout.fullRectPoints().size(), watch)
           == PdfPagesResult::Written;
}

// Every page into a PDF on `stream`; `cancelled` tells a stop by `progress` from a failure.
bool paintPdf(const ReportDocument& document, QIODevice& stream, const std::function<bool(int, int)>& progress,
              bool* cancelled)
{
    *cancelled = false;
    // Remembers whether progress asked to stop, so a false result can be told apart from a
    // failure. An empty progress never cancels.
    const auto watch = [&](int done, int total) {
        *cancelled = progress && !progress(done, total);
        return !*cancelled;
    };
    if (tablePagesEmbeddable(document))
        return paintPdfWithTablePages(document, stream, watch);
    return paintWholePdf(document, stream, watch);
}

} // namespace

void mapPageUnits(QPainter& painter, const QPagedPaintDevice& device)
{
    // The paint area starts at the printable corner; shift back to the paper's corner.
    const QPageLayout layout = device.pageLayout();
    const int dpi = device.logicalDpiX();
    const QRectF paint = layout.paintRectPixels(dpi);
    // dpi / 254 dots per page unit, since a unit is a tenth of a millimetre; at 600 dpi the scale
    // is about 2.36.
    const double scale = dpi / 254.0;
    painter.translate(-paint.left(), -paint.top());
    painter.scale(scale, scale);
}

bool writeReportPdf(const ReportDocument& document, QIODevice& stream, const std::function<bool(int, int)>& progress)
{
    bool cancelled = false;
    // A cancel also gives false.
    return paintPdf(document, stream, progress, &cancelled) && !cancelled;
}

bool writeReportPdf(const ReportDocument& document, const QString& path, QString* error,
                    const std::function<bool(int, int)>& progress, FileProblem* problem)
{
    OutputFile file(path);
    const auto report = [&](const FileProblem& found) {
        if (error)
            *error = fileCauseEnglish(found);
        if (problem)
            *problem = found;
        return false;
    };
    if (!file.open())
        return report(file.problem());
    bool cancelled = false;
    const bool painted = paintPdf(document, file.device(), progress, &cancelled);
    if (cancelled) {
        // A cancel reports a default FileProblem.
        report({});
        return false;
    }
    // Painting failed without a file error, so the cause is recorded as a drawing failure.
    if (!painted && !file.problem().failed()) {
        FileProblem drawing;
        drawing.path = path;
        drawing.cause = FileCause::Other;
        drawing.detail = QStringLiteral("the pages could not be drawn");
        return report(drawing);
    }
    const int total = std::max(1, document.pageCount());
    // Commit asks progress once more, at total of total (at least 1); a false answer cancels the
    // commit.
    if (!file.commit([&] { return progress && !progress(total, total); })) {
        if (file.wasCancelled())
            return report({});
        return report(file.problem());
    }
    return true;
}

bool printReport(const ReportDocument& document, QPrinter& printer, int from, int to,
                 const std::function<bool(int, int)>& progress)
{
    // Full page makes the device's paint area start at the paper corner, as the zero-margin page
    // layout expects.
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Keeps the range within the pages: with 5 pages, 3..99 becomes 3..4, and `to` below `from` is
    // raised to `from`.
    from = std::clamp(from, 0, std::max(0, document.pageCount() - 1));
    to = std::clamp(to, from, std::max(0, document.pageCount() - 1));
    return paintPages(document, printer, from, to, progress);
}

} // namespace reports
