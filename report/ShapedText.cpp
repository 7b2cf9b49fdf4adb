#include "report/ShapedText.h"

#include <QPainter>
#include <QTextLayout>

namespace reports {

ShapedText::ShapedText(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setNumColumns(int(text.size()));
    layout.endLayout();
    if (!line.isValid())
        return;
    runs_ = layout.glyphRuns();
    width_ = line.naturalTextWidth();
    height_ = line.height();
}

void ShapedText::drawCentered(QPainter& painter, const QRectF& rect) const
{
    // The runs are placed from the line's top left corner.
    const QPointF origin(rect.center().x() - width_ / 2.0, rect.center().y() - height_ / 2.0);
    for (const QGlyphRun& run : runs_)
        painter.drawGlyphRun(origin, run);
}

} // namespace reports
