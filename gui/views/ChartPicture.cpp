/*
 * Renders a chart to a file whose type follows the extension: PDF through a vectorized painter on
 * a page sized to the chart, anything else as PNG through a pixmap. Both go through OutputFile,
 * which is committed only after the drawing succeeded, and a failure is reported through
 * FileProblem.
 */
#include "gui/views/ChartPicture.h"

#include "core/files/OutputFile.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <qcustomplot.h>

namespace chartpicture {

namespace {

// Vector pages through the chart's own painter, at the chart's on-screen size.
bool paintPdf(QCustomPlot& chart, QIODevice& out, int width, int height)
{
    QPdfWriter pdf(&out);
    // At least 1 so the page-size division below never divides by zero.
    const int dpi = std::max(chart.logicalDpiX(), 1);
    pdf.setResolution(dpi);
    pdf.setCreator(QStringLiteral("Dorvat"));
    // Pixels become points at the chart's own dpi, e.g. 800 px at 96 dpi gives 800 × 72 / 96 = 600
    // pt, so the page matches the chart with no margins.
    pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(width * 72.0 / dpi, height * 72.0 / dpi), QPageSize::Point),
                                  QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QCPPainter painter;
    if (!painter.begin(&pdf))
        return false;
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    chart.toPainter(&painter, width, height);
    return painter.end();
}

} // namespace

QString dialogFilter()
{
    return QStringLiteral("PNG (*.png);;PDF (*.pdf)");
}

bool save(QCustomPlot& chart, const QString& path, FileProblem* problem)
{
    // Floors of 320 × 200 keep a hidden or collapsed chart from giving an empty picture.
    const int width = std::max(chart.width(), 320);
    const int height = std::max(chart.height(), 200);
    OutputFile out(path);
    bool drawn = out.open();
    if (drawn) {
        if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
            drawn = paintPdf(chart, out.device(), width, height);
        else
            drawn = chart.toPixmap(width, height).save(&out.device(), "PNG");
    }
    const bool written = drawn && out.commit();
    if (problem) {
        *problem = out.problem();
        // The file itself reported no fault but the drawing or commit failed, so a generic cause
        // is filled in.
        if (!written && !problem->failed()) {
            problem->path = path;
            problem->cause = FileCause::Other;
            problem->detail = QStringLiteral("the picture could not be drawn");
        }
    }
    return written;
}

} // namespace chartpicture
