// The whole window with a connected logger and a download, at the sizes it is used at: the
// settings Save stays reachable with the schedule rows shown, and the window fits the screen. With DORVAT_SHOTS_DIR set, each size is also kept as a picture.
#include "gui/app/PageLinks.h"
#include "gui/app/TMainForm.h"
#include "gui/calibration/CalibrationPages.h"
#include "gui/config/SettingsPage.h"
#include "gui/config/SettingsRows.h"
#include "gui/config/SettingsWiring.h"
#include "gui/monitor/AppController.h"
#include "gui/monitor/ConnectionMonitor.h"
#include "gui/reports/ReportWiring.h"
#include "sim/VirtualHidBackend.h"
#include "sim/VirtualLogger.h"
#include "tests/gui/app/CurrentDirectory.h"
#include "tests/support/ScriptedMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct WholeProgram
{
    WholeProgram()
    {
        window.timer1()->stop();
        window.setMessages(&messages);
        VirtualLoggerSetup setup;
        setup.typeCode = 2;
        setup.idFlags = 0x60;
        setup.name = QStringLiteral("Склад 3");
        logger = std::make_shared<VirtualLogger>(setup);
        logger->addSession(1705000000, 2000);
        backend.addLogger(logger);
        linkPages(controller, calibration, report);
        controller.monitor().monitorTick();
        controller.downloadSessions();
    }
    void keepPicture(const QString& name)
    {
        const QString dir = qEnvironmentVariable("DORVAT_SHOTS_DIR");
        if (!dir.isEmpty())
            window.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }
    // The rectangle of `widget` in the window, and whether the window shows it whole.
    bool shownWhole(const QWidget& widget, const QRect& inWidget) const
    {
        const auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("windowScroll"));
        const QRect viewport(scroll->viewport()->mapTo(&window, QPoint(0, 0)), scroll->viewport()->size());
        const QRect rect(widget.mapTo(&window, inWidget.topLeft()), inWidget.size());
        return widget.isVisible() && viewport.contains(rect);
    }

    CurrentDirectory cwd;
    QTemporaryDir lockDir;
    std::shared_ptr<VirtualLogger> logger;
    VirtualHidBackend backend{false};
    TMainForm window{AppSettings{}};
    ScriptedMessages messages;
    AppController controller{window, backend, lockDir.path()};
    SettingsPage& settings = attachSettingsPage(controller);
    CalibrationPages& calibration = attachCalibrationPages(controller, &settings);
    reports::ReportPage& report = reports::attachReportPage(controller);
};

} // namespace

TEST(WindowLayout, SaveStaysReachableWithTheScheduleShown)
{
    WholeProgram p;
    QTableWidget& grid = p.settings.pTable();
    const Dictionary& d = p.window.dictionary();
    for (const QSize size : {QSize(1270, 734), QSize(1600, 1000)}) {
        SCOPED_TRACE(size.width());
        p.window.resize(size);
        p.window.show();
        p.settings.applyListChoice(QStringLiteral("ts"), 0, d.ts_time);
        QCoreApplication::processEvents();
        const int saveRow = p.settings.rows().row(QStringLiteral("save"));
        ASSERT_FALSE(grid.isRowHidden(p.settings.rows().row(QStringLiteral("tbeg"))));
        grid.scrollToItem(grid.item(saveRow, 2));
        const QRect save = grid.visualRect(grid.model()->index(saveRow, 2));
        EXPECT_TRUE(p.shownWhole(*grid.viewport(), save)) << "Save at " << save.y() << " of " << grid.viewport()->height();
        p.keepPicture(QStringLiteral("settings-%1x%2").arg(size.width()).arg(size.height()));
    }
    auto* pages = p.window.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    pages->setCurrentIndex(2);
    QCoreApplication::processEvents();
    p.keepPicture(QStringLiteral("charts-1600x1000"));
    pages->setCurrentIndex(1);
    QCoreApplication::processEvents();
    p.keepPicture(QStringLiteral("table-1600x1000"));
}

// A wider window gives the settings grids' values and the data table's value columns more room.
TEST(WindowLayout, AWideWindowWidensTheGrids)
{
    WholeProgram p;
    QTableWidget& grid = p.settings.pTable();
    auto* table = p.window.findChild<QTableView*>(QStringLiteral("dataTable"));
    auto* pages = p.window.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    ASSERT_NE(table, nullptr);
    const auto widths = [&](QSize size) {
        p.window.resize(size);
        p.window.show();
        pages->setCurrentIndex(1);
        QCoreApplication::processEvents();
        const int value = table->columnWidth(table->model()->columnCount() - 1);
        pages->setCurrentIndex(0);
        QCoreApplication::processEvents();
        return std::pair(grid.width(), value);
    };
    const int narrowGrid = widths(QSize(1000, 734)).first;
    const auto [wideGrid, wideValue] = widths(QSize(1600, 1000));
    EXPECT_GT(wideGrid, narrowGrid);
    EXPECT_GE(grid.columnWidth(2), grid.columnWidth(1)) << "the values take the room";
    EXPECT_GT(wideValue, table->horizontalHeader()->defaultSectionSize());
}

TEST(WindowLayout, TheWindowFitsTheScreenAtAnyScale)
{
    WholeProgram p;
    const QRect screen = p.window.screen()->availableGeometry();
    EXPECT_LE(p.window.frameGeometry().width(), screen.width());
    EXPECT_LE(p.window.frameGeometry().height(), screen.height());
    p.window.show();
    QCoreApplication::processEvents();
    p.keepPicture(QStringLiteral("start-size-scale-%1").arg(qEnvironmentVariable("QT_SCALE_FACTOR", "1")));
}
