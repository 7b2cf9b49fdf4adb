#pragma once
// The history section of the "Архив" tab: loggers of the archive ticked in a list, a date range,
// a channel and a bound. "Показать" draws the ticked loggers' readings over the range on one chart
// and lists the runs beyond the bound; "Открыть" holds one logger's range as a downloaded file is
// held (the data table, the export and the charts take it), "Отчёт" then makes its report.
//
// Everything is read on the window's thread: a month of a logger is a few tens of thousands of
// readings and shows at once; a range of years of many loggers takes as long as the archive needs
// to hand them over (a wait cursor meanwhile), the chart itself then draws only what is visible.
#include "core/archive/HistoryTypes.h"

#include <QWidget>
#include <functional>

class ArchiveConnection;
class ExcursionTableModel;
class HistoryChart;
class QComboBox;
class QCustomPlot;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class ChartMouse;
class QTimer;
class TMainForm;

class HistoryView : public QWidget
{
    Q_OBJECT
public:
    HistoryView(TMainForm& window, ArchiveConnection& connection, QWidget* parent = nullptr);
    ~HistoryView() override;

    // Holds a data file's bytes as "Открыть файл" does; true when they are held now.
    std::function<bool(const QByteArray&)> openDataFileBytes;
    // Makes the report of what is held, as the report settings' button does.
    std::function<void()> makeReport;

    HistoryChart& chart() { return *chart_; }
    ExcursionTableModel& excursions() { return *excursions_; }
    ChartMouse& mouse() { return *mouse_; }
    // Ticks the logger `serialNumber` in the list; false when the list has no such logger.
    bool tickLogger(std::uint32_t serialNumber, bool ticked = true);
    // The range the date fields give, both days whole.
    ClockRange range() const;

public slots:
    // The loggers of the archive into the list, ticks kept.
    void reloadLoggers();
    // "Показать" and Enter in the fields.
    void showHistory();
    // "Открыть": the chosen logger's range held as data; true when it is.
    bool openRange();
    // "Отчёт": the range held, then its report.
    void reportRange();
    void retranslate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<std::uint32_t> tickedLoggers() const;
    void showLine(const QString& text);
    void updateButtons();

    TMainForm& window_;
    ArchiveConnection& connection_;
    QLabel* loggersLabel_;
    QListWidget* loggers_;
    QLabel* fromLabel_;
    QDateEdit* from_;
    QLabel* toLabel_;
    QDateEdit* to_;
    QLabel* channelLabel_;
    QComboBox* channel_;
    QLabel* boundLabel_;
    QComboBox* side_;
    QLineEdit* bound_;
    QPushButton* show_;
    QLabel* line_;
    QCustomPlot* plot_;
    QLabel* cursor_;
    QTableView* table_;
    QLabel* rangeOfLabel_;
    QComboBox* rangeOf_;
    QPushButton* open_;
    QPushButton* report_;
    ExcursionTableModel* excursions_;
    HistoryChart* chart_;
    QTimer* throttle_;
    ChartMouse* mouse_;
    bool datesSet_ = false;
};
