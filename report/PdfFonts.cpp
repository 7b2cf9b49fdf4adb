/*
 * Collects the fonts that page content draws with and later writes each one as a PDF composite
 * font. use() runs while pages are laid out, under the mutex: it finds or takes in a font, marks
 * the glyph ids and UTF-16 code units a text shows, and returns the resource index and scale the
 * content writer needs. write() runs after every page is made, so each font's marks are complete
 * by then. It builds the widths array, the outlines (Qt's or a subset of the font's own program),
 * the ToUnicode map and the descriptor objects, and returns the /Font resource entries.
 */
#include "report/PdfFonts.h"

#include "report/PdfObjects.h"
#include "report/QtGlyphOutlines.h"

#include <QHash>
#include <algorithm>
#include <charconv>
#include <zlib.h>

namespace reports {

namespace {

// A width or a bound in thousandths of the em, exactly (no exponent, as PDF wants).
QByteArray thousandths(double v)
{
    // std::to_chars in fixed format gives the shortest digits that read back as v, with no
    // exponent. Callers pass values already in thousandths: an advance of 1229 units in a
    // 2048-unit em becomes 600.09765625.
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed).ptr;
    return QByteArray(buf, end - buf);
}

QByteArray deflated(const QByteArray& data)
{
    // compressBound gives the most compress2 can need, so one call always has room; the buffer is
    // then cut to the size compress2 reports. A successful result is never empty, because zlib
    // always writes a header and checksum, so callers take an empty result as failure.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                  uLong(data.size()), Z_BEST_SPEED) != Z_OK)
        return {};
    out.resize(qsizetype(size));
    return out;
}

QByteArray hex4(quint32 v)
{
    // Four uppercase hex digits, zero-padded: glyph 42 gives 002A, and values above 0xFFFF come
    // out longer.
    return QByteArray::number(v, 16).rightJustified(4, '0').toUpper();
}

// A PostScript name: letters and digits of the family and style, with a subset tag in front.
QByteArray fontName(const QRawFont& raw, int index)
{
    QByteArray name;
    // Only ASCII letters, digits and hyphens are kept: family "Sans" with style "Bold Italic"
    // gives Sans-BoldItalic.
    for (const QChar c : raw.familyName() + QLatin1Char('-') + raw.styleName())
        if (c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('-')))
            name += char(c.unicode());
    // An empty or fully stripped style leaves a trailing hyphen, which is dropped here.
    if (name.endsWith('-'))
        name.chop(1);
    QByteArray tag = "DVRTA";
    // The sixth tag letter comes from the font's index and cycles through 26 letters, so index 0
    // and index 26 both give A.
    tag += char('A' + index % 26);
    return tag + '+' + (name.isEmpty() ? QByteArray("Font") : name);
}

QByteArray toUnicode(const std::vector<std::pair<quint32, char16_t>>& pairs)
{
    QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // Entries go out in bfchar blocks of at most 100, the most one block may hold: 250 pairs give
    // blocks of 100, 100 and 50. Each entry maps a glyph id, which is the character code under
    // Identity-H, to one UTF-16 code unit.
    for (std::size_t i = 0; i < pairs.size(); i += 100) {
        const std::size_t n = std::min<std::size_t>(100, pairs.size() - i);
        map += QByteArray::number(qulonglong(n)) + " beginbfchar\n";
        for (std::size_t k = i; k < i + n; ++k)
            map += '<' + hex4(pairs[k].first) + "> <" + hex4(pairs[k].second) + ">\n";
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return map;
}

bool sameFont(const QRawFont& a, const QRawFont& b)
{
    // Compares by value rather than by QRawFont identity, so copies of the same font made on
    // different threads match.
    return a.pixelSize() == b.pixelSize() && a.weight() == b.weight() && a.style() == b.style()
           && a.familyName() == b.familyName() && a.styleName() == b.styleName();
}

} // namespace

