/*
 * Gets the TrueType program and glyph ids that Qt's PDF writer embeds for given glyphs. It draws
 * them into a one-page PDF in memory and reads that PDF back with the readers of PdfTail. The path
 * goes from the page to its /Contents stream and /Resources, then through the Type0 /Font,
 * /DescendantFonts and /FontDescriptor to the /FontFile2 stream. Glyph ids come from hex strings
 * in the content, in drawing order, and the result holds only when exactly one id is found per
 * glyph asked for.
 */
#include "report/QtGlyphOutlines.h"

#include "report/PdfTail.h"

#include <QBuffer>
#include <QGlyphRun>
#include <QPainter>
#include <QPdfWriter>

namespace reports {

namespace {

// The glyph ids of the text operations in page content, in order ("<0001> Tj").
std::vector<quint32> shownGlyphs(const QByteArray& content)
{
    // Splits every "<...>" in the content into 4-hex-digit ids: "<00010002>" gives 1 and 2.
    // Leftover digits and parts that fail to parse are dropped.
    std::vector<quint32> glyphs;
    qsizetype at = 0;
    for (;;) {
        const qsizetype open = content.indexOf('<', at);
        if (open < 0)
            break;
        const qsizetype close = content.indexOf('>', open);
        if (close < 0)
            break;
        const QByteArray hex = content.mid(open + 1, close - open - 1);
        for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) {
            bool ok = false;
            const uint id = hex.mid(i, 4).toUInt(&ok, 16);
            if (ok)
                glyphs.push_back(id);
        }
        at = close + 1;
    }
    return glyphs;
}

} // namespace

std::optional<QtGlyphOutlines> qtGlyphOutlines(const QRawFont& font, const std::vector<quint32>& glyphs)
{
    if (glyphs.empty())
        return std::nullopt;
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        QPainter painter;
        if (!painter.begin(&writer))
            return std::nullopt;
        QGlyphRun run;
        run.setRawFont(font);
        QList<quint32> ids(glyphs.begin(), glyphs.end());
        QList<QPointF> positions;
        for (qsizetype i = 0; i < ids.size(); ++i)
            positions.append(QPointF(double(i % 32) * font.pixelSize(), double(1 + i / 32) * font.pixelSize()));
        run.setGlyphIndexes(ids);
        run.setPositions(positions);
        painter.drawGlyphRun(QPointF(0, 0), run);
        if (!painter.end())
            return std::nullopt;
    }
    const std::optional<PdfTail> tail = readPdfTail(pdf);
    // Exactly one page is expected.
    if (!tail || tail->kids.size() != 1)
        return std::nullopt;
    const QByteArray& kid = tail->kids.front();
    // "6 0 R" gives object 6.
    const auto page = pdfObject(pdf, *tail, kid.left(kid.indexOf(' ')).toInt());
    if (!page)
        return std::nullopt;
    // A missing key gives -1, which pdfObject and pdfStreamData turn into nothing.
    const auto content = pdfStreamData(pdf, *tail, pdfReference(*page, "/Contents"));
    const auto resources = pdfObject(pdf, *tail, pdfReference(*page, "/Resources"));
    if (!content || !resources)
        return std::nullopt;
    // Takes the first font reference in the page's resources. A missing link anywhere in this
    // chain leaves `program` empty.
    const auto type0 = pdfObject(pdf, *tail, pdfReference(*resources, "/Font"));
    const auto cidFont = type0 ? pdfObject(pdf, *tail, pdfReference(*type0, "/DescendantFonts")) : std::nullopt;
    const auto descriptor = cidFont ? pdfObject(pdf, *tail, pdfReference(*cidFont, "/FontDescriptor")) : std::nullopt;
    const auto program = descriptor ? pdfStreamData(pdf, *tail, pdfReference(*descriptor, "/FontFile2")) : std::nullopt;
    if (!program)
        return std::nullopt;
    QtGlyphOutlines outlines;
    outlines.font = *program;
    outlines.glyphs = shownGlyphs(*content);
    // A count that differs from the request means the ids cannot be matched glyph for glyph.
    if (outlines.glyphs.size() != glyphs.size())
        return std::nullopt;
    return outlines;
}

} // namespace reports
