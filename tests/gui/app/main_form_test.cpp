#include "gui/app/TMainForm.h"
#include "tests/gui/app/CurrentDirectory.h"

#include <QAction>
#include <QFrame>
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

TEST(MainForm, SettingsTableHeightFollowsTheWindowHeight)
{
    struct Case
    {
        int windowHeight;
        int tableHeight;
    };
    const Case cases[] = {{600, 74}, {1000, 474}, {1040, 521}, {576, 50}, {300, 50}, {1027, 501}, {1028, 521}};

    CurrentDirectory cwd;
    TMainForm form{AppSettings{}};
    auto* pTable = form.findChild<QTableWidget*>(QStringLiteral("pTable"));
    ASSERT_NE(pTable, nullptr);
    form.show();
    for (const Case& c : cases) {
        form.resize(1270, c.windowHeight);
        ASSERT_EQ(form.height(), c.windowHeight);
        EXPECT_EQ(pTable->height(), c.tableHeight) << "window height " << c.windowHeight;
    }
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
    EXPECT_EQ(exit->text(), QStringLiteral("Выход"));
    EXPECT_EQ(exit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_TRUE(data->actions().contains(exit));
    EXPECT_TRUE(exit->isEnabled());
    form.show();
    exit->trigger();
    EXPECT_FALSE(form.isVisible());
}
