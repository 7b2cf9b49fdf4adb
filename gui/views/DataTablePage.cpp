/*
 * Drives the data table tab: it feeds the held sessions into the model, runs the filter panel's
 * Apply and Cancel, and keeps the column widths fitted to the view. Every path that changes the
 * columns (showSessions, retranslate, applyFilter, cancelFilter) ends in setColumnWidths, and a
 * resize of the table's viewport does the same through the event filter. Apply reads the panel,
 * filters the model's current sessions and hands the kept index lists to the model after resetting
 * its sessions. Cancel resets the sessions with no kept lists.
 */
#include "gui/views/DataTablePage.h"

#include "core/text/MessageSeam.h"
#include "gui/app/TMainForm.h"
#include "gui/monitor/MainFormUi.h"
#include "gui/views/FilterControls.h"
#include "gui/views/NumberKeyFilter.h"
#include "gui/views/SessionProgress.h"

#include <QEvent>
#include <QLocale>
#include <algorithm>

DataTablePage::DataTablePage(TMainForm& window, QObject* parent)
    : QObject(parent), window_(window), model_(window.dictionary())
{
    Ui::TMainForm* ui = window_.ui();
    ui->dataTable->setModel(&model_);
    // Only the six bound edits get the number key filter; the check boxes and the date and time
    // pickers are left as they are.
    for (QLineEdit* edit : {ui->FilterYMax, ui->FilterYMin, ui->FilterYMax2, ui->FilterYMin2, ui->FilterYMax3, ui->FilterYMin3})
        NumberKeyFilter::install(edit);
    connect(ui->Button13, &QPushButton::clicked, this, [this] { applyFilter(); });
    connect(ui->Button14, &QPushButton::clicked, this, &DataTablePage::cancelFilter);
    // The viewport is watched, not the view, and eventFilter compares against the same viewport,
    // so only its resizes refit the columns.
    ui->dataTable->viewport()->installEventFilter(this);
}

void DataTablePage::showSessions(ShownSessions data, const QString& ptUnit)
{
    // Kept so that retranslate and both filter rebuilds name the pressure column with the same
    // unit.
    ptUnit_ = ptUnit;
    model_.setSessions(std::move(data), window_.pressureSymbol(), ptUnit_, DataTableModel::HeaderStyle::Built);
    setColumnWidths();
}

void DataTablePage::retranslate()
{
    model_.renameChannels(window_.pressureSymbol(), ptUnit_);
    setColumnWidths();
}

void DataTablePage::clear()
{
    model_.clear();
}

DataTablePage::ApplyResult DataTablePage::applyFilter()
{
    const ShownSessions& data = model_.sessions();
    // A checked bound that is not a number gives no filter, and an empty filter counts the same:
    // both return Nothing without touching the table.
    const std::optional<RecordFilter> filter = filtercontrols::read(*window_.ui(), data.channels());
    if (!filter || filter->empty())
        return ApplyResult::Nothing;
    // An inverted filter is refused with a message box, and the table stays as it was.
    if (filter->inverted()) {
        window_.messages().information(window_.dictionary().error_table_filter);
        return ApplyResult::Refused;
    }
    // Filtering runs over the model's current sessions with a progress gauge, which is reset to
    // empty straight after.
    RecordFilter::Kept kept = filter->apply(data, sessionProgress(window_, data, window_.dictionary().filtering_session));
    window_.showProgress(0, 100, 0, QString());
    // The filtered table names the pressure column its own way.
    model_.setSessions(ShownSessions(data), window_.pressureSymbol(), ptUnit_, DataTableModel::HeaderStyle::Filtered);
    // setKept comes after setSessions, which shows every record; in the other order the kept lists
    // would be replaced. The sessions are copied because `data` refers to the model's own
    // sessions.
    model_.setKept(std::move(kept));
    setColumnWidths();
    return ApplyResult::Filtered;
}

void DataTablePage::cancelFilter()
{
    // A copy of the model's own sessions is passed back in, since setSessions takes its argument
    // by value while the model still holds the source.
    model_.setSessions(ShownSessions(model_.sessions()), window_.pressureSymbol(), ptUnit_,
                       DataTableModel::HeaderStyle::Cancelled);
    setColumnWidths();
}

bool DataTablePage::eventFilter(QObject* watched, QEvent* event)
{
    // The event still goes on to the base filter, which does not stop it.
    if (event->type() == QEvent::Resize && watched == window_.ui()->dataTable->viewport())
        setColumnWidths();
    return QObject::eventFilter(watched, event);
}

void DataTablePage::setColumnWidths()
{
    QTableView* view = window_.ui()->dataTable;
    const int defaultWidth = view->horizontalHeader()->defaultSectionSize();
    const int columns = model_.columnCount();
    // The value columns share what a wide view has beyond the record number and time columns.
    int values = 0;
    int others = 0;
    // The first pass sums the fixed widths and counts the value columns. Example: a number column,
    // one time column and two value columns in a 700-pixel viewport with a default width of 100
    // give others = 100 + 150 = 250 and (700 − 250) / 2 = 225, which is clamped to 160.
    for (int column = 0; column < columns; ++column) {
        if (model_.isTimeColumn(column))
            others += DataTableModel::kTimeColumnWidth;
        else if (column == 0)
            others += defaultWidth;
        else
            ++values;
    }
    // A narrow viewport never shrinks a value column below the default width, so the columns
    // together may then be wider than the view.
    const int valueWidth =
        values == 0 ? defaultWidth : std::clamp((view->viewport()->width() - others) / values, defaultWidth, kMaxValueWidth);
    for (int column = 0; column < columns; ++column) {
        if (model_.isTimeColumn(column))
            view->setColumnWidth(column, DataTableModel::kTimeColumnWidth);
        else
            view->setColumnWidth(column, column == 0 ? defaultWidth : valueWidth);
    }
}
