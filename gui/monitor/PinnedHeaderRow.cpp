/*
 * Hides row 0 of a grid and mirrors its cell texts into the horizontal header, copying them again
 * whenever a model change reaches row 0.
 */
#include "gui/monitor/PinnedHeaderRow.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {

// A missing cell gives an empty caption and a missing header item is created. A caption is
// rewritten only when its text differs.
void copyHeaderTexts(QTableWidget& grid)
{
    for (int column = 0; column < grid.columnCount(); ++column) {
        const QTableWidgetItem* cell = grid.item(0, column);
        const QString text = cell ? cell->text() : QString();
        QTableWidgetItem* caption = grid.horizontalHeaderItem(column);
        if (!caption) {
            caption = new QTableWidgetItem;
            grid.setHorizontalHeaderItem(column, caption);
        }
        if (caption->text() != text)
            caption->setText(text);
    }
}

} // namespace

void pinHeaderRow(QTableWidget& grid)
{
    // Row 0 must exist before it can be hidden and read.
    if (grid.rowCount() < 1)
        grid.setRowCount(1);
    grid.setRowHidden(0, true);
    QHeaderView* header = grid.horizontalHeader();
    header->setVisible(true);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The header takes a normal row's height, so the pinned captions look like the row they
    // replace.
    header->setFixedHeight(grid.verticalHeader()->defaultSectionSize());
    copyHeaderTexts(grid);
    QObject::connect(grid.model(), &QAbstractItemModel::dataChanged, &grid,
                     [&grid](const QModelIndex& topLeft) {
                         // topLeft is the top of the changed range, so any change that covers row
                         // 0 starts at row 0.
                         if (topLeft.row() == 0)
                             copyHeaderTexts(grid);
                     });
}
