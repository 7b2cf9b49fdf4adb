#pragma once
// The fonts of the table pages as a PDF embeds them: each a composite font (CIDFontType2,
// Identity-H) whose character codes are the font's own glyph ids, with its TrueType program cut
// down to the glyphs used, their widths, and a map back to the characters so that copying the
// text and text extraction work. Fonts without TrueType outlines are not taken.
#include "report/TablePage.h"
#include "report/TrueTypeSubset.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace reports {

class PdfObjects;

class PdfFonts
{
public:
    struct Use
    {
        int index = -1; // the page content's resource /F<index>; -1 when it cannot be embedded
        const TrueTypeFont* program = nullptr;
        double scale = 0.0; // text units per font unit
        // Where a glyph moves the next one, in the text's own units.
        double advance(quint32 glyph) const { return program->advance(glyph) * scale; }
    };

    // The font of `text`, with its glyphs and characters noted for the end. Pages may be laid out
    // on several threads at once, but a font is taken in only on the thread that writes the fonts
    // (`mayAdd`): Qt keeps the font data of a thread's text layouts only while that thread runs.
    // Fonts are told apart by family, style and size, whichever thread's copy a text has.
    Use use(const GlyphText& text, bool mayAdd);

    // Writes every font, numbering its objects through `reserve`; the resource dictionary's
    // font entries, "/F0 12 0 R ...", or nothing when a font or a write failed.
    std::optional<QByteArray> write(PdfObjects& objects, const std::function<int()>& reserve) const;

private:
    struct Font
    {
        QRawFont raw;
        std::optional<TrueTypeFont> program;
        double scale = 0.0;
        std::vector<bool> glyphs;
        std::vector<bool> characters;
    };
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Font>> fonts_; // each stays where it is while pages are laid out
    std::vector<QRawFont> refused_;
};

} // namespace reports