PdfFonts::Use PdfFonts::use(const GlyphText& text, bool mayAdd)
{
    // Layout threads may call use() while the writing thread does; every read and change of fonts_
    // and refused_ happens under this lock.
    std::lock_guard lock(mutex_);
    int index = -1;
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (sameFont(fonts_[i]->raw, text.font)) {
            index = int(i);
            break;
        }
    if (index < 0) {
        // Without mayAdd, an unknown font is not taken in; index -1 sends the caller to drawing
        // the glyphs as outlines.
        if (!mayAdd)
            return {};
        // A font whose tables failed once is remembered, so its tables are not read again for
        // every text.
        for (const QRawFont& refused : refused_)
            if (sameFont(refused, text.font))
                return {};
        auto font = std::make_unique<Font>();
        font->raw = text.font;
        font->program = TrueTypeFont::fromTables(text.font);
        if (!font->program) {
            refused_.push_back(text.font);
            return {};
        }
        // Text units per font unit: a 12-pixel font with 2048 units per em gives 12 / 2048 =
        // 0.005859375.
        font->scale = text.font.pixelSize() / font->program->unitsPerEm();
        font->glyphs.assign(std::size_t(font->program->glyphCount()), false);
        // Holds one flag per UTF-16 code unit, so any QChar's unicode() indexes it without a bound
        // check.
        font->characters.assign(0x10000, false);
        fonts_.push_back(std::move(font));
        index = int(fonts_.size()) - 1;
    }
    Font& font = *fonts_[std::size_t(index)];
    for (const quint32 g : text.glyphs)
        if (g < font.glyphs.size())
            font.glyphs[g] = true;
    for (const QChar c : text.text)
        font.characters[c.unicode()] = true;
    // The pointer stays valid after more fonts are added, since each Font lives in its own
    // allocation.
    return {index, &*font.program, font.scale};
}

