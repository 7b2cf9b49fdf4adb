#pragma once
// The "Таблица" grid over the held raw session bytes: column 0 numbers the rows, then per shown
// session a time column and one column per channel. Cells are converted when the view asks for
// them; nothing is formatted ahead, so a full memory (524 288 records) costs no more than a screen.
// A filter is a list of kept record indexes per session; kept records start at row 0.
#include "gui/views/RecordFilter.h"
#include "gui/views/ShownSessions.h"

#include <QAbstractTableModel>
#include <QLocale>
#include <QStringList>
#include <optional>

class Dictionary;

class DataTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // How the "PT" pressure header reads: the build, a filtered table and a cancelled filter each
    // wrote it their own way.
    enum class HeaderStyle { Built, Filtered, Cancelled };

    static constexpr int kTimeColumnWidth = 150;

    explicit DataTableModel(const Dictionary& dict, QObject* parent = nullptr);

    // Shows every record of `data`.
    void setSessions(ShownSessions data, const QString& pressureSymbol, const QString& ptUnit,
                     HeaderStyle style = HeaderStyle::Built);
    // The channel headers again in the dictionary's current language, the rows as they are.
    void renameChannels(const QString& pressureSymbol, const QString& ptUnit);
    // Shows only `kept` (one list per shown session); the number header stays empty.
    void setKept(RecordFilter::Kept kept);
    void clear();

    const ShownSessions& sessions() const { return data_; }
    bool filtered() const { return kept_.has_value(); }
    bool isTimeColumn(int column) const;
    // The channel headers of one session for the model held.
    QStringList channelHeaders() const { return channelHeaders_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The date-time text of clock seconds (time alone below a day, date alone at midnight).
    static QString timeText(std::int64_t clockSeconds);

private:
    // Record index shown in `row` of shown session `s`, or nothing below its last record.
    std::optional<std::size_t> recordAt(std::size_t s, int row) const;
    QStringList headersFor(const QString& pressureSymbol, const QString& ptUnit, HeaderStyle style) const;

    const Dictionary& dict_;
    ShownSessions data_;
    QStringList channelHeaders_;
    HeaderStyle style_ = HeaderStyle::Built;
    std::optional<RecordFilter::Kept> kept_;
    int rows_ = 0;
    QLocale numbers_;
};
