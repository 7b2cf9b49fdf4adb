/*
 * Caches the glyph index and design advance of each plain character the font has, then lays texts
 * out by adding up advances instead of shaping them. A Batch gathers a page's fast-path texts into
 * one glyph run, while any text with an uncovered character is shaped and appended to out at once.
 * finish() must be called to flush the run, and it leaves the batch empty for reuse.
 */
#include "report/ListingText.h"

#include "report/ShapedText.h"

#include <QFontMetricsF>

namespace reports {

namespace {

// What numbers, dates and times are written with in the locales the listing is made in (Latin
// month names included; the listing's fonts do not kern them noticeably at this size).
constexpr char16_t kPlainCharacters[] = u"0123456789 .,:;-+/()%\u00a0\u202f\u2212"
                                        u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

} // namespace

ListingText::ListingText(const QFont& font) : font_(font), raw_(QRawFont::fromFont(font))
{
    // An invalid raw font leaves the table empty, so every text is shaped.
    if (!raw_.isValid())
        return;
    for (const char16_t c : kPlainCharacters) {
        // The array's terminating zero ends the loop.
        if (c == 0)
            break;
        const QList<quint32> index = raw_.glyphIndexesForString(QString(QChar(c)));
        if (index.size() != 1 || index.front() == 0)
            continue; // the font lacks it: texts with it take the usual way
        const QList<QPointF> advance = raw_.advancesForGlyphIndexes(index, QRawFont::UseDesignMetrics);
        glyphs_.insert(c, Glyph{index.front(), advance.isEmpty() ? 0.0 : advance.front().x()});
    }
}

bool ListingText::appendGlyphs(const QString& text, const QPointF& origin, QList<quint32>* indexes,
                               QList<QPointF>* positions, double& width) const
{
    // Glyphs are appended after start, so a failure trims back to it and keeps the batch's earlier
    // texts intact.
    const qsizetype start = indexes ? indexes->size() : 0;
    width = 0;
    for (const QChar c : text) {
        const auto found = glyphs_.constFind(c.unicode());
        if (found == glyphs_.cend()) {
            if (indexes) {
                indexes->resize(start);
                positions->resize(start);
            }
            return false;
        }
        if (indexes) {
            indexes->append(found->index);
            positions->append(QPointF(origin.x() + width, origin.y()));
        }
        // Advances add up left to right: for "12" with advances 5 and 5, '1' sits at origin x and
        // '2' at x+5, giving a width of 10.
        width += found->advance;
    }
    return true;
}

double ListingText::width(const QString& text) const
{
    double width = 0;
    if (appendGlyphs(text, {}, nullptr, nullptr, width))
        return width;
    // A text with an uncovered character is measured with the font's shaped metrics instead.
    return QFontMetricsF(font_).horizontalAdvance(text);
}

void ListingText::Batch::addShaped(const QPointF& origin, const QString& text)
{
    ShapedText(text, text_.font_).placeAt(out_, origin);
}

void ListingText::Batch::add(const QPointF& origin, const QString& text)
{
    double width = 0;
    if (text_.appendGlyphs(text, origin, &indexes_, &positions_, width))
        characters_ += text;
    else
        addShaped(origin, text);
}

void ListingText::Batch::addEndingAt(double right, double baseline, const QString& text)
{
    // Placed from `right` in one pass, then moved left by the width found.
    const qsizetype start = indexes_.size();
    double width = 0;
    if (!text_.appendGlyphs(text, QPointF(right, baseline), &indexes_, &positions_, width)) {
        // The fallback is placed by its shaped width, so it still ends at right.
        addShaped(QPointF(right - text_.width(text), baseline), text);
        return;
    }
    characters_ += text;
    // Only the glyphs just appended move; start marks where they begin.
    for (qsizetype i = start; i < positions_.size(); ++i)
        positions_[i].rx() -= width;
}

void ListingText::Batch::finish()
{
    if (indexes_.isEmpty())
        return;
    GlyphText run;
    run.font = text_.raw_;
    run.glyphs = std::move(indexes_);
    run.positions = std::move(positions_);
    for (QPointF& p : run.positions)
        p = QPointF(onGlyphGrid(p.x()), onGlyphGrid(p.y()));
    run.text = std::move(characters_);
    out_.push_back(std::move(run));
    // The lists were moved from, so they are cleared to leave the batch empty for the next page.
    indexes_.clear();
    positions_.clear();
    characters_.clear();
}

} // namespace reports
