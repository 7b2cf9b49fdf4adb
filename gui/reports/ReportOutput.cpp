/*
 * Sends a report's pages to a paged device: either a PDF file on A4 without margins, written
 * through QSaveFile at 600 dpi, or a printer over a clamped page range. Both paths use paintPages.
 * It maps device pixels to the document's page units and reports each page to an optional progress
 * callback, which can stop the run.
 */
#include "gui/reports/ReportOutput.h"

#include "gui/reports/ReportDocument.h"

#include <qcustomplot.h>

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>

namespace reports {

namespace {

constexpr int kPdfResolution = 600;

QPageLayout a4Layout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

bool paintPages(const ReportDocument& document, QPagedPaintDevice& device, int from, int to,
                const std::function<bool(int, int)>& progress)
{
    QCPPainter painter; // the charts draw in vectors through it
    if (!painter.begin(&device))
        return false;
    const int total = to - from + 1;
    for (int page = from; page <= to; ++page) {
        // A new page starts only between pages, because begin() has already opened the first one.
        if (page > from && !device.newPage())
            return false;
        painter.save();
        mapPageUnits(painter, device);
        document.paintPage(painter, page);
        painter.restore();
        // The callback gets pages done and the total; for from=2 and to=6 the third page reports 3
        // of 5. Returning false ends painting with failure.
        if (progress && !progress(page - from + 1, total)) {
            painter.end();
            return false;
        }
    }
    return painter.end();
}

} // namespace

void mapPageUnits(QPainter& painter, const QPagedPaintDevice& device)
{
    // The paint area starts at the printable corner; shift back to the paper's corner.
    const QPageLayout layout = device.pageLayout();
    const int dpi = device.logicalDpiX();
    const QRectF paint = layout.paintRectPixels(dpi);
    // Page units are 1/254 inch (0.1 mm). At 600 dpi one unit is 600/254 ≈ 2.36 pixels.
    const double scale = dpi / 254.0;
    // Translating before scaling keeps this shift in device pixels.
    painter.translate(-paint.left(), -paint.top());
    painter.scale(scale, scale);
}

bool writeReportPdf(const ReportDocument& document, const QString& path, QString* error,
                    const std::function<bool(int, int)>& progress)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    bool stopped = false;
    {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(a4Layout());
        writer.setCreator(QStringLiteral("Dorvat"));
        writer.setTitle(document.content().docName);
        // A document without pages still paints page 0.
        const int last = std::max(0, document.pageCount() - 1);
        bool cancelled = false;
        const auto watch = [&](int done, int total) {
            cancelled = progress && !progress(done, total);
            return !cancelled;
        };
        if (!paintPages(document, writer, 0, last, watch)) {
            // Only a cancel from the callback counts as stopped. Any other painting failure
            // cancels the file and falls through to commit, which then fails and reports the
            // file's error.
            stopped = cancelled;
            file.cancelWriting();
        }
    }
    if (stopped) {
        if (error)
            error->clear();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool printReport(const ReportDocument& document, QPrinter& printer, int from, int to,
                 const std::function<bool(int, int)>& progress)
{
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Both ends are clamped into the document's pages, and `to` never comes before `from`.
    from = std::clamp(from, 0, std::max(0, document.pageCount() - 1));
    to = std::clamp(to, from, std::max(0, document.pageCount() - 1));
    return paintPages(document, printer, from, to, progress);
}

} // namespace reports
