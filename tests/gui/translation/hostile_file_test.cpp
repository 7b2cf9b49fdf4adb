// A translation file changes texts and nothing else: a hostile one given to the real windows
// leaves every count, size, flag, style sheet and link target as it was, and never crashes.
#include "gui/app/AppWindows.h"
#include "gui/app/MakerSite.h"
#include "gui/app/TAboutForm.h"
#include "gui/app/TMainForm.h"
#include "gui/app/Translator.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

// Fixtures live in the translation subfolder of the fixtures directory.
QString fixture(const char* name)
{
    return QStringLiteral(DORVAT_FIXTURES_DIR "/translation/") + QLatin1String(name);
}

} // namespace

TEST(HostileTranslation, AHostileFileChangesOnlyTextsOfTheRealWindows)
{
    // The application's actual windows with default settings, not small test widgets.
    AppWindows windows{AppSettings{}};
    TMainForm& main = windows.mainForm();
    auto* sessTable = main.findChild<QTableWidget*>(QStringLiteral("sessTable"));
    auto* pTable = main.findChild<QTableWidget*>(QStringLiteral("pTable"));
    auto* infoTable = main.findChild<QTableWidget*>(QStringLiteral("infoTable"));
    auto* topPan = main.findChild<QWidget*>(QStringLiteral("TopPan"));
    auto* pages = main.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    auto* getData = main.findChild<QAction*>(QStringLiteral("GetData"));
    auto* status = main.findChild<QLabel*>(QStringLiteral("status"));
    auto* link = windows.aboutForm().findChild<QLabel*>(QStringLiteral("LinkLabel1"));
    auto* langGroup = windows.aboutForm().findChild<QGroupBox*>(QStringLiteral("LangGroup"));
    // Every object is found by its object name; a missing one stops the test before any lambda
    // uses a null pointer.
    ASSERT_TRUE(sessTable && pTable && infoTable && topPan && pages && getData && status && link && langGroup);

    // read fetches the current value through a lambda, so the same check serves before and after;
    // before holds the first reading.
    struct Case
    {
        const char* what;
        std::function<QVariant()> read;
        QVariant before = {};
    };
    // Counts, sizes, enabled and visible flags, style sheets, application-wide settings, timer
    // settings and tab and link behaviour: everything the file must leave alone.
    std::vector<Case> cases = {
        {"sessTable rows", [&] { return sessTable->rowCount(); }},
        {"sessTable columns", [&] { return sessTable->columnCount(); }},
        {"pTable rows", [&] { return pTable->rowCount(); }},
        {"pTable enabled", [&] { return pTable->isEnabled(); }},
        {"infoTable rows", [&] { return infoTable->rowCount(); }},
        {"infoTable height", [&] { return infoTable->maximumHeight(); }},
        {"window minimum width", [&] { return main.minimumWidth(); }},
        {"window width", [&] { return main.width(); }},
        {"window enabled", [&] { return main.isEnabled(); }},
        {"window style sheet", [&] { return main.styleSheet(); }},
        {"application style sheet", [&] { return qApp->styleSheet(); }},
        {"application name", [&] { return QCoreApplication::applicationName(); }},
        {"last window closed quits", [&] { return QGuiApplication::quitOnLastWindowClosed(); }},
        {"Timer1 interval", [&] { return main.timer1()->interval(); }},
        {"Timer1 single shot", [&] { return main.timer1()->isSingleShot(); }},
        {"top bar hidden", [&] { return topPan->isHidden(); }},
        {"top bar height", [&] { return topPan->maximumHeight(); }},
        {"GetData enabled", [&] { return getData->isEnabled(); }},
        {"GetData visible", [&] { return getData->isVisible(); }},
        {"GetData checkable", [&] { return getData->isCheckable(); }},
        {"tab count", [&] { return pages->count(); }},
        {"current tab", [&] { return pages->currentIndex(); }},
        {"tabs closable", [&] { return pages->tabsClosable(); }},
        {"language buttons", [&] { return langGroup->findChildren<QRadioButton*>().size(); }},
        {"link opens by itself", [&] { return link->openExternalLinks(); }},
    };
    // All values are recorded before the file is applied.
    for (Case& c : cases)
        c.before = c.read();

    Translator translator;
    ASSERT_TRUE(translator.load(fixture("hostile.xml")));
    // Applied the same way the application applies a file: to all its windows and its dictionary.
    translator.apply(main.appWindows(), main.dictionary());

    // Any value that moved names its case in the failure message.
    for (const Case& c : cases)
        EXPECT_EQ(c.read(), c.before) << c.what;
    // The texts themselves do change, shown as written; the link keeps its own target.
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Configurator"));
    EXPECT_EQ(getData->text(), QStringLiteral("Download"));
    EXPECT_EQ(pages->tabText(0), QStringLiteral("A"));
    // The label stays plain text, so the <img> markup below is shown as written and is not
    // rendered.
    EXPECT_EQ(status->textFormat(), Qt::PlainText);
    EXPECT_EQ(status->text(), QStringLiteral("<img src=\"/etc/hostname\">Ready"));
    // The tool tip may hold a text, but not one that would be rendered as rich text with an image.
    EXPECT_FALSE(Qt::mightBeRichText(status->toolTip()) && status->toolTip().contains(QLatin1String("<img")));
    EXPECT_EQ(sessTable->toolTip(), QStringLiteral("Sessions"));
    // The caption comes from the file, while the href is always the application's own URL.
    EXPECT_EQ(link->text(), QStringLiteral("<a href=\"%1\">Our site</a>").arg(makersite::url().toString()));
}

