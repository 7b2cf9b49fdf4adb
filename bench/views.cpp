// The data views with a full logger memory held, in the main window shown offscreen at 1280 x 900
// (the first open of the file is timed in first_open.cpp):
// - a wheel notch and a cursor move on Chart1, each followed by a repaint of the whole window, as
//   a user's move is;
// - a value filter that keeps about two thirds of 524 288 records, with the table page showing
//   the kept rows after each run;
// - the jump to the table's last row and back, repainted;
// and the peak resident memory.
#include "bench/GuiBenchMain.h"
#include "bench/FullMemoryFile.h"
#include "bench/PeakMemory.h"
#include "gui/app/AppSettings.h"
#include "gui/app/TMainForm.h"
#include "gui/wiring/AppController.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QTableView>
#include "gui/views/ChartMouse.h"
#include "gui/views/ChartPanel.h"
#include "gui/views/DataTablePage.h"
#include "gui/views/DataViews.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

namespace {

constexpr std::uint32_t kRingBytes = fullfile::kRingBytes;

// The main window without a logger, showing the charts page.
struct Window
{
    Window()
    {
        window.resize(1280, 900);
        window.show();
        window.findChild<QTabWidget*>("PageControl1")->setCurrentWidget(window.findChild<QWidget*>("TabSheet3"));
        window.timer1()->stop();
    }
    QTemporaryDir lockDir;
    VirtualHidBackend backend{false};
    TMainForm window{AppSettings{}};
    AppController controller{window, backend, lockDir.path()};
};

const QTemporaryDir& files()
{
    static QTemporaryDir dir;
    return dir;
}

QString fileFor(std::uint8_t typeCode)
{
    static QString t, rht;
    QString& path = typeCode == 2 ? rht : t;
    if (path.isEmpty())
        path = fullfile::make(files().path(), typeCode);
    return path;
}

void peakMemory(benchmark::State& state)
{
    state.counters["peak_rss_MB"] = peakRssMB();
}

void BM_WheelNotchChart1(benchmark::State& state)
{
    Window w;
    if (!w.controller.openDataFileAt(fileFor(2))) {
        state.SkipWithError("file refused");
        return;
    }
    QCustomPlot* chart1 = w.controller.views().charts().chart(ChartPanel::Top);
    chart1->replot();
    bool up = true;
    for (auto _ : state) {
        w.controller.views().mouse().wheelNotch(up);
        chart1->replot();
        w.window.repaint();
        up = !up;
    }
    peakMemory(state);
}

void BM_CursorMoveChart1(benchmark::State& state)
{
    Window w;
    if (!w.controller.openDataFileAt(fileFor(2))) {
        state.SkipWithError("file refused");
        return;
    }
    w.window.findChild<QCheckBox*>("MarkCheck")->setChecked(true);
    QCustomPlot* chart1 = w.controller.views().charts().chart(ChartPanel::Top);
    chart1->replot();
    int x = 100;
    for (auto _ : state) {
        w.controller.views().mouse().handleMove(ChartPanel::Top, QPoint(x, 100));
        w.window.repaint();
        x = x < 700 ? x + 7 : 100;
    }
}

// A "T" record is 21 + 3 cos(day) degrees plus a little noise: an upper bound of 19.5 (at or above
// is kept) keeps the two thirds of each day the curve spends above it.
void BM_ApplyValueFilter(benchmark::State& state)
{
    Window w;
    w.window.findChild<QTabWidget*>("PageControl1")->setCurrentWidget(w.window.findChild<QWidget*>("TabSheet2"));
    if (!w.controller.openDataFileAt(fileFor(1))) {
        state.SkipWithError("file refused");
        return;
    }
    w.window.findChild<QCheckBox*>("Filter1Max")->setChecked(true);
    w.window.findChild<QLineEdit*>("FilterYMax")->setText(QLocale().toString(19.5));
    QTableView* table = w.window.findChild<QTableView*>("dataTable");
    for (auto _ : state) {
        if (w.controller.views().table().applyFilter() != DataTablePage::ApplyResult::Filtered) {
            state.SkipWithError("filter refused");
            return;
        }
        table->viewport()->repaint();
    }
    const double rows = w.controller.views().table().model().rowCount();
    state.counters["rows_kept"] = rows;
    state.counters["kept_share"] = rows / double(kRingBytes / 2);
}

void BM_ScrollToLastRow(benchmark::State& state)
{
    Window w;
    w.window.findChild<QTabWidget*>("PageControl1")->setCurrentWidget(w.window.findChild<QWidget*>("TabSheet2"));
    if (!w.controller.openDataFileAt(fileFor(1))) {
        state.SkipWithError("file refused");
        return;
    }
    QTableView* table = w.window.findChild<QTableView*>("dataTable");
    bool bottom = true;
    for (auto _ : state) {
        bottom ? table->scrollToBottom() : table->scrollToTop();
        table->viewport()->repaint();
        bottom = !bottom;
    }
    state.counters["rows"] = table->model()->rowCount();
}

} // namespace

BENCHMARK(BM_WheelNotchChart1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorMoveChart1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyValueFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollToLastRow)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runGuiBenchmarks(argc, argv);
}
