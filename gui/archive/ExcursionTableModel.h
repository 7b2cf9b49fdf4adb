#pragma once
// The runs beyond a bound for the history view's list: serial number, name, channel, start, end,
// duration and the extreme value with its unit. The display role is the user's text; the edit
// role keeps the value behind it (clock seconds, seconds, the number).
#include "core/archive/HistoryTypes.h"
#include "core/measure/ChannelLabels.h"

#include <QAbstractTableModel>
#include <QHash>

class Dictionary;

class ExcursionTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Serial = 0, Name, Channel, Start, End, Duration, Extreme, ColumnCount };

    explicit ExcursionTableModel(const Dictionary& dict, QObject* parent = nullptr);

    // `labels`: each logger's channel names and units by serial number (empty: named by number).
    void setExcursions(const QList<Excursion>& excursions, const QHash<std::uint32_t, QList<measure::ChannelLabel>>& labels);
    void clear();
    const QList<Excursion>& excursions() const { return excursions_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Date and time of clock seconds, always both (a run may start at midnight).
    static QString timeText(std::int64_t clockSeconds);

private:
    const measure::ChannelLabel* label(const Excursion& e) const;

    const Dictionary& dict_;
    QList<Excursion> excursions_;
    QHash<std::uint32_t, QList<measure::ChannelLabel>> labels_;
};
