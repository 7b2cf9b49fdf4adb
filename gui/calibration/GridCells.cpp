/*
 * Thin helpers that put three kinds of content into QTableWidget cells and read them back:
 * read-only labels, editable values, and buttons whose caption and size live in
 * ButtonCellDelegate's roles and which that delegate paints. The label and value setters clear the
 * button role, and the button setter clears the text, so a reused cell holds one kind at a time.
 */
#include "gui/calibration/GridCells.h"

#include "gui/app/GridLook.h"
#include "gui/config/ButtonCellDelegate.h"

#include <QTableWidget>

namespace gridcells {

using gridlook::itemAt;

void setColumns(QTableWidget& grid, const QList<int>& columnWidths)
{
    grid.setColumnCount(static_cast<int>(columnWidths.size()));
    for (int c = 0; c < columnWidths.size(); ++c)
        grid.setColumnWidth(c, columnWidths[c]);
}

void reset(QTableWidget& grid, int rows, const QList<int>& columnWidths)
{
    // clearContents drops the items but keeps the row and column counts, so setRowCount and
    // setColumns then give the grid its new shape.
    grid.clearContents();
    grid.setRowCount(rows);
    setColumns(grid, columnWidths);
}

void setLabel(QTableWidget& grid, int row, int column, const QString& text)
{
    QTableWidgetItem* item = itemAt(grid, row, column);
    item->setData(ButtonCellDelegate::ButtonTextRole, QVariant());
    item->setText(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

void setValue(QTableWidget& grid, int row, int column, const QString& text)
{
    QTableWidgetItem* item = itemAt(grid, row, column);
    item->setData(ButtonCellDelegate::ButtonTextRole, QVariant());
    item->setText(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
}

void setButton(QTableWidget& grid, int row, int column, const QString& caption, QSize size)
{
    QTableWidgetItem* item = itemAt(grid, row, column);
    item->setText(QString());
    item->setData(ButtonCellDelegate::ButtonTextRole, caption);
    item->setData(ButtonCellDelegate::ButtonSizeRole, size);
    item->setFlags(Qt::ItemIsEnabled);
}

void clearCell(QTableWidget& grid, int row, int column)
{
    // takeItem detaches the item and hands it to the caller, so deleting it leaves the cell empty;
    // text and buttonCaption then return an empty string for it.
    delete grid.takeItem(row, column);
}

QString text(const QTableWidget& grid, int row, int column)
{
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text() : QString();
}

QString buttonCaption(const QTableWidget& grid, int row, int column)
{
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->data(ButtonCellDelegate::ButtonTextRole).toString() : QString();
}

} // namespace gridcells
