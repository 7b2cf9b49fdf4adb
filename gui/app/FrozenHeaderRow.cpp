#include "gui/app/FrozenHeaderRow.h"

#include <QHeaderView>
#include <QTableWidget>

namespace frozenheader {

namespace {

void syncHeader(QTableWidget& grid)
{
    if (grid.rowCount() == 0)
        return;
    for (int column = 0; column < grid.columnCount(); ++column) {
        const QTableWidgetItem* title = grid.item(0, column);
        const QString text = title ? title->text() : QString();
        QTableWidgetItem* header = grid.horizontalHeaderItem(column);
        if (!header)
            grid.setHorizontalHeaderItem(column, new QTableWidgetItem(text));
        else if (header->text() != text)
            header->setText(text);
    }
    if (!grid.isRowHidden(0))
        grid.setRowHidden(0, true);
}

} // namespace

void freezeHeaderRow(QTableWidget& grid)
{
    QHeaderView* header = grid.horizontalHeader();
    header->setVisible(true);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setFixedHeight(grid.verticalHeader()->defaultSectionSize() + 2);
    QAbstractItemModel* model = grid.model();
    // The grid's own model lives as its child and still signals while the grid is being torn
    // down; by then the grid is no table any more, which the cast sees.
    const auto sync = [model] {
        if (auto* table = qobject_cast<QTableWidget*>(model->parent()))
            syncHeader(*table);
    };
    QObject::connect(model, &QAbstractItemModel::dataChanged, &grid, sync);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &grid, sync);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, &grid, sync);
    QObject::connect(model, &QAbstractItemModel::modelReset, &grid, sync);
    QObject::connect(model, &QAbstractItemModel::columnsInserted, &grid, sync);
    syncHeader(grid);
}

} // namespace frozenheader
