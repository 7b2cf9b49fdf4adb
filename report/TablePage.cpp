#include "report/TablePage.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPen>
#include <cmath>

namespace reports {

double onGlyphGrid(double v)
{
    return std::trunc(v * 64.0) / 64.0;
}

void drawGlyphText(QPainter& painter, const GlyphText& text)
{
    if (text.glyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(text.font);
    run.setGlyphIndexes(text.glyphs);
    run.setPositions(text.positions);
    painter.drawGlyphRun(QPointF(0, 0), run);
}

void paintTablePage(QPainter& painter, const TablePage& page)
{
    painter.save();
    painter.setPen(Qt::black);
    for (const GlyphText& text : page.texts)
        drawGlyphText(painter, text);
    painter.setPen(QPen(Qt::black, page.lineWidth));
    painter.drawLines(page.lines);
    painter.setPen(Qt::black);
    for (const GlyphText& text : page.footer)
        drawGlyphText(painter, text);
    painter.restore();
}

} // namespace reports
