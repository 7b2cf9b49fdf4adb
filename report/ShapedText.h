#pragma once
// One line of text shaped once and placed as often as needed: the listing's headings repeat on
// every one of up to ten thousand pages.
#include "report/TablePage.h"

#include <QGlyphRun>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

class QFont;
class QRectF;

namespace reports {

class ShapedText
{
public:
    ShapedText() = default;
    ShapedText(const QString& text, const QFont& font);

    // The glyphs of the line centred in `rect`, where drawText(rect, Qt::AlignCenter, text) puts them.
    void placeCentered(std::vector<GlyphText>& out, const QRectF& rect) const;
    // The glyphs with the left end of the baseline at `origin`, where drawText(origin, text) puts them.
    void placeAt(std::vector<GlyphText>& out, const QPointF& origin) const;

private:
    void place(std::vector<GlyphText>& out, const std::function<QPointF(const QPointF&)>& where) const;

    QString text_;
    QList<QGlyphRun> runs_;
    double width_ = 0.0;
    double height_ = 0.0;
    double ascent_ = 0.0;
};

} // namespace reports
