/*
 * Shows a list of excursions, one per row, naming each channel and unit from a separate table of
 * labels keyed by serial number and given with the list. The display role gives formatted text;
 * the edit role gives the raw values, so callers can use the numbers apart from their formatting.
 * Both lists are replaced together in one model reset.
 */
#include "gui/archive/ExcursionTableModel.h"

#include "core/config/CellTime.h"
#include "core/reports/AlarmAnalysis.h"
#include "core/text/Dictionary.h"

#include <QLocale>
#include <QTimeZone>

ExcursionTableModel::ExcursionTableModel(const Dictionary& dict, QObject* parent)
    : QAbstractTableModel(parent), dict_(dict)
{
}

void ExcursionTableModel::setExcursions(const QList<Excursion>& excursions,
                                        const QHash<std::uint32_t, QList<measure::ChannelLabel>>& labels)
{
    beginResetModel();
    excursions_ = excursions;
    labels_ = labels;
    endResetModel();
}

void ExcursionTableModel::clear()
{
    setExcursions({}, {});
}

int ExcursionTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(excursions_.size());
}

int ExcursionTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// Reads the seconds as UTC, so the fields are the stored clock's own: 0 shows as 1970-01-01
// 00:00:00 whatever the local zone, in the locale's short date followed by its long time format.
QString ExcursionTableModel::timeText(std::int64_t clockSeconds)
{
    const QLocale locale;
    // The wall clock's fields, whatever the machine's zone.
    const QDateTime wall = QDateTime::fromSecsSinceEpoch(clockSeconds, QTimeZone::utc());
    return locale.toString(wall.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + locale.toString(wall.time(), CellTime::withoutZone(locale.timeFormat(QLocale::LongFormat)));
}

// Null when the logger has no labels or the channel lies outside them: channel 3 with two labels
// gives null.
const measure::ChannelLabel* ExcursionTableModel::label(const Excursion& e) const
{
    const auto it = labels_.constFind(e.serialNumber);
    if (it == labels_.constEnd() || e.channel < 0 || e.channel >= it->size())
        return nullptr;
    return &(*it)[e.channel];
}

QVariant ExcursionTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Excursion& e = excursions_[index.row()];
    if (role == Qt::TextAlignmentRole) {
        // Serial number, duration and extreme are right-aligned; all other columns are
        // left-aligned.
        const bool number = index.column() == Serial || index.column() == Duration || index.column() == Extreme;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role == Qt::EditRole) {
        switch (index.column()) {
        case Serial: return qulonglong(e.serialNumber);
        case Name: return e.loggerName;
        case Channel: return e.channel;
        case Start: return qlonglong(e.start);
        case End: return qlonglong(e.end);
        case Duration: return qlonglong(e.duration());
        case Extreme: return double(e.extreme);
        default: return {};
        }
    }
    if (role != Qt::DisplayRole)
        return {};
    const measure::ChannelLabel* named = label(e);
    switch (index.column()) {
    case Serial: return QString::number(e.serialNumber);
    case Name: return e.loggerName;
    // Without a label, channels are numbered from 1, so channel 0 shows as "1".
    case Channel: return named ? named->parameter.trimmed() : QString::number(e.channel + 1);
    case Start: return timeText(e.start);
    case End: return timeText(e.end);
    case Duration: return reports::durationText(e.duration());
    // The unit follows the number with no space: 8.5 with unit "°C" shows as "8.50°C", with the
    // decimal point the locale uses.
    case Extreme: return QLocale().toString(double(e.extreme), 'f', 2) + (named ? named->unit : QString());
    default: return {};
    }
}

QVariant ExcursionTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Other roles and orientations are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Serial: return dict_.archive_col_serial;
    case Name: return dict_.archive_col_name;
    case Channel: return dict_.history_col_channel;
    case Start: return dict_.history_col_start;
    case End: return dict_.history_col_end;
    case Duration: return dict_.history_col_duration;
    case Extreme: return dict_.history_col_extreme;
    default: return {};
    }
}
