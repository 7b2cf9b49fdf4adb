#pragma once
// The listing's short texts (row numbers, dates and times, values) drawn from glyphs looked up once
// per character instead of shaping every text again: a full memory lists half a million rows.
// Only characters that need no shaping are taken this way (digits, spaces, the punctuation of
// numbers and times, Latin letters); any other text is drawn and measured the usual way. A page's texts are
// gathered and drawn as one glyph run, which a PDF keeps as one text object instead of hundreds.
// Nothing changes after construction, so a document may be painted from any thread.
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>

class QPainter;

namespace reports {

class ListingText
{
public:
    explicit ListingText(const QFont& font);

    // Texts of one page, drawn together by draw().
    class Batch
    {
    public:
        explicit Batch(const ListingText& text) : text_(text) {}
        // `text` with the left end of its baseline at `origin`. A text with a character outside the
        // table is drawn at once, the usual way.
        void add(QPainter& painter, const QPointF& origin, const QString& text);
        // `text` ending at `right` on `baseline`.
        void addEndingAt(QPainter& painter, double right, double baseline, const QString& text);
        void draw(QPainter& painter);

    private:
        void drawAlone(QPainter& painter, const QPointF& origin, const QString& text) const;

        const ListingText& text_;
        QList<quint32> indexes_;
        QList<QPointF> positions_;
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
