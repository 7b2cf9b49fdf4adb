#pragma once
// The listing's short texts (row numbers, dates and times, values) drawn from glyphs looked up once
// per character instead of shaping every text again: a full memory lists half a million rows.
// Only characters that need no shaping are taken this way (digits, spaces, the punctuation of
// numbers and times, Latin letters); any other text is shaped and measured the usual way. A page's texts
// are gathered into one glyph run, which a PDF keeps as one text object instead of hundreds.
// Nothing changes after construction, so a document may be painted from any thread.
#include "report/TablePage.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>

namespace reports {

class ListingText
{
public:
    explicit ListingText(const QFont& font);

    // Texts of one page, gathered into one run of glyphs by finish().
    class Batch
    {
    public:
        // Texts with a character outside the table go to `out` at once, shaped the usual way.
        Batch(const ListingText& text, std::vector<GlyphText>& out) : text_(text), out_(out) {}
        // `text` with the left end of its baseline at `origin`.
        void add(const QPointF& origin, const QString& text);
        // `text` ending at `right` on `baseline`.
        void addEndingAt(double right, double baseline, const QString& text);
        // Appends the gathered glyphs to `out`, placed where the painter puts them.
        void finish();

    private:
        void addShaped(const QPointF& origin, const QString& text);

        const ListingText& text_;
        std::vector<GlyphText>& out_;
        QList<quint32> indexes_;
        QList<QPointF> positions_;
        QString characters_;
    };

private:
    double width(const QString& text) const;

    struct Glyph
    {
        quint32 index = 0;
        double advance = 0;
    };
    // Appends the glyphs of `text` placed from `origin` (when `indexes` is given) and gives its
    // width; false, with nothing appended, when one of its characters is not in the table.
    bool appendGlyphs(const QString& text, const QPointF& origin, QList<quint32>* indexes,
                      QList<QPointF>* positions, double& width) const;

    QFont font_;
    QRawFont raw_;
    QHash<char16_t, Glyph> glyphs_;
};

} // namespace reports
