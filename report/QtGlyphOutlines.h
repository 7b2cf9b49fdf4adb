#pragma once
// The glyphs of a font as Qt's PDF writer embeds them. Qt rebuilds each glyph's outline on its
// way into a PDF (its points come out a unit off here and there), so glyphs embedded straight
// from the font would look a shade different from the same text on pages Qt wrote. These are
// taken from a one-page PDF that Qt writes with the glyphs asked for.
#include <QByteArray>
#include <QRawFont>
#include <optional>
#include <vector>

namespace reports {

struct QtGlyphOutlines
{
    QByteArray font;              // the TrueType program Qt wrote
    std::vector<quint32> glyphs;  // in it, for each glyph asked for, in order
};

// Empty when Qt's PDF cannot be read back as expected.
std::optional<QtGlyphOutlines> qtGlyphOutlines(const QRawFont& font, const std::vector<quint32>& glyphs);

} // namespace reports
