#include "gui/app/GridLook.h"

#include "gui/app/FixedCellDelegate.h"

#include <QHeaderView>
#include <QTableWidget>

namespace gridlook {

void apply(QTableWidget* grid)
{
    const int fixedRows = grid->property("fixedRows").toInt();
    const int fixedColumns = grid->property("fixedColumns").toInt();
    if (fixedRows > 0 || fixedColumns > 0)
        grid->setItemDelegate(new FixedCellDelegate(fixedRows, fixedColumns, grid));

    const QStringList widths = grid->property("columnWidths").toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int column = 0; column < widths.size() && column < grid->columnCount(); ++column) {
        bool ok = false;
        const int width = widths[column].trimmed().toInt(&ok);
        if (ok && width > 0)
            grid->setColumnWidth(column, width);
    }
}

void applyAll(QWidget* root)
{
    for (QTableWidget* grid : root->findChildren<QTableWidget*>())
        apply(grid);
}

QTableWidgetItem* itemAt(QTableWidget& grid, int row, int column)
{
    QTableWidgetItem* item = grid.item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid.setItem(row, column, item);
    }
    return item;
}

} // namespace gridlook
