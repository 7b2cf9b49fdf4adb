#pragma once
// One line of text shaped once and drawn as often as needed: the listing's headings repeat on
// every one of up to ten thousand pages.
#include <QGlyphRun>
#include <QList>

class QFont;
class QPainter;
class QRectF;
class QString;

namespace reports {

class ShapedText
{
public:
    ShapedText() = default;
    ShapedText(const QString& text, const QFont& font);

    // Draws the line centred in `rect`, where drawText(rect, Qt::AlignCenter, text) puts it.
    void drawCentered(QPainter& painter, const QRectF& rect) const;

private:
    QList<QGlyphRun> runs_;
    double width_ = 0.0;
    double height_ = 0.0;
};

} // namespace reports
