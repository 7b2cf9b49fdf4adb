/*
 * Supplies the editors of the report settings grid. Time window cells get a calendar date-and-time
 * picker that reads and writes clock seconds under kTimeValueRole; the cell text is only for
 * display. Limit cells use the default line editor, but their text is committed only if it parses
 * as a limit number. Every other cell gets the default delegate's behaviour.
 */
#include "gui/reports/ReportCellDelegate.h"

#include "core/config/CellFormat.h"
#include "core/config/DateTimeText.h"
#include "core/reports/ReportLimits.h"
#include "core/reports/ReportSettings.h"
#include "core/text/ClockSeconds.h"
#include "core/text/Dictionary.h"
#include "core/text/MessageSeam.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTimeZone>
#include <algorithm>

namespace reports {

QString timeCellText(std::int64_t clockSeconds)
{
    // Clamps to the unsigned 32-bit clock range first: -5 shows as second 0, and 5000000000 shows
    // as 4294967295.
    return dateTimeText(static_cast<std::uint32_t>(std::clamp<std::int64_t>(clockSeconds, 0, 0xFFFFFFFF)));
}

ReportCellDelegate::ReportCellDelegate(const Dictionary& dict, MessageSeam& messages, QObject* parent)
    : QStyledItemDelegate(parent)
    , dict_(dict)
    , messages_(messages)
{}

bool ReportCellDelegate::isLimitCell(const QModelIndex& index)
{
    // Limit cells are kLimitSlots consecutive rows in the value column, starting at
    // kFirstLimitRow.
    return index.column() == kValueColumn && index.row() >= kFirstLimitRow && index.row() < kFirstLimitRow + kLimitSlots;
}

bool ReportCellDelegate::isTimeCell(const QModelIndex& index)
{
    return index.column() == kValueColumn && (index.row() == kTimeFromRow || index.row() == kTimeToRow);
}

QWidget* ReportCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    if (!isTimeCell(index))
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* editor = new QDateTimeEdit(parent);
    editor->setTimeSpec(Qt::UTC); // wall-clock fields, no zone applied
    editor->setDisplayFormat(cellformat::editorDateFormat() + QLatin1Char(' ') + cellformat::timeFormat());
    editor->setCalendarPopup(true);
    return editor;
}

void ReportCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* picker = qobject_cast<QDateTimeEdit*>(editor);
    if (!picker || !isTimeCell(index)) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    // The editor opens at the cell's value; only an empty or unreadable cell starts at now.
    const QVariant value = index.data(kTimeValueRole);
    // The stored seconds win. Failing that, the shown text is parsed; if that fails too, the
    // picker starts at the current clock time, clamped to the 32-bit range.
    const std::optional<std::int64_t> seconds =
        value.isValid() ? std::optional<std::int64_t>(value.toLongLong()) : parseWindowTime(index.data().toString());
    const std::int64_t shown = std::clamp<std::int64_t>(seconds.value_or(clockseconds::now()), 0, 0xFFFFFFFF);
    picker->setDateTime(clockseconds::toDateTime(static_cast<std::uint32_t>(shown)));
}

void ReportCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* picker = qobject_cast<QDateTimeEdit*>(editor); picker && isTimeCell(index)) {
        const std::uint32_t seconds = clockseconds::fromDateTime(picker->dateTime());
        // The seconds under the role and the text set next both come from the same picker value,
        // so they describe the same instant.
        model->setData(index, QVariant::fromValue<qint64>(seconds), kTimeValueRole);
        model->setData(index, timeCellText(seconds));
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && isLimitCell(index)) {
        // A refused limit returns without touching the model, so the cell keeps its previous text;
        // acceptLimit has already shown the error.
        if (!acceptLimit(line->text()))
            return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool ReportCellDelegate::acceptLimit(const QString& text) const
{
    // Parsed with the default QLocale, so the decimal separator follows the application's locale.
    if (parseLimitNumber(text, QLocale()))
        return true;
    messages_.error(dict_.error_report_convert);
    return false;
}

} // namespace reports
