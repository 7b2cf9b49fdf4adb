#include "gui/config/CaptionFit.h"

#include <QFontMetrics>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

namespace {

// Room the item view leaves around a cell's text.
int textMargin(const QTableWidget& grid)
{
    return 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1) + 4;
}

int widestText(const QTableWidget& grid, int column)
{
    int widest = 0;
    for (int row = 0; row < grid.rowCount(); ++row) {
        const QTableWidgetItem* item = grid.item(row, column);
        if (!item || item->text().isEmpty())
            continue;
        // An item's own font only sets what it changes (bold); the rest is the grid's.
        const QFont font = item->data(Qt::FontRole).isValid() ? item->font().resolve(grid.font()) : grid.font();
        widest = std::max(widest, QFontMetrics(font).horizontalAdvance(item->text()));
    }
    return widest;
}

} // namespace

namespace captionfit {

void fitColumn(const QList<QTableWidget*>& grids, int column, const QStringList& laterTexts)
{
    if (grids.isEmpty())
        return;
    int width = 0;
    for (const QTableWidget* grid : grids) {
        width = std::max(width, grid->columnWidth(column));
        width = std::max(width, widestText(*grid, column) + textMargin(*grid));
    }
    const QFontMetrics metrics(grids.front()->font());
    for (const QString& text : laterTexts)
        width = std::max(width, metrics.horizontalAdvance(text) + textMargin(*grids.front()));

    for (QTableWidget* grid : grids) {
        grid->setColumnWidth(column, width);
        int total = kGridExtraWidth + kLastColumnWidth;
        for (int c = 0; c + 1 < grid->columnCount(); ++c)
            total += grid->columnWidth(c);
        // A wider window widens the last column (the values), up to a width that still reads as
        // one row of caption and value.
        grid->setMinimumWidth(total);
        grid->setMaximumWidth(total + kLastColumnGrowth);
        QSizePolicy policy = grid->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Expanding);
        grid->setSizePolicy(policy);
    }
}

} // namespace captionfit
