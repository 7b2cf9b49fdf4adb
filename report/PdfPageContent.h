#pragma once
// A table page as PDF page content, drawn exactly where Qt's PDF writer draws the same page: the
// same page transform, and each glyph where Qt's numbers (nine digits, cut, not rounded) put it.
// Unlike Qt's writer, glyphs that follow one another by their own advance share one text
// operation, which makes the content several times smaller.
#include "report/TablePage.h"

#include <QByteArray>

namespace reports {

class PdfFonts;

// The page's place on paper: its height in points, points per device dot and dots per page unit.
struct PdfPageFrame
{
    double heightPoints = 0.0;
    double pointsPerDot = 0.0;
    double dotsPerUnit = 0.0;
};

// Appends `v` as Qt's PDF writer writes a number (nine significant digits, cut), and a space.
void appendQtNumber(QByteArray& out, double v);

// The page's content; its fonts are noted in `fonts` (resource /F<index>), and taken in there when
// `addFonts` (see PdfFonts::use); glyphs of other fonts are filled as outlines.
void appendPageContent(QByteArray& out, const TablePage& page, const PdfPageFrame& frame, PdfFonts& fonts,
                       bool addFonts);

} // namespace reports
