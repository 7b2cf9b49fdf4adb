#pragma once
// A TrueType font as a PDF embeds it: cut down to the glyphs shown, each keeping its own glyph id
// (so a page's text names the font's glyphs directly), with the parts of composite glyphs kept too.
// Only fonts with TrueType outlines (a "glyf" table) are taken.
#include <QByteArray>
#include <QRawFont>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace reports {

class TrueTypeFont
{
public:
    // Empty when the font has no TrueType outlines or its tables do not hold together.
    static std::optional<TrueTypeFont> fromTables(const QRawFont& font);
    // The same from the tables themselves, looked up by their four-letter tag.
    static std::optional<TrueTypeFont> fromTables(const std::function<QByteArray(const char* tag)>& table);

    int unitsPerEm() const { return unitsPerEm_; }
    int glyphCount() const { return glyphCount_; }
    // Advance width in font units; 0 outside the font.
    int advance(quint32 glyph) const;
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    // xMin, yMin, xMax, yMax in font units.
    const std::array<int, 4>& box() const { return box_; }

    // The font file with only the glyphs marked in `used` (and their parts) keeping outlines.
    QByteArray subset(const std::vector<bool>& used) const;

private:
    TrueTypeFont() = default;
    QByteArray glyph(quint32 id) const;
    void addParts(quint32 id, std::vector<bool>& keep, int depth) const;

    QByteArray head_, hhea_, maxp_, hmtx_, glyf_, cvt_, fpgm_, prep_;
    std::vector<quint32> loca_; // glyphCount_ + 1 offsets into glyf_
    int unitsPerEm_ = 0;
    int glyphCount_ = 0;
    int metrics_ = 0; // advances listed in hmtx; later glyphs take the last one
    int ascent_ = 0;
    int descent_ = 0;
    std::array<int, 4> box_{};
};

} // namespace reports
