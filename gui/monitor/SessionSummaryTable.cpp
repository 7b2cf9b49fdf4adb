#include "gui/monitor/SessionSummaryTable.h"

#include "core/config/DateTimeText.h"
#include "core/measure/SessionSummary.h"
#include "core/text/Dictionary.h"

#include <QLocale>
#include <QTableWidget>

#include <algorithm>

namespace {

constexpr int kColumnWidth = 130;

} // namespace

void SessionSummaryTable::fillSessionSummary(Dorvat& dorvat, const SessionStore& store)
{
    const std::vector<measure::SessionSummaryRow> rows = measure::summarizeSessions(dorvat, store);
    clear();
    grid_.setRowCount(HeaderRows + static_cast<int>(store.size()));
    setText(0, Number, QStringLiteral("№"));
    setText(0, Begin, dict_.begin_write);
    setText(0, End, dict_.end_write);
    setText(0, Values, dict_.vals_count);

    // Counts as the original grid wrote them: no group separators.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    for (const measure::SessionSummaryRow& r : rows) {
        const int row = HeaderRows + static_cast<int>(r.number);
        setText(row, Number, locale.toString(qulonglong(r.number)));
        setText(row, Begin, dateTimeText(r.startTime));
        setText(row, End, r.active ? dict_._active : dateTimeText(r.endTime));
        if (r.active)
            activeRows_ << row;
        setText(row, Values, locale.toString(qulonglong(r.records)));
        auto* check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        check->setCheckState(Qt::Unchecked);
        grid_.setItem(row, Check, check);
    }
    fitColumns();
}

void SessionSummaryTable::fitColumns()
{
    // 130 pixels hold a date and time in the classic small font; a wider platform font would cut
    // the seconds off, so the two time columns grow to their text and the count column gives
    // back what its text does not need.
    for (const int column : {Begin, End}) {
        grid_.resizeColumnToContents(column);
        grid_.setColumnWidth(column, std::max(kColumnWidth, grid_.columnWidth(column)));
    }
    grid_.resizeColumnToContents(Values);
    grid_.setColumnWidth(Values, std::min(kColumnWidth, grid_.columnWidth(Values)));
}

void SessionSummaryTable::retranslate()
{
    // The header row is the window's (TMainForm::fillFixedHeaders).
    for (const int row : activeRows_)
        setText(row, End, dict_._active);
    fitColumns();
}

void SessionSummaryTable::clear()
{
    grid_.setRowCount(HeaderRows);
    activeRows_.clear();
}

void SessionSummaryTable::setText(int row, int column, const QString& text)
{
    QTableWidgetItem* item = grid_.item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid_.setItem(row, column, item);
    }
    item->setText(text);
}
