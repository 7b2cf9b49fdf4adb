#include "gui/views/ChartPicture.h"

#include <QFileInfo>
#include <qcustomplot.h>

namespace chartpicture {

QString dialogFilter()
{
    return QStringLiteral("PNG (*.png);;PDF (*.pdf)");
}

bool save(QCustomPlot& chart, const QString& path)
{
    const int width = std::max(chart.width(), 320);
    const int height = std::max(chart.height(), 200);
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return chart.savePdf(path, width, height);
    return chart.savePng(path, width, height);
}

} // namespace chartpicture
