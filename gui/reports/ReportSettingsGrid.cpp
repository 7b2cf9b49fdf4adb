/*
 * Builds and runs the report settings grid inside a caller's QTableWidget: fixed rows of labels,
 * editable value cells, check boxes and four buttons. ReportSettings moves in and out through
 * settings() and setSettings(), which walk row tables of member pointers; report.ini is reached
 * only through ReportSettingsStore. The two time cells keep their date and time as seconds under
 * kTimeValueRole beside the shown text, and that stored value wins over the text whenever it is
 * present. buildReportSettingsTable() must run before the cell accessors, since most of them
 * expect the items and button widgets it creates.
 */
#include "gui/reports/ReportSettingsGrid.h"

#include "core/config/CellFormat.h"
#include "core/reports/ReportLimits.h"
#include "core/reports/ReportSettingsStore.h"
#include "core/text/Dictionary.h"
#include "core/text/MessageSeam.h"
#include "gui/reports/ReportCellDelegate.h"

#include <QDir>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include "gui/app/GridLook.h"

#include <QTableWidget>

#include <algorithm>
#include <array>

namespace reports {

namespace {

// Rows painted light grey across the label and value columns.
constexpr int kGreyRows[] = {0, 5, 12, 15};
// Column widths, indexed by column number; fitLabelColumn may widen the label column past its
// entry but never narrows it below it.
constexpr int kWidths[] = {20, 145, 170};
constexpr int kHeadingRows[] = {0, 5};
// Button captions start at 11 px and may shrink to no less than 8 px; each caption must fit the
// button width less 6 px, which is 114 px for a 120 px button.
constexpr int kButtonFontPixels = 11;
constexpr int kSmallestButtonFontPixels = 8;
constexpr int kButtonTextMargin = 6;
// The style's padding on both sides of a cell's text, and a little air.
constexpr int kLabelTextMargin = 16;

// A value-column row paired with the ReportSettings string it holds, so one loop reads or writes
// every such row in either direction.
struct TextRow
{
    int row;
    QString ReportSettings::*text;
};

// Rows 1..4 in this order; headerTexts() returns its texts in the same order.
const TextRow kTextRows[] = {
    {1, &ReportSettings::docName},      {2, &ReportSettings::object},
    {3, &ReportSettings::organization}, {4, &ReportSettings::performer},
};

// The time window rows; their strings go through the time value role, not the plain text.
const TextRow kTimeRows[] = {
    {kTimeFromRow, &ReportSettings::timeFrom},
    {kTimeToRow, &ReportSettings::timeTo},
};

using gridlook::itemAt;

} // namespace

// Parented to the table, so the grid object is deleted with it; the delegate is parented to the
// table as well.
ReportSettingsGrid::ReportSettingsGrid(QTableWidget& table, const Dictionary& dict, MessageSeam& messages)
    : QObject(&table)
    , table_(table)
    , dict_(dict)
    , messages_(messages)
{
    auto* delegate = new ReportCellDelegate(dict_, messages_, &table_);
    table_.setItemDelegate(delegate);
    table_.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                           | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
}

// Labels come first, then the limit labels, then the buttons; fitLabelColumn must follow addButton
// because it skips cells that hold a widget.
void ReportSettingsGrid::buildReportSettingsTable()
{
    table_.clear();
    table_.setColumnCount(kColumns);
    table_.setRowCount(kRows);
    // The check box column is narrower than the style's smallest section.
    table_.horizontalHeader()->setMinimumSectionSize(0);
    for (int c = 0; c < kColumns; ++c)
        table_.setColumnWidth(c, kWidths[c]);
    table_.horizontalHeader()->setVisible(false);
    table_.verticalHeader()->setVisible(false);

    // One label per row, indexed by row; the empty entries are limit rows (filled in below), time
    // rows and the button row.
    const QString labels[kRows] = {
        dict_.rep_prepare, dict_.rep_doc_name, dict_.rep_object_control, dict_.rep_organization,
        dict_.rep_performer, dict_.rep_filter_high_low, {}, {}, {}, {}, {}, {}, dict_.time_filter, {}, {}, {}, {}};
    for (int row = 0; row < kRows; ++row) {
        for (int c = 0; c < kColumns; ++c) {
            auto* item = new QTableWidgetItem;
            // Labels and empty cells are not typed into; value cells are.
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Editable value cells: the document texts (rows 1..4), the six limit rows (6..11) and
            // the two time rows (13, 14); grey and heading rows stay read-only.
            const bool value = c == kValueColumn && ((row >= 1 && row <= 4) || (row >= 6 && row <= 11) || row == 13 || row == 14);
            if (value)
                flags |= Qt::ItemIsEditable;
            // Check boxes run from the first limit row through the time window's check row, all
            // starting unchecked.
            const bool check = c == kCheckColumn && row >= kFirstLimitRow && row <= kTimeCheckRow;
            if (check) {
                flags |= Qt::ItemIsUserCheckable;
                item->setCheckState(Qt::Unchecked);
            }
            item->setFlags(flags);
            table_.setItem(row, c, item);
        }
        table_.item(row, kLabelColumn)->setText(labels[row]);
    }
    for (int row : kGreyRows)
        for (int c = kLabelColumn; c <= kValueColumn; ++c)
            table_.item(row, c)->setBackground(QColor(Qt::lightGray));
    // A heading has no value: it runs on into the value column instead of being cut short.
    for (int row : kHeadingRows)
        table_.setSpan(row, kLabelColumn, 1, 2);
    // Before relabelForModel has ever run there is no model type, so the default limit labels are
    // used; after it has run, a rebuild keeps that model's labels.
    const auto rowLabels = modelType_ ? reports::limitRowLabels(*modelType_, dict_, pt_) : defaultLimitRowLabels(dict_);
    for (int slot = 0; slot < kLimitSlots; ++slot)
        table_.item(limitRow(slot), kLabelColumn)->setText(rowLabels[static_cast<std::size_t>(slot)]);

    addButton(kLabelColumn, kTimeFromRow, dict_._minimum);
    addButton(kLabelColumn, kTimeToRow, dict_._maximum);
    addButton(kLabelColumn, kButtonRow, dict_.rep_sv_settings);
    addButton(kValueColumn, kButtonRow, dict_.rep_create);
    fitLabelColumn();
    // These pass the stored data range, so the buttons act only after setDataRange; with no data,
    // setTimeCell receives nothing and leaves the cell unchanged.
    connect(button(kLabelColumn, kTimeFromRow), &QPushButton::clicked, this, [this] { setTimeCell(kTimeFromRow, first_); });
    connect(button(kLabelColumn, kTimeToRow), &QPushButton::clicked, this, [this] { setTimeCell(kTimeToRow, last_); });
    connect(button(kLabelColumn, kButtonRow), &QPushButton::clicked, this, &ReportSettingsGrid::saveRequested);
    connect(button(kValueColumn, kButtonRow), &QPushButton::clicked, this, &ReportSettingsGrid::reportRequested);
    // Runs last, because it needs all four buttons and their final captions.
    fitButtonCaptions();
}

// The captions must fit the fixed 120 × 18 buttons: one font for all of them, shrunk until the
// longest caption of the chosen language fits.
void ReportSettingsGrid::fitButtonCaptions()
{
    // Every button gets one shared font size, so all of them shrink if any single caption is too
    // long.
    const std::array<QPushButton*, 4> buttons = {button(kLabelColumn, kTimeFromRow), button(kLabelColumn, kTimeToRow),
                                                 button(kLabelColumn, kButtonRow), button(kValueColumn, kButtonRow)};
    QFont font = buttons.front()->font();
    font.setPixelSize(kButtonFontPixels);
    const auto fits = [&font](const QPushButton* b) {
        return QFontMetrics(font).horizontalAdvance(b->text()) <= kButtonWidth - kButtonTextMargin;
    };
    // Example: a caption 130 px wide at 11 px makes the loop try 10 px, then 9 px; it stops at 8
    // px even if the caption still does not fit.
    while (font.pixelSize() > kSmallestButtonFontPixels && !std::all_of(buttons.begin(), buttons.end(), fits))
        font.setPixelSize(font.pixelSize() - 1);
    for (QPushButton* b : buttons)
        b->setFont(font);
}

void ReportSettingsGrid::addButton(int column, int row, const QString& text)
{
    // A plain container with a zero-margin layout centres the fixed-size button in the cell
    // instead of stretching it over the whole cell.
    auto* cell = new QWidget;
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* button = new QPushButton(text, cell);
    // The name carries the column and row the button sits in.
    button->setObjectName(QStringLiteral("opttableButton_%1_%2").arg(column).arg(row));
    button->setFixedSize(kButtonWidth, kButtonHeight);
    // Removes the style's padding so the text can use the full 120 × 18 pixels that
    // fitButtonCaptions measures against.
    button->setStyleSheet(QStringLiteral("padding: 0px;"));
    layout->addWidget(button, 0, Qt::AlignCenter);
    table_.setCellWidget(row, column, cell);
}

// Null when the cell has no widget, or when its widget holds no button.
QPushButton* ReportSettingsGrid::button(int column, int row) const
{
    QWidget* cell = table_.cellWidget(row, column);
    return cell ? cell->findChild<QPushButton*>() : nullptr;
}

// Static, so it reads any table laid out like this grid; a missing item gives an empty string and
// keeps the count at four.
QStringList ReportSettingsGrid::headerTexts(const QTableWidget& table)
{
    QStringList texts;
    for (const TextRow& r : kTextRows) {
        const QTableWidgetItem* item = table.item(r.row, kValueColumn);
        texts << (item ? item->text() : QString());
    }
    return texts;
}

QString ReportSettingsGrid::cellText(int column, int row) const
{
    const QTableWidgetItem* item = table_.item(row, column);
    return item ? item->text() : QString();
}

// Time value cells go through setTimeCellText, which also drops their stored time value; otherwise
// timeCellValue would keep returning the old value under the new text.
void ReportSettingsGrid::setCellText(int column, int row, const QString& text)
{
    if (column == kValueColumn && (row == kTimeFromRow || row == kTimeToRow)) {
        setTimeCellText(row, text);
        return;
    }
    itemAt(table_, row, column)->setText(text);
}

// False when the cell has no item.
bool ReportSettingsGrid::isChecked(int row) const
{
    const QTableWidgetItem* item = table_.item(row, kCheckColumn);
    return item && item->checkState() == Qt::Checked;
}

void ReportSettingsGrid::setChecked(int row, bool checked)
{
    itemAt(table_, row, kCheckColumn)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

ReportSettings ReportSettingsGrid::settings() const
{
    ReportSettings s;
    for (const TextRow& r : kTextRows)
        s.*r.text = cellText(kValueColumn, r.row);
    // The time cells' values in report.ini's fixed form; a text that was never a time stays as
    // it is, for the report to refuse.
    for (const TextRow& r : kTimeRows) {
        // A stored or parsable time is rewritten in the fixed window form, independent of the
        // locale the cell displays.
        const std::optional<std::int64_t> value = timeCellValue(r.row);
        s.*r.text = value ? windowTimeText(*value) : cellText(kValueColumn, r.row);
    }
    for (int slot = 0; slot < kLimitSlots; ++slot)
        s.limits[static_cast<std::size_t>(slot)] = cellText(kValueColumn, limitRow(slot));
    // The checks occupy consecutive rows starting at the first limit row, one row per element of
    // s.checks.
    for (std::size_t n = 0; n < s.checks.size(); ++n)
        s.checks[n] = isChecked(kFirstLimitRow + static_cast<int>(n));
    return s;
}

void ReportSettingsGrid::setSettings(const ReportSettings& s)
{
    for (const TextRow& r : kTextRows)
        setCellText(kValueColumn, r.row, s.*r.text);
    for (const TextRow& r : kTimeRows) {
        // A text that parses becomes a stored value with locale-formatted display text; any other
        // text is shown as it is, with no stored value.
        if (const std::optional<std::int64_t> value = parseWindowTime(s.*r.text))
            setTimeCell(r.row, *value);
        else
            setTimeCellText(r.row, s.*r.text);
    }
    for (int slot = 0; slot < kLimitSlots; ++slot)
        setCellText(kValueColumn, limitRow(slot), s.limits[static_cast<std::size_t>(slot)]);
    for (std::size_t n = 0; n < s.checks.size(); ++n)
        setChecked(kFirstLimitRow + static_cast<int>(n), s.checks[n]);
}

// A missing file returns nothing and leaves every cell unchanged; a file that exists replaces the
// cells before its pressure symbol is returned.
std::optional<QString> ReportSettingsGrid::loadReportSettings(const QString& path)
{
    const ReportSettingsStore::Loaded loaded = ReportSettingsStore::load(path);
    if (!loaded.exists)
        return std::nullopt;
    setSettings(loaded.settings);
    return loaded.pressureSymbol;
}

bool ReportSettingsGrid::saveReportSettings(const QString& path)
{
    FileProblem problem;
    if (ReportSettingsStore::save(path, settings(), nullptr, &problem))
        return true;
    // The message is the dictionary text, the path in native separators, and the cause in
    // parentheses.
    messages_.error(dict_.report_ini_failed + QDir::toNativeSeparators(path) + QStringLiteral(" (")
                    + fileCauseText(problem, dict_) + QLatin1Char(')'));
    return false;
}

// The type and output are kept, so a later buildReportSettingsTable relabels the same way.
void ReportSettingsGrid::relabelForModel(std::uint8_t typeCode, const PtOutput& pt)
{
    modelType_ = typeCode;
    pt_ = pt;
    const auto rowLabels = reports::limitRowLabels(typeCode, dict_, pt);
    for (int slot = 0; slot < kLimitSlots; ++slot)
        setCellText(kLabelColumn, limitRow(slot), rowLabels[static_cast<std::size_t>(slot)]);
    fitLabelColumn();
}

// The label column widens until the longest label shows whole: cut short, the upper and lower
// rows of a model with long channel names read the same.
void ReportSettingsGrid::fitLabelColumn()
{
    // Example: a 200 px label widens the column to 216 px, while labels under the column's preset
    // width leave it at that width.
    const QFontMetrics fm(table_.font());
    int width = kWidths[kLabelColumn];
    for (int row = 0; row < kRows; ++row) {
        // Spanned headings and the cells that hold buttons are not measured.
        if (table_.columnSpan(row, kLabelColumn) > 1 || table_.cellWidget(row, kLabelColumn))
            continue;
        width = std::max(width, fm.horizontalAdvance(cellText(kLabelColumn, row)) + kLabelTextMargin);
    }
    table_.setColumnWidth(kLabelColumn, width);
}

// Reads the labels back from the cells, so the result reflects the most recent relabelling.
std::array<QString, kLimitSlots> ReportSettingsGrid::limitLabels() const
{
    std::array<QString, kLimitSlots> labels;
    for (int slot = 0; slot < kLimitSlots; ++slot)
        labels[static_cast<std::size_t>(slot)] = cellText(kLabelColumn, limitRow(slot));
    return labels;
}

void ReportSettingsGrid::setTimeCell(int row, std::optional<std::int64_t> clockSeconds)
{
    // No value leaves both the text and the stored value unchanged.
    if (!clockSeconds)
        return;
    QTableWidgetItem* item = itemAt(table_, row, kValueColumn);
    item->setData(kTimeValueRole, QVariant::fromValue<qint64>(*clockSeconds));
    item->setText(timeCellText(*clockSeconds));
}

void ReportSettingsGrid::setTimeCellText(int row, const QString& text)
{
    QTableWidgetItem* item = itemAt(table_, row, kValueColumn);
    item->setData(kTimeValueRole, QVariant());
    item->setText(text);
}

std::optional<std::int64_t> ReportSettingsGrid::timeCellValue(int row) const
{
    const QTableWidgetItem* item = table_.item(row, kValueColumn);
    if (!item)
        return std::nullopt;
    // A stored value takes precedence over the text; the text is parsed only when no value is
    // stored, and the result is nothing if it does not parse.
    const QVariant value = item->data(kTimeValueRole);
    if (value.isValid())
        return value.toLongLong();
    return parseWindowTime(item->text());
}

// Kept for the Minimum and Maximum buttons, and also written into the time cells immediately; a
// missing end leaves its cell unchanged.
void ReportSettingsGrid::setDataRange(std::optional<std::int64_t> first, std::optional<std::int64_t> last)
{
    first_ = first;
    last_ = last;
    setTimeCell(kTimeFromRow, first);
    setTimeCell(kTimeToRow, last);
}

void ReportSettingsGrid::applyLocks(AlarmKind alarm, bool anyLimitSet)
{
    // Locking removes the check flag from the check cell and the edit flag from the value cell;
    // unlocking adds them back.
    const auto lock = [this](int row, bool locked) {
        for (int c : {kCheckColumn, kValueColumn}) {
            QTableWidgetItem* item = itemAt(table_, row, c);
            const Qt::ItemFlag flag = c == kCheckColumn ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
            item->setFlags(locked ? item->flags() & ~flag : item->flags() | flag);
        }
    };
    // Limit rows are locked for any alarm kind other than None, whether or not any limit is set.
    const bool alarmLogger = alarm != AlarmKind::None;
    for (int row = kFirstLimitRow; row < kFirstLimitRow + kLimitSlots; ++row)
        lock(row, alarmLogger);
    // The time window locks only when the logger has alarms and at least one limit is set; its
    // check row loses only the check flag, and the time rows lose only the edit flag.
    for (int row = kTimeCheckRow; row <= kTimeToRow; ++row) {
        const bool locked = alarmLogger && anyLimitSet;
        if (row == kTimeCheckRow) {
            QTableWidgetItem* item = itemAt(table_, row, kCheckColumn);
            item->setFlags(locked ? item->flags() & ~Qt::ItemIsUserCheckable : item->flags() | Qt::ItemIsUserCheckable);
        } else {
            QTableWidgetItem* item = itemAt(table_, row, kValueColumn);
            item->setFlags(locked ? item->flags() & ~Qt::ItemIsEditable : item->flags() | Qt::ItemIsEditable);
        }
    }
}

} // namespace reports
