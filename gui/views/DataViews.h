#pragma once
// The data views of the main window: the data table with its filters ("Таблица"), the charts with
// their side panel ("График") and the per-model set-up. They rebuild from the held sessions when
// data arrive and clear when the data are discarded.
//
// The session list's check-box column chooses which sessions the table and the charts show; every
// session is checked again when new data arrive.
//
// The charts of data that arrive while another page is shown are built when the "График" page is
// first shown (or the online mode adds to them): half a million points cost the table page's
// user as much again as the table itself.
#include "gui/views/ChartPanel.h"

#include <QObject>
#include <memory>
#include <optional>
#include <vector>

class ChartMouse;
class ChartSidePanel;
class LiveChartAdapter;
struct LiveChartSink;
class DataTablePage;
class Dorvat;
class ModelViews;
class QCustomPlot;
class QPoint;
class SessionStore;
class TMainForm;

class DataViews : public QObject
{
    Q_OBJECT
public:
    DataViews(TMainForm& window, Dorvat& dorvat, SessionStore& store, QObject* parent = nullptr);
    ~DataViews() override;

    ChartPanel& charts() { return *charts_; }
    ChartSidePanel& sidePanel() { return *side_; }
    DataTablePage& table() { return *table_; }
    ModelViews& modelViews() { return *modelViews_; }
    ChartMouse& mouse() { return *mouse_; }
    // Where the online mode appends its live points.
    LiveChartSink& liveSink();

    // Smallest and largest value of channel 1 (0) or 2 (1) after the last chart build; nothing
    // before one, for a channel the model lacks, and for channel 2 of a "T" logger.
    std::optional<ChartPanel::Range> channelValueRange(int channel) const;

    // Which held sessions are shown (session number -> checked).
    std::vector<bool> shownSessionChoice() const;

public slots:
    // New sessions held: all of them checked and shown.
    void sessionsLoaded();
    // The table and the charts from the checked sessions.
    void rebuildViews();
    void clearViews();
    void setupModelViews();
    // After a language switch: every text the views show, in the new language.
    void retranslate();
    // "Автомасштаб".
    void autoScale();
    // The settings fill put an alarm logger's limits into the filters: lines and fit follow.
    void limitFiltersApplied();
    void refreshLimitLines();

signals:
    // The views show the sessions held (after rebuildViews; the charts of data that arrived on
    // another page are filled when their page comes up).
    void viewsRebuilt();

private:
    void wireControls();
    void buildCharts();
    bool chartsInSight() const;
    void buildOutdatedCharts();
    // The filters' time window: the span of the records shown.
    void showTimeWindow();
    void showPictureMenu(QCustomPlot* chart, const QPoint& globalPos);
    void checkAllSessions();

    TMainForm& window_;
    Dorvat& dorvat_;
    SessionStore& store_;
    std::unique_ptr<ChartPanel> charts_;
    std::unique_ptr<ChartSidePanel> side_;
    std::unique_ptr<DataTablePage> table_;
    std::unique_ptr<ModelViews> modelViews_;
    std::unique_ptr<ChartMouse> mouse_;
    std::unique_ptr<LiveChartAdapter> live_;
    bool rebuilding_ = false;
    bool chartsOutdated_ = false;
};
