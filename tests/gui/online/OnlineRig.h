#pragma once
// The window rig with a recording logger connected and a chart sink that keeps every call, so a
// test sees what the charts were asked to draw.
#include "gui/monitor/LiveChartSink.h"
#include "gui/monitor/OnlineMode.h"
#include "tests/gui/monitor/WindowRig.h"

#include <QTableWidget>
#include <vector>

struct ChartCall
{
    char kind; // 'g' gap, 'p' point, 's' after a sample
    int channel;
    double x;
    bool operator==(const ChartCall&) const = default;
};

class RecordingSink : public LiveChartSink
{
public:
    QColor seriesColor(int channel) const override { return QColor(10 + channel, 20, 30); }
    bool hasDownloadedCurve() const override { return curveShown; }
    void appendGap(int channel, double x) override { calls.push_back({'g', channel, x}); }
    void appendPoint(int channel, double x, double value) override
    {
        calls.push_back({'p', channel, x});
        values.push_back(value);
    }
    void afterSample(bool autoScale) override
    {
        calls.push_back({'s', -1, 0});
        autoScales.push_back(autoScale);
    }

    bool curveShown = false;
    std::vector<ChartCall> calls;
    std::vector<double> values;
    std::vector<bool> autoScales;
};

class OnlineRig : public WindowRig
{
public:
    // The logger starts recording (lastStart = its clock), is connected and the mode is on.
    explicit OnlineRig(const VirtualLoggerSetup& setup = {}, bool curveShown = false) : WindowRig(setup)
    {
        sink.curveShown = curveShown;
        controller.online().setChartSink(&sink);
        logger->setState(Dorvat::StateOn);
        tick();
        action("m_online")->trigger();
    }

    QTableWidget* table() const { return window.findChild<QTableWidget*>(QStringLiteral("onlineTable")); }
    QString cell(int row, int column) const
    {
        QTableWidgetItem* item = table()->item(row, column);
        return item ? item->text() : QString();
    }
    QString info(int row, int column) const
    {
        QTableWidgetItem* item = window.findChild<QTableWidget*>(QStringLiteral("infoTable"))->item(row, column);
        return item ? item->text() : QString();
    }
    QLabel* label(int channel) const
    {
        return window.findChild<QLabel*>(QStringLiteral("labch%1").arg(channel));
    }
    // One second of the logger's clock, then one tick.
    void second()
    {
        logger->advance(1);
        tick();
    }

    RecordingSink sink;
};
