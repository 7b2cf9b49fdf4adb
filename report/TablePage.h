#pragma once
// What one table page shows, worked out once: its texts as glyphs placed where the painter puts
// them, and its grid lines. The painter draws it for the preview and the printer; the PDF writer
// writes the same description as its own page content, so both show the same page.
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <vector>

class QPainter;

namespace reports {

// Glyphs of one font. Positions are baseline points in page units on the painter's own grid of
// 1/64 unit, where it would round them itself.
struct GlyphText
{
    QRawFont font;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    QString text; // the characters shown, for copying text out of a PDF
};

struct TablePage
{
    std::vector<GlyphText> texts; // drawn first
    QList<QLineF> lines;          // then the grid, in black with a square cap
    double lineWidth = 2.0;
    std::vector<GlyphText> footer; // then the page number
};

// A coordinate on the painter's glyph grid, cut towards zero as the painter cuts it.
double onGlyphGrid(double v);

void drawGlyphText(QPainter& painter, const GlyphText& text);
void paintTablePage(QPainter& painter, const TablePage& page);

} // namespace reports
