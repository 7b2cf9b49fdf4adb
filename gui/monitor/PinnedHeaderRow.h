#pragma once
// A grid whose row 0 is its header row (captions written as cells) keeps that row in sight: the
// row itself is hidden and the grid's own header shows its texts, so it stays at the top while
// the rows below scroll. Row indexes are unchanged; row 0 stays the one place the texts are set.
class QTableWidget;

void pinHeaderRow(QTableWidget& grid);
