#pragma once
// The look that the window definitions give their grids through dynamic properties:
// "fixedRows" and "fixedColumns" (header cells, default 0) and "columnWidths" ("30,180,180").
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace gridlook {

void apply(QTableWidget* grid);
// Applies the look to every grid below `root`.
void applyAll(QWidget* root);
// The item of a cell, created empty when the cell has none yet.
QTableWidgetItem* itemAt(QTableWidget& grid, int row, int column);

} // namespace gridlook
