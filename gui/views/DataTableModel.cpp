/*
 * Table model over the shown sessions: column 0 numbers the rows, then each session takes a block
 * of one time column and one column per channel, side by side. A row is a record index, or after
 * setKept a position in each session's kept list; the row count is the longest session or list,
 * and shorter sessions show empty cells below their end. Values come from ShownSessions::convert
 * with two decimals in the current locale, and the channel headers depend on the model code and
 * the header style.
 */
#include "gui/views/DataTableModel.h"

#include "core/device/ModelCode.h"
#include "core/measure/SessionTiming.h"
#include "core/text/Dictionary.h"
#include "core/config/DateTimeText.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

DataTableModel::DataTableModel(const Dictionary& dict, QObject* parent)
    : QAbstractTableModel(parent), dict_(dict)
{
}

void DataTableModel::setSessions(ShownSessions data, const QString& pressureSymbol, const QString& ptUnit,
                                 HeaderStyle style)
{
    beginResetModel();
    data_ = std::move(data);
    style_ = style;
    channelHeaders_ = headersFor(pressureSymbol, ptUnit, style);
    kept_.reset();
    // The longest session sets the row count, capped at the largest int.
    rows_ = static_cast<int>(std::min<std::size_t>(data_.largestRecordCount(), std::numeric_limits<int>::max()));
    // "0.00" as the original grid wrote it: the locale's separator, no grouping.
    numbers_ = QLocale();
    numbers_.setNumberOptions(QLocale::OmitGroupSeparator);
    endResetModel();
}

void DataTableModel::renameChannels(const QString& pressureSymbol, const QString& ptUnit)
{
    channelHeaders_ = headersFor(pressureSymbol, ptUnit, style_);
    // Skipped without columns, where the last section would be −1.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void DataTableModel::setKept(RecordFilter::Kept kept)
{
    beginResetModel();
    // One kept list per session, padded with empty lists or cut, so recordAt can index by session
    // directly.
    kept.resize(data_.sessions.size());
    std::size_t largest = 0;
    for (const auto& list : kept)
        largest = std::max(largest, list.size());
    rows_ = static_cast<int>(std::min<std::size_t>(largest, std::numeric_limits<int>::max()));
    kept_ = std::move(kept);
    endResetModel();
}

void DataTableModel::clear()
{
    beginResetModel();
    data_ = ShownSessions{};
    channelHeaders_.clear();
    kept_.reset();
    rows_ = 0;
    endResetModel();
}

QStringList DataTableModel::headersFor(const QString& pressureSymbol, const QString& ptUnit, HeaderStyle style) const
{
    const QString degrees = QStringLiteral(",°C");
    // An unknown model gives no headers, which headerData turns into blank channel and time
    // headers.
    switch (data_.ctx.typeCode) {
    case model::kT:
        return {QStringLiteral("T,°C")};
    case model::kRHT:
        return {QStringLiteral("T,°C"), QStringLiteral("RH,%")};
    case model::k2Pt:
        return {QStringLiteral("T.1,°C"), QStringLiteral("T.2,°C")};
    case model::kK:
        return {dict_.t_hot + degrees, dict_.t_cold + degrees};
    case model::kPT:
        // The three styles differ only in the pressure header.
        switch (style) {
        case HeaderStyle::Built:
            return {QStringLiteral("T,°C"), pressureSymbol + QLatin1Char(',') + ptUnit};
        case HeaderStyle::Filtered:
            return {QStringLiteral("T,°C"), QStringLiteral("P,") + ptUnit};
        case HeaderStyle::Cancelled:
            return {QStringLiteral("T,°C"), QStringLiteral("P") + ptUnit};
        }
        // Reached only for a style value outside the three listed.
        return {};
    case model::kRHTP:
        return {QStringLiteral("T,°C"), QStringLiteral("RH,%"), QStringLiteral("P,") + dict_.p_units};
    default:
        return {};
    }
}

bool DataTableModel::isTimeColumn(int column) const
{
    const int block = static_cast<int>(data_.channels()) + 1;
    // E.g. two channels give blocks of 3, so columns 1, 4, 7 … are time columns; block > 1 rules
    // out sessions without channels.
    return column > 0 && block > 1 && (column - 1) % block == 0;
}

int DataTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int DataTableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || data_.sessions.empty())
        return 0;
    // E.g. two sessions of two channels: 2 × 3 + 1 = 7 columns.
    return static_cast<int>(data_.sessions.size() * (data_.channels() + 1) + 1);
}

std::optional<std::size_t> DataTableModel::recordAt(std::size_t s, int row) const
{
    // With a kept list the row is a position in it; rows past its end are empty.
    if (kept_) {
        const auto& list = (*kept_)[s];
        if (std::size_t(row) < list.size())
            return list[std::size_t(row)];
        return std::nullopt;
    }
    if (std::size_t(row) < data_.recordCount(s))
        return std::size_t(row);
    return std::nullopt;
}

QVariant DataTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_)
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == 0 ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    // The row number is the 0-based row index, not a record number.
    if (index.column() == 0)
        return numbers_.toString(index.row());
    const std::size_t block = data_.channels() + 1;
    // E.g. column 5 with blocks of 3: session 4 / 3 = 1, offset 4 % 3 = 1, the first channel of
    // the second session.
    const std::size_t s = std::size_t(index.column() - 1) / block;
    const std::size_t within = std::size_t(index.column() - 1) % block;
    if (s >= data_.sessions.size())
        return {};
    const std::optional<std::size_t> record = recordAt(s, index.row());
    if (!record)
        return {};
    if (within == 0)
        return timeText(data_.recordTime(s, *record));
    // convert writes every channel of the record; offset − 1 picks the column's channel.
    std::array<float, measure::kMaxChannels> values{};
    data_.convert(s, *record, values.data());
    const float value = values[within - 1];
    // A NaN value shows as an empty cell.
    if (std::isnan(value))
        return {};
    return numbers_.toString(value, 'f', 2);
}

QVariant DataTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The row-number header is blank while a kept list is shown.
    if (section == 0)
        return kept_ ? QString() : dict_.number;
    const std::size_t block = data_.channels() + 1;
    const std::size_t s = std::size_t(section - 1) / block;
    const std::size_t within = std::size_t(section - 1) % block;
    if (s >= data_.sessions.size())
        return {};
    if (channelHeaders_.isEmpty())
        return QString(); // a model without known channels: no headers at all
    if (within == 0)
        return QStringLiteral("%1 %2. %3").arg(dict_.session).arg(data_.sessions[s].number).arg(dict_._time);
    return within - 1 < std::size_t(channelHeaders_.size()) ? channelHeaders_[qsizetype(within - 1)] : QString();
}

QString DataTableModel::timeText(std::int64_t clockSeconds)
{
    // Times that fit in an unsigned 32-bit count use the app's date-time text; others fall back to
    // the locale's short format.
    if (clockSeconds >= 0 && clockSeconds <= std::numeric_limits<std::uint32_t>::max())
        return dateTimeText(static_cast<std::uint32_t>(clockSeconds));
    return QLocale().toString(measure::clockDateTime(clockSeconds), QLocale::ShortFormat);
}
