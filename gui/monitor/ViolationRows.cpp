/*
 * Writes the crossed-limit rows of the information table. The logger's alarm variant decides which
 * flag bits count and what their captions are. The flags byte from the matching configuration
 * block decides which rows show a caption and "YES".
 */
#include "gui/monitor/ViolationRows.h"

#include "core/device/Dorvat.h"
#include "core/text/Dictionary.h"

#include <QList>
#include <QTableWidget>

void setInfoCell(QTableWidget& table, int row, int column, const QString& text)
{
    // A row past the table's end is skipped, not added.
    if (row >= table.rowCount())
        return;
    QTableWidgetItem* item = table.item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        // New cells are enabled and selectable but not editable.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table.setItem(row, column, item);
    }
    item->setText(text);
}

void showViolationRows(const Dorvat& dorvat, const Dictionary& d, QTableWidget& infoTable)
{
    struct Mark
    {
        int bit;
        QString caption;
    };
    QList<Mark> marks;
    if (dorvat.alarmVariantT) {
        marks = {{3, d.ViolaOfHigh}, {2, d.ViolaOfLow}};
    } else if (dorvat.alarmVariant2Pt) {
        marks = {{3, d.ViolaOfHigh + QStringLiteral(" 1")}, {2, d.ViolaOfLow + QStringLiteral(" 1")},
                 {5, d.ViolaOfHigh + QStringLiteral(" 2")}, {4, d.ViolaOfLow + QStringLiteral(" 2")}};
    } else if (dorvat.alarmVariantRHT) {
        // The logger's own captions: a Latin T for the high mark, a Cyrillic one for the low.
        marks = {{3, d.ViolaOfHigh + QStringLiteral(" T")}, {2, d.ViolaOfLow + QStringLiteral(" Т")},
                 {5, d.ViolaOfHigh + QStringLiteral(" RH")}, {4, d.ViolaOfLow + QStringLiteral(" RH")}};
    }
    // RHT loggers keep their flags in the RHT configuration block; every other variant reads the T
    // block.
    const std::uint8_t flags = dorvat.alarmVariantRHT ? field::get(dorvat.configRHT, cfg::c::alarmFlags)
                                                      : field::get(dorvat.configT, cfg::b::alarmFlags);
    for (int i = 0; i < 4; ++i) {
        const int row = kFirstViolationRow + i;
        // `>>` binds tighter than `&`, so this tests bit `marks[i].bit`. For example, flags 0x08
        // with the T variant fills row 6 only. Rows past the number of marks are cleared: rows 8
        // and 9 for T, and all four rows when there is no variant.
        const bool set = i < marks.size() && (flags >> marks[i].bit & 1);
        setInfoCell(infoTable, row, 1, set ? marks[i].caption : QString());
        setInfoCell(infoTable, row, 2, set ? d.YES : QString());
    }
}
