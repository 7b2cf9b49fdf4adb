#pragma once
// The settings and information grids use the window's font in every language. A caption column
// keeps its described width while its captions fit; a longer caption widens the column (and its
// grid) instead of shrinking the font, so both languages read the same. The value column takes
// what a wider window offers.
#include <QList>
#include <QStringList>

class QTableWidget;

namespace captionfit {

// Room a grid keeps beside its columns (frame and a vertical scroll bar).
constexpr int kGridExtraWidth = 20;
// The last column of both grids (it stretches to the grid's edge, so its own width is not read).
constexpr int kLastColumnWidth = 180;
constexpr int kLastColumnGrowth = 240;

// Gives `column` of every grid the width of the widest of its texts, and of `laterTexts` (captions
// a fill may put there later, so the width does not change from one logger to the next), but
// never less than its current width; each grid's narrowest width then follows its columns, and a
// wider window gives the last column up to kLastColumnGrowth more.
void fitColumn(const QList<QTableWidget*>& grids, int column, const QStringList& laterTexts = {});

} // namespace captionfit
