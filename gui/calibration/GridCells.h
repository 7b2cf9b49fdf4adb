#pragma once
// Cell helpers of the calibration grids: labels, editable values and cell buttons drawn by
// ButtonCellDelegate. Cell (column c, row r) is QTableWidget::item(r, c).
#include <QList>
#include <QSize>
#include <QString>

class QTableWidget;

namespace gridcells {

// Empties every cell and sets the grid's size and column widths.
void reset(QTableWidget& grid, int rows, const QList<int>& columnWidths);
// Only the column count and widths; the cells of the remaining columns stay.
void setColumns(QTableWidget& grid, const QList<int>& columnWidths);

void setLabel(QTableWidget& grid, int row, int column, const QString& text);
void setValue(QTableWidget& grid, int row, int column, const QString& text);
void setButton(QTableWidget& grid, int row, int column, const QString& caption, QSize size);
void clearCell(QTableWidget& grid, int row, int column);

QString text(const QTableWidget& grid, int row, int column);
// The caption of the cell's button, empty when it holds none.
QString buttonCaption(const QTableWidget& grid, int row, int column);

} // namespace gridcells