std::optional<QByteArray> PdfFonts::write(PdfObjects& objects, const std::function<int()>& reserve) const
{
    std::lock_guard lock(mutex_);
    QByteArray resources;
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        const Font& f = *fonts_[i];
        const TrueTypeFont& program = *f.program;
        // Turns font units into thousandths of the em: 2048 units per em give 0.48828125.
        const double em = 1000.0 / program.unitsPerEm();

        // Each character shown, back from its glyph (the first character wins).
        QHash<quint32, char16_t> characters;
        for (std::size_t c = 0; c < f.characters.size(); ++c) {
            // A lone surrogate code unit cannot stand for one character, so it is left out of the
            // map.
            if (!f.characters[c] || QChar::isSurrogate(char16_t(c)))
                continue;
            const QList<quint32> g = f.raw.glyphIndexesForString(QString(QChar(char16_t(c))));
            // A code unit is kept only if it maps to a single glyph that this font's texts showed.
            // Codes are visited in ascending order, so the lowest code wins for a glyph that
            // several characters share.
            if (g.size() == 1 && g.front() < f.glyphs.size() && f.glyphs[g.front()] && !characters.contains(g.front()))
                characters.insert(g.front(), char16_t(c));
        }
        std::vector<std::pair<quint32, char16_t>> pairs(characters.keyValueBegin(), characters.keyValueEnd());
        // Sorted by glyph id, so the map's entries come out in code order.
        std::sort(pairs.begin(), pairs.end());

        QByteArray widths = "[";
        // Each used glyph gets its own "g [w]" entry in the /W array.
        for (std::size_t g = 0; g < f.glyphs.size(); ++g)
            if (f.glyphs[g])
                widths += QByteArray::number(qulonglong(g)) + " [" + thousandths(program.advance(quint32(g)) * em) + "] ";
        widths += ']';

        // Qt's own outlines, so that these pages look as the ones Qt wrote; the font's, if not.
        std::vector<quint32> shown;
        // The loop starts at 1, so glyph 0 is never in the list given to qtGlyphOutlines.
        for (std::size_t g = 1; g < f.glyphs.size(); ++g)
            if (f.glyphs[g])
                shown.push_back(quint32(g));
        const std::optional<QtGlyphOutlines> qt = qtGlyphOutlines(f.raw, shown);
        QByteArray glyphMap = "/Identity";
        QByteArray packedGlyphMap;
        if (qt) {
            // This is the CIDToGIDMap stream: two bytes per character code, high byte first,
            // giving the glyph in Qt's font. Code 5 mapped to Qt glyph 3 puts 0x00 0x03 at bytes
            // 10 and 11; codes not shown stay 0.
            QByteArray map(qsizetype(2 * (shown.empty() ? 1 : shown.back() + 1)), '\0');
            for (std::size_t k = 0; k < shown.size(); ++k) {
                map[qsizetype(2 * shown[k])] = char(qt->glyphs[k] >> 8);
                map[qsizetype(2 * shown[k] + 1)] = char(qt->glyphs[k] & 0xFF);
            }
            packedGlyphMap = deflated(map);
            if (packedGlyphMap.isEmpty())
                return std::nullopt;
        }
        const QByteArray name = fontName(f.raw, int(i));
        // Without Qt's outlines, the font's own program cut to the marked glyphs is used under the
        // /Identity map.
        const QByteArray file = qt ? qt->font : program.subset(f.glyphs);
        const QByteArray packedFile = deflated(file);
        const QByteArray packedMap = deflated(toUnicode(pairs));
        if (packedFile.isEmpty() || packedMap.isEmpty())
            return std::nullopt;
        // Numbers are taken from reserve in a fixed order; the glyph map gets a number only when
        // Qt's outlines are used.
        const int type0 = reserve();
        const int cidFont = reserve();
        const int descriptor = reserve();
        const int fontFile = reserve();
        const int unicodeMap = reserve();
        if (qt) {
            const int mapObject = reserve();
            objects.deflatedStream(mapObject, packedGlyphMap);
            glyphMap = QByteArray::number(mapObject) + " 0 R";
        }
        const auto& box = program.box();
        const QByteArray ref = " 0 R";
        // /Length1 is the program's size before deflating.
        objects.deflatedStream(fontFile, packedFile, "/Length1 " + QByteArray::number(file.size()) + '\n');
        objects.deflatedStream(unicodeMap, packedMap);
        objects.object(descriptor, "<<\n/Type /FontDescriptor\n/FontName /" + name + "\n/Flags 4\n/FontBBox ["
                                       + thousandths(box[0] * em) + ' ' + thousandths(box[1] * em) + ' '
                                       + thousandths(box[2] * em) + ' ' + thousandths(box[3] * em)
                                       + "]\n/ItalicAngle 0\n/Ascent " + thousandths(program.ascent() * em)
                                       + "\n/Descent " + thousandths(program.descent() * em) + "\n/CapHeight "
                                       + thousandths(program.ascent() * em) + "\n/StemV 80\n/FontFile2 "
                                       + QByteArray::number(fontFile) + ref + "\n>>");
        objects.object(cidFont, "<<\n/Type /Font\n/Subtype /CIDFontType2\n/BaseFont /" + name
                                    + "\n/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                                      "\n/FontDescriptor "
                                    + QByteArray::number(descriptor) + ref + "\n/CIDToGIDMap " + glyphMap + "\n/W " + widths
                                    + "\n>>");
        objects.object(type0, "<<\n/Type /Font\n/Subtype /Type0\n/BaseFont /" + name
                                  + "\n/Encoding /Identity-H\n/DescendantFonts [" + QByteArray::number(cidFont) + ref
                                  + "]\n/ToUnicode " + QByteArray::number(unicodeMap) + ref + "\n>>");
        // /F<i> matches the index use() returned, which is the font's position in fonts_.
        resources += "/F" + QByteArray::number(qulonglong(i)) + ' ' + QByteArray::number(type0) + ref + '\n';
    }
    // The single writes are not checked one by one: a failed write fails every later one, so this
    // one check covers them all.
    if (objects.failed())
        return std::nullopt;
    return resources;
}

} // namespace reports
