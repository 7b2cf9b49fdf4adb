#include "report/PdfPageContent.h"

#include "report/PdfFonts.h"

#include <QPainterPath>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace reports {

namespace {

// What Qt writes for a number, kept as its digits: sign, whole part and the fraction's digits.
struct QtDigits
{
    bool negative = false;
    std::uint32_t whole = 0;
    std::int32_t part = 0; // `places` digits after the point
    int places = 0;
    int wholeDigits = 0;
};

QtDigits qtDigits(double v)
{
    QtDigits d;
    if (std::isnan(v))
        return d;
    if (v < 0) {
        d.negative = true;
        v = -v;
    }
    v = std::min(v, 4e9);
    d.whole = static_cast<std::uint32_t>(v);
    d.part = static_cast<std::int32_t>((v - double(d.whole)) * 1000000000);
    if (d.part == 1000000000) {
        ++d.whole;
        d.part = 0;
    }
    for (std::uint32_t w = d.whole; w; w /= 10) {
        ++d.wholeDigits;
        d.part /= 10;
    }
    d.places = std::max(0, 9 - d.wholeDigits);
    return d;
}

// Where Qt's numbers take the reader: the sum of each step as written, in millionths (the steps
// between places on the 1/64 grid have six places at most).
class QtSteps
{
public:
    std::int64_t step(double delta)
    {
        // A step on the 1/64 grid below 1000 fits Qt's nine digits whole: 1/64 is 15 625 millionths.
        const double sixtyFourths = delta * 64.0;
        if (std::fabs(delta) < 1000.0 && sixtyFourths == std::trunc(sixtyFourths)) {
            total_ += static_cast<std::int64_t>(sixtyFourths) * 15625;
            return total_;
        }
        const QtDigits d = qtDigits(delta);
        std::int64_t part = d.part;
        for (int p = d.places; p > 6; --p)
            part /= 10;
        for (int p = d.places; p < 6; ++p)
            part *= 10;
        const std::int64_t v = std::int64_t(d.whole) * 1000000 + part;
        total_ += d.negative ? -v : v;
        return total_;
    }
    std::int64_t total() const { return total_; }

private:
    std::int64_t total_ = 0;
};

// The writers below put their text at `p` and return its end; the caller makes room.
char* putMillionths(char* p, std::int64_t v)
{
    if (v < 0) {
        *p++ = '-';
        v = -v;
    }
    std::int64_t whole = v / 1000000;
    char digits[20];
    int w = 0;
    do {
        digits[w++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole);
    while (w)
        *p++ = digits[--w];
    std::int64_t part = v % 1000000;
    if (part) {
        *p++ = '.';
        int places = 6;
        while (part % 10 == 0) {
            part /= 10;
            --places;
        }
        for (int i = places - 1; i >= 0; --i, part /= 10)
            p[i] = char('0' + part % 10);
        p += places;
    }
    *p++ = ' ';
    return p;
}

char* putHex(char* p, quint32 glyph)
{
    static const char kDigits[] = "0123456789ABCDEF";
    p[0] = kDigits[(glyph >> 12) & 15];
    p[1] = kDigits[(glyph >> 8) & 15];
    p[2] = kDigits[(glyph >> 4) & 15];
    p[3] = kDigits[glyph & 15];
    return p + 4;
}

template <std::size_t N>
char* put(char* p, const char (&text)[N])
{
    std::memcpy(p, text, N - 1);
    return p + N - 1;
}

// Glyphs of a font that cannot be embedded, filled as outlines.
void appendOutlines(QByteArray& out, const GlyphText& text)
{
    for (qsizetype i = 0; i < text.glyphs.size(); ++i) {
        const QPainterPath path = text.font.pathForGlyph(text.glyphs[i]).translated(text.positions[i]);
        for (int e = 0; e < path.elementCount(); ++e) {
            const QPainterPath::Element& el = path.elementAt(e);
            appendQtNumber(out, el.x);
            appendQtNumber(out, el.y);
            if (el.isMoveTo())
                out += "m\n";
            else if (el.isLineTo())
                out += "l\n";
            else if (el.type == QPainterPath::CurveToDataElement
                     && (e + 1 == path.elementCount() || path.elementAt(e + 1).type != QPainterPath::CurveToDataElement))
                out += "c\n";
        }
        if (path.elementCount() > 0)
            out += "f\n";
    }
}

// One text object, as Qt's writer places it: its first glyph moved to from the text's origin,
// each next one from the glyph before, each step cut to Qt's digits. A glyph that sits where the
// one before leaves off continues the same string.
void appendText(QByteArray& out, const GlyphText& text, PdfFonts& fonts, bool addFonts)
{
    if (text.glyphs.isEmpty())
        return;
    const PdfFonts::Use font = fonts.use(text, addFonts);
    if (font.index < 0) {
        appendOutlines(out, text);
        return;
    }
    out += "BT\n/F" + QByteArray::number(font.index) + ' ';
    appendQtNumber(out, text.font.pixelSize());
    out += "Tf 1 0 0 -1 0 0 Tm\n";
    // Room for the most a glyph can take: the end of a string, a move and the glyph.
    constexpr qsizetype kMostPerGlyph = 64;
    const qsizetype start = out.size();
    out.resize(start + kMostPerGlyph * (text.glyphs.size() + 1));
    char* at = out.data() + start;
    QtSteps xs;
    QtSteps ys;
    std::int64_t lineX = 0;
    std::int64_t lineY = 0;
    double lastX = 0.0;
    double lastY = 0.0;
    double next = 0.0; // where the open string's next glyph would go
    bool open = false;
    for (qsizetype i = 0; i < text.glyphs.size(); ++i) {
        const QPointF p = text.positions[i];
        const std::int64_t before = xs.total();
        const std::int64_t x = xs.step(p.x() - lastX);
        const std::int64_t y = ys.step(lastY - p.y());
        // Only where Qt's step is exact does the reader's advance land on the same place.
        const bool follows = open && p.y() == lastY && p.x() == next && double(x - before) == (p.x() - lastX) * 1e6;
        if (!follows) {
            if (open)
                at = put(at, "> Tj\n");
            at = putMillionths(at, x - lineX);
            at = putMillionths(at, y - lineY);
            at = put(at, "Td <");
            lineX = x;
            lineY = y;
            open = true;
        }
        at = putHex(at, text.glyphs[i]);
        lastX = p.x();
        lastY = p.y();
        next = p.x() + font.advance(text.glyphs[i]);
    }
    at = put(at, "> Tj\nET\n");
    out.resize(at - out.data());
}

} // namespace

void appendQtNumber(QByteArray& out, double v)
{
    const QtDigits d = qtDigits(v);
    char buf[32];
    int n = 0;
    if (d.negative)
        buf[n++] = '-';
    if (d.wholeDigits == 0) {
        buf[n++] = '0';
    } else {
        std::uint32_t w = d.whole;
        for (int i = d.wholeDigits - 1; i >= 0; --i, w /= 10)
            buf[n + i] = char('0' + w % 10);
        n += d.wholeDigits;
    }
    if (d.part) {
        buf[n++] = '.';
        std::int32_t part = d.part;
        for (int i = d.places - 1; i >= 0; --i, part /= 10)
            buf[n + i] = char('0' + part % 10);
        n += d.places;
    }
    buf[n++] = ' ';
    out.append(buf, n);
}

void appendPageContent(QByteArray& out, const TablePage& page, const PdfPageFrame& frame, PdfFonts& fonts,
                       bool addFonts)
{
    out += "/GSa gs /CSp cs /CSp CS\n";
    appendQtNumber(out, frame.pointsPerDot);
    out += "0 0 ";
    appendQtNumber(out, -frame.pointsPerDot);
    out += "0 ";
    appendQtNumber(out, frame.heightPoints);
    out += "cm\n";
    appendQtNumber(out, frame.dotsPerUnit);
    out += "0 0 ";
    appendQtNumber(out, frame.dotsPerUnit);
    out += "0 0 cm\n0 0 0 scn\n";
    for (const GlyphText& text : page.texts)
        appendText(out, text, fonts, addFonts);
    if (!page.lines.isEmpty()) {
        out += "0 0 0 SCN\n";
        appendQtNumber(out, page.lineWidth);
        out += "w 2 J 2 j [] 0 d\n";
        for (const QLineF& line : page.lines) {
            appendQtNumber(out, line.x1());
            appendQtNumber(out, line.y1());
            out += "m\n";
            appendQtNumber(out, line.x2());
            appendQtNumber(out, line.y2());
            out += "l\n";
        }
        out += "S\n";
    }
    for (const GlyphText& text : page.footer)
        appendText(out, text, fonts, addFonts);
}

} // namespace reports
