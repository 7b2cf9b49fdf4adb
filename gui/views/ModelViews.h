#pragma once
// setupModelViews: adapts the views to the model held: which charts are shown and which channel
// sits on which chart and axis, the series colours, the axis and series titles, and the captions
// of the filter and axis-limit groups. Runs after every identification, after an opened file, on
// every chart build and whenever the "PT" output parameters change.
#include "gui/views/ChartPanel.h"

#include <QObject>
#include <cstdint>
#include <functional>

class ChartSidePanel;
class Dorvat;
class TMainForm;

namespace modelviews {

// Where channel `channel` (from 0) of a model is drawn.
ChartPanel::Place placeOf(std::uint8_t typeCode, bool alarm2Pt, int channel);
// How many charts the model uses: 1, 2 ("PT") or 3 ("RHTP").
int chartsUsed(std::uint8_t typeCode);

} // namespace modelviews

class ModelViews : public QObject
{
    Q_OBJECT
public:
    ModelViews(TMainForm& window, Dorvat& dorvat, ChartPanel& charts, ChartSidePanel& side, QObject* parent = nullptr);

    // Hooks of other pages; each does nothing until it is set.
    // The limit labels of report settings rows 6 to 11 for the model (run on every set-up).
    std::function<void()> updateReportLimitRows;
    // The user adjustment grid of "2Pt", "K" and "PT".
    std::function<void()> rebuildUserAdjustment;

public slots:
    void setupModelViews();

private:
    void arrangeCharts(int used);
    void setTitles(std::uint8_t typeCode);

    TMainForm& window_;
    Dorvat& dorvat_;
    ChartPanel& charts_;
    ChartSidePanel& side_;
};
