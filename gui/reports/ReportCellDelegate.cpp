#include "gui/reports/ReportCellDelegate.h"

#include "core/reports/ReportLimits.h"
#include "core/reports/ReportSettings.h"
#include "core/text/ClockSeconds.h"
#include "core/text/Dictionary.h"
#include "core/text/MessageSeam.h"
#include "gui/config/CellFormat.h"
#include "gui/monitor/DateTimeText.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTimeZone>

namespace reports {

ReportCellDelegate::ReportCellDelegate(const Dictionary& dict, MessageSeam& messages, QObject* parent)
    : QStyledItemDelegate(parent)
    , dict_(dict)
    , messages_(messages)
{}

bool ReportCellDelegate::isLimitCell(const QModelIndex& index)
{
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
    const auto seconds = parseWindowTime(index.data().toString());
    picker->setDateTime(clockseconds::toDateTime(static_cast<std::uint32_t>(seconds.value_or(clockseconds::now()))));
}

void ReportCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* picker = qobject_cast<QDateTimeEdit*>(editor); picker && isTimeCell(index)) {
        model->setData(index, dateTimeText(clockseconds::fromDateTime(picker->dateTime())));
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && isLimitCell(index)) {
        if (!acceptLimit(line->text()))
            return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool ReportCellDelegate::acceptLimit(const QString& text) const
{
    if (parseLimitNumber(text, QLocale()))
        return true;
    messages_.error(dict_.error_report_convert);
    return false;
}

} // namespace reports
