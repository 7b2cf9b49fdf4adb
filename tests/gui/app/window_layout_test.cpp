// The whole window with a connected logger and a download, at the sizes it is used at: the
// settings Save is in sight with the schedule rows shown, and the window fits the screen. With
// DORVAT_SHOTS_DIR set, each size is also kept as a picture.
#include "core/config/SettingsRows.h"
#include "gui/app/TMainForm.h"
#include "gui/calibration/CalibrationPages.h"
#include "gui/config/SettingsPage.h"
#include "gui/monitor/ConnectionMonitor.h"
#include "gui/wiring/AppController.h"
#include "gui/wiring/ArchiveWiring.h"
#include "gui/wiring/CalibrationWiring.h"
#include "gui/wiring/PageLinks.h"
#include "gui/wiring/ReportWiring.h"
#include "gui/wiring/SettingsWiring.h"
#include "sim/VirtualHidBackend.h"
#include "sim/VirtualLogger.h"
#include "tests/gui/app/CurrentDirectory.h"
#include "tests/support/ScriptedMessages.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct WholeProgram
{
    explicit WholeProgram(std::uint8_t idFlags = 0x60, std::uint8_t extFlags = 0)
    {
        window.timer1()->stop();
        window.setMessages(&messages);
        VirtualLoggerSetup setup;
        setup.typeCode = 2;
        setup.idFlags = idFlags;
        setup.extFlags = extFlags;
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
    // Whether the window shows `inWidget` of `widget` whole as it stands: inside the widget and
    // inside every widget around it (scroll areas' viewports clip what they hold), no scrolling.
    bool shownWhole(const QWidget& widget, const QRect& inWidget) const
    {
        if (!widget.isVisible() || !widget.rect().contains(inWidget))
            return false;
        const QRect rect(widget.mapTo(&window, inWidget.topLeft()), inWidget.size());
        for (const QWidget* around = widget.parentWidget(); around && around != &window; around = around->parentWidget()) {
            const QRect shown(around->mapTo(&window, QPoint(0, 0)), around->size());
            if (!shown.contains(rect))
                return false;
        }
        return window.rect().contains(rect);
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

// At the sizes the window is used at (the scale-1.5 run repeats them with larger fonts), the
// settings table shows its copy and Save rows whole without any scrolling, with the schedule rows
// of a start by time shown, also for a logger with alarm limits (eight rows more).
TEST(WindowLayout, SaveIsInSightWithTheScheduleShown)
{
    for (const bool alarm : {false, true}) {
        WholeProgram p(alarm ? 0x68 : 0x60, alarm ? 0x01 : 0x00);
        QTableWidget& grid = p.settings.pTable();
        const Dictionary& d = p.window.dictionary();
        for (const QSize size : {QSize(1270, 734), QSize(1600, 1000)}) {
            SCOPED_TRACE(QStringLiteral("%1x%2%3").arg(size.width()).arg(size.height()).arg(alarm ? " alarm" : "").toStdString());
            p.window.resize(size);
            p.window.show();
            p.settings.applyListChoice(QStringLiteral("ts"), 0, d.ts_time);
            if (alarm) {
                p.settings.applyCheckBox(QStringLiteral("lhi"), true);
                p.settings.applyCheckBox(QStringLiteral("llo"), true);
                ASSERT_FALSE(grid.isRowHidden(p.settings.rows().row(QStringLiteral("tmlo"))));
            }
            QCoreApplication::processEvents();
            ASSERT_FALSE(grid.isRowHidden(p.settings.rows().row(QStringLiteral("tbeg"))));
            for (const char* key : {"chprof", "save"}) {
                const QRect cell = grid.visualRect(grid.model()->index(p.settings.rows().row(QLatin1String(key)), 2));
                EXPECT_TRUE(p.shownWhole(*grid.viewport(), cell))
                    << key << " at " << cell.y() << " of " << grid.viewport()->height();
            }
            // The logger's information too.
            const QTableWidget* info = p.window.findChild<QTableWidget*>(QStringLiteral("infoTable"));
            EXPECT_TRUE(p.shownWhole(*info, info->rect()));
            p.keepPicture(QStringLiteral("settings-%1x%2%3").arg(size.width()).arg(size.height()).arg(alarm ? "-alarm" : ""));
        }
    }
    WholeProgram p;
    p.window.resize(1600, 1000);
    p.window.show();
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

// A message in the status line (it wraps) leaves the window unscrolled at the sizes it is used at,
// and the pages keep their size; below the size its controls need, the window scrolls.
TEST(WindowLayout, AStatusMessageDoesNotMakeTheWindowScroll)
{
    WholeProgram p;
    // With every page the program has: the archive's is the tallest.
    const QTemporaryDir archiveDir;
    qputenv("DORVAT_ARCHIVE", QFile::encodeName(archiveDir.filePath(QStringLiteral("archive.sqlite"))));
    attachArchive(p.controller);
    auto* scroll = p.window.findChild<QScrollArea*>(QStringLiteral("windowScroll"));
    auto* pages = p.window.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    ASSERT_TRUE(scroll && pages);
    p.window.show();
    for (const QSize size : {QSize(1270, 734), QSize(1600, 1000)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        p.window.resize(size);
        p.window.showProgress(0, 0, 0, QString());
        QCoreApplication::processEvents();
        const QSize shown = pages->size();
        p.window.showProgress(0, 0, 0, p.window.dictionary().create_graph_sess.repeated(4));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        EXPECT_EQ(pages->size(), shown);
    }
    p.window.resize(700, 400);
    QCoreApplication::processEvents();
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_GE(pages->height(), pages->minimumSizeHint().height()) << "the pages are not squeezed";
    qunsetenv("DORVAT_ARCHIVE");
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

// Preferences that cannot be written: the clock panel shows the failure wrapped, never cut at its
// right edge, and the whole text is told once a run in a message and kept in the panel's hint.
TEST(WindowLayout, APreferencesFailureIsToldWhole)
{
    WholeProgram p;
    p.window.resize(1270, 734);
    p.window.show();
    // A folder where the preferences file should be.
    ASSERT_TRUE(QDir().mkpath(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/dorvat/dorvat.ini")));
    // Each choice of the language is kept, and fails.
    p.window.findChild<QAction*>(QStringLiteral("m_russian"))->trigger();
    p.window.findChild<QAction*>(QStringLiteral("m_russian"))->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(p.messages.shown.size(), 1);
    const QString text = p.messages.shown[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Настройки программы не сохранены: "))) << text.toStdString();
    const auto* status = p.window.findChild<QLabel*>(QStringLiteral("status"));
    EXPECT_EQ(status->toolTip(), text);
    EXPECT_EQ(status->text().remove(QChar(0x200B)), text);
    const QRect room = status->contentsRect();
    const QRect needed = status->fontMetrics().boundingRect(QRect(0, 0, room.width(), 10000),
                                                            Qt::TextWordWrap, status->text());
    EXPECT_LE(needed.width(), room.width());
    EXPECT_TRUE(p.shownWhole(*status, status->rect()));
    p.keepPicture(QStringLiteral("status-1270x734"));
}
