#include "report/ShapedText.h"

#include <QRectF>
#include <QTextLayout>

namespace reports {

ShapedText::ShapedText(const QString& text, const QFont& font) : text_(text)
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
    ascent_ = line.ascent();
}

void ShapedText::place(std::vector<GlyphText>& out, const std::function<QPointF(const QPointF&)>& where) const
{
    for (const QGlyphRun& run : runs_) {
        GlyphText glyphs;
        glyphs.font = run.rawFont();
        glyphs.glyphs = run.glyphIndexes();
        glyphs.text = text_;
        const QList<QPointF> positions = run.positions();
        glyphs.positions.reserve(positions.size());
        for (const QPointF& p : positions)
            glyphs.positions.append(where(p));
        out.push_back(std::move(glyphs));
    }
}

void ShapedText::placeCentered(std::vector<GlyphText>& out, const QRectF& rect) const
{
    // The runs are placed from the line's top left corner; the painter rounds each glyph's place.
    const double left = rect.center().x() - width_ / 2.0;
    const double top = rect.center().y() - height_ / 2.0;
    place(out, [&](const QPointF& p) { return QPointF(onGlyphGrid(left + p.x()), onGlyphGrid(top + p.y())); });
}

void ShapedText::placeAt(std::vector<GlyphText>& out, const QPointF& origin) const
{
    // The baseline's left end is rounded first, then each glyph moves from it.
    const double x = onGlyphGrid(origin.x());
    const double y = onGlyphGrid(origin.y());
    place(out, [&](const QPointF& p) { return QPointF(x + p.x(), y + (p.y() - ascent_)); });
}

} // namespace reports
