#include "gui/app/TMainForm.h"
#include "tests/gui/app/CurrentDirectory.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QScrollArea>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

QTabWidget* pages(const TMainForm& form)
{
    return form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
}

bool tabVisible(const TMainForm& form, const char* page)
{
    QTabWidget* tabs = pages(form);
    return tabs->isTabVisible(tabs->indexOf(form.findChild<QWidget*>(QLatin1String(page))));
}

} // namespace

TEST(MainForm, NothingOverlapsAtAnySizeAndTheSettingsGridUsesTheRoom)
{
    struct Case
    {
        int width;
        int height;
    };
    const Case cases[] = {{1270, 734}, {640, 480}, {250, 250}, {900, 600}, {1270, 1040}, {1600, 1200}};

    CurrentDirectory cwd;
    TMainForm form{AppSettings{}};
    const auto child = [&](const char* name) { return form.findChild<QWidget*>(QLatin1String(name)); };
    const QList<QList<const char*>> rows = {
        {"TopPan", "PageControl1"},
        {"infoPan", "sessTable", "onlinePanel"},
        {"infoTitle", "infoTable", "paramTitle", "pTable"},
    };
    form.show();
    for (const Case& c : cases) {
        form.resize(c.width, c.height);
        QCoreApplication::processEvents();
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        for (const QList<const char*>& names : rows) {
            for (int i = 0; i < names.size(); ++i) {
                for (int j = i + 1; j < names.size(); ++j) {
                    QWidget* a = child(names[i]);
                    QWidget* b = child(names[j]);
                    ASSERT_TRUE(a && b);
                    const QRect ra(a->mapTo(&form, QPoint()), a->size());
                    const QRect rb(b->mapTo(&form, QPoint()), b->size());
                    EXPECT_FALSE(ra.intersects(rb)) << size << ": " << names[i] << " over " << names[j];
                }
            }
        }
        // The settings grid takes the height there is, up to all of its rows.
        QWidget* pTable = child("pTable");
        auto* scroll = form.findChild<QScrollArea*>(QStringLiteral("settingsScroll"));
        ASSERT_TRUE(scroll);
        const int below = scroll->viewport()->height() - pTable->mapTo(scroll->viewport(), QPoint(0, pTable->height())).y();
        if (pTable->height() < 521 && pTable->height() > 50) {
            EXPECT_LE(below, 30) << size << ": empty space under the settings grid";
        }
    }

    // At the default size the described sizes hold and the session list shows four sessions
    // under a header that does not scroll away.
    form.resize(1270, 734);
    QCoreApplication::processEvents();
    EXPECT_EQ(child("TopPan")->height(), 105);
    EXPECT_EQ(child("infoPan")->width(), 300);
    EXPECT_EQ(child("sessTable")->width(), 480);
    EXPECT_EQ(child("infoTable")->size(), QSize(410, 212));
    auto* sessTable = form.findChild<QTableWidget*>(QStringLiteral("sessTable"));
    sessTable->setRowCount(5);
    EXPECT_TRUE(sessTable->horizontalHeader()->isVisible());
    EXPECT_EQ(sessTable->horizontalHeaderItem(1)->text(), QStringLiteral("Начало записи"));
    EXPECT_TRUE(sessTable->isRowHidden(0));
    EXPECT_GE(sessTable->viewport()->height(), 4 * sessTable->rowHeight(1));
}

TEST(MainForm, FactoryTabShowsOnlyWithTheMarkerFileAndServiceTabNever)
{
    for (const bool marker : {false, true}) {
        CurrentDirectory cwd;
        if (marker) {
            ASSERT_TRUE(cwd.createFile(QLatin1String(TMainForm::kFactoryMarker)));
        }
        TMainForm form{AppSettings{}};
        EXPECT_EQ(tabVisible(form, "TabSheet4"), marker);
        EXPECT_FALSE(tabVisible(form, "TabSheet5"));
        EXPECT_TRUE(tabVisible(form, "TabSheet1"));
        EXPECT_TRUE(tabVisible(form, "TabSheet2"));
        EXPECT_TRUE(tabVisible(form, "TabSheet3"));
    }
}

TEST(MainForm, PanelItemHidesAndShowsTheTopBar)
{
    CurrentDirectory cwd;
    TMainForm form{AppSettings{}};
    auto* panelItem = form.findChild<QAction*>(QStringLiteral("N5"));
    auto* topBar = form.findChild<QFrame*>(QStringLiteral("TopPan"));
    ASSERT_TRUE(panelItem && topBar);
    EXPECT_TRUE(panelItem->isChecked());
    EXPECT_FALSE(topBar->isHidden());

    panelItem->trigger();
    EXPECT_FALSE(panelItem->isChecked());
    EXPECT_TRUE(topBar->isHidden());

    panelItem->trigger();
    EXPECT_TRUE(panelItem->isChecked());
    EXPECT_FALSE(topBar->isHidden());
}

TEST(MainForm, DeviceItemsStartDisabledAndCalibrationItemsHidden)
{
    CurrentDirectory cwd;
    TMainForm form{AppSettings{}};
    const auto action = [&](const char* name) { return form.findChild<QAction*>(QLatin1String(name)); };
    for (const char* name : {"GetData", "Erase", "m_online"})
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    for (const char* name : {"m_openfile", "N12", "N14", "N10"})
        EXPECT_TRUE(action(name)->isEnabled()) << name;
    for (const char* name : {"N6", "N2", "checkhash"})
        EXPECT_FALSE(action(name)->isVisible()) << name;
}

TEST(MainForm, ExitItemOfTheDataMenuClosesTheWindow)
{
    CurrentDirectory cwd;
    TMainForm form{AppSettings{}};
    auto* exit = form.findChild<QAction*>(QStringLiteral("m_exit"));
    auto* data = form.findChild<QMenu*>(QStringLiteral("DataMenu"));
    ASSERT_TRUE(exit && data);
    EXPECT_EQ(exit->text(), QStringLiteral("&Выход")); // with its Alt+letter
    EXPECT_EQ(exit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_TRUE(data->actions().contains(exit));
    EXPECT_TRUE(exit->isEnabled());
    form.show();
    exit->trigger();
    EXPECT_FALSE(form.isVisible());
}
