// The program started twice with one private configuration folder: what the user chose in the
// first run (language, a named profile, a data file, the window's size) is there in the second.
#include "core/config/UserPreferences.h"
#include "gui/app/AppWindows.h"
#include "gui/app/TAboutForm.h"
#include "gui/app/TMainForm.h"
#include "gui/config/ProfileRow.h"
#include "gui/config/SettingsGrid.h"
#include "gui/config/SettingsPage.h"
#include "gui/monitor/ConnectionMonitor.h"
#include "gui/wiring/AppController.h"
#include "gui/wiring/SettingsWiring.h"
#include "sim/VirtualHidBackend.h"
#include "sim/VirtualLogger.h"
#include "tests/gui/app/CurrentDirectory.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedMessages.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// One run of the program: its four windows, the controller and the settings page, against a
// virtual logger with two sessions.
struct ProgramRun
{
    ProgramRun()
    {
        app.mainForm().timer1()->stop();
        app.mainForm().setMessages(&messages);
        app.mainForm().setFileDialogs(&dialogs);
        logger = std::make_shared<VirtualLogger>(VirtualLoggerSetup{});
        logger->addSession(1705000000, 40);
        backend.addLogger(logger);
    }
    TMainForm& window() { return app.mainForm(); }
    QAction* action(const char* name) { return window().findChild<QAction*>(QLatin1String(name)); }
    template<typename T>
    T* aboutChild(const char* name) { return app.aboutForm().findChild<T*>(QLatin1String(name)); }
    void tick() { controller.monitor().monitorTick(); }

    QTemporaryDir lockDir;
    std::shared_ptr<VirtualLogger> logger;
    VirtualHidBackend backend{false};
    AppWindows app{AppSettings{}};
    ScriptedMessages messages;
    ScriptedFileDialogs dialogs;
    AppController controller{app.mainForm(), backend, lockDir.path()};
    SettingsPage& page = attachSettingsPage(controller);
};

} // namespace

TEST(UserSettings, LanguageProfileRecentFileAndWindowSizeSurviveARestart)
{
    CurrentDirectory cwd;
    ASSERT_TRUE(QFile::copy(QStringLiteral(DORVAT_FIXTURES_DIR "/../../data/eng.xml"), QStringLiteral("eng.xml")));
    QTemporaryDir files;
    const QString dataFile = files.filePath(QStringLiteral("day one.dvt"));
    const QSize size(760, 540);
    {
        ProgramRun run;
        EXPECT_TRUE(run.aboutChild<QRadioButton>("LangRussian")->isChecked()) << "first start: Russian";
        run.aboutChild<QRadioButton>("LangEnglish")->click();
        run.aboutChild<QPushButton>("butt_continue")->click();
        ASSERT_TRUE(run.window().isVisible());
        run.window().resize(size);

        run.tick();
        ASSERT_TRUE(run.action("m_saveprofile")->isEnabled());
        run.page.grid().setText(QStringLiteral("nm"), QStringLiteral("Cold room"));
        run.messages.textAnswers = {QStringLiteral("Склад 2")};
        run.action("m_saveprofile")->trigger();

        run.controller.downloadSessions();
        run.dialogs.saveAnswers = {dataFile};
        run.controller.saveDataFile();
        ASSERT_TRUE(QFile::exists(dataFile));
        run.window().close();
        ASSERT_FALSE(run.window().isVisible());
        EXPECT_EQ(run.messages.shown.size(), 1) << run.messages.texts().join('|').toStdString();
    }

    ProgramRun run;
    EXPECT_TRUE(run.aboutChild<QRadioButton>("LangEnglish")->isChecked());
    EXPECT_EQ(run.aboutChild<QPushButton>("butt_continue")->text(), QStringLiteral("Continue"));
    run.aboutChild<QPushButton>("butt_continue")->click();
    EXPECT_EQ(run.window().dictionary().recent_files, QStringLiteral("Recent files"));
    EXPECT_EQ(run.window().size(), size);

    auto* recent = run.window().findChild<QMenu*>(QStringLiteral("m_recent"));
    ASSERT_TRUE(recent);
    EXPECT_EQ(QString(recent->title()).remove(QLatin1Char('&')), QStringLiteral("Recent files"));
    ASSERT_EQ(recent->actions().size(), 1);
    EXPECT_TRUE(recent->actions()[0]->text().endsWith(QDir::toNativeSeparators(dataFile)));

    run.tick();
    const QStringList profiles = run.page.profiles().listItems();
    ASSERT_TRUE(profiles.contains(QStringLiteral("Склад 2"))) << profiles.join('|').toStdString();
    run.page.applyListChoice(QStringLiteral("chprof"), profiles.indexOf(QStringLiteral("Склад 2")),
                             QStringLiteral("Склад 2"));
    EXPECT_EQ(run.page.grid().text(QStringLiteral("nm")), QStringLiteral("Cold room"));

    // The recent file opens once the logger is gone.
    run.logger->unplug();
    run.tick();
    run.tick();
    recent->actions()[0]->trigger();
    EXPECT_EQ(run.controller.sessions().size(), 1u);
    EXPECT_TRUE(run.window().windowTitle().startsWith(QStringLiteral("day one.dvt")));
}

TEST(UserSettings, APreferencesFileThatCannotBeWrittenIsNamedWithItsCauseOnTheStatusLine)
{
    CurrentDirectory cwd;
    const QString preferences = UserPreferences().path();
    QFile::remove(preferences);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(preferences).absolutePath()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(preferences).constData(), 0644), 0);
    {
        ProgramRun run;
        run.aboutChild<QPushButton>("butt_continue")->click();
        ASSERT_TRUE(run.window().isVisible());
        auto* status = run.window().findChild<QLabel*>(QStringLiteral("status"));
        ASSERT_TRUE(status);
        EXPECT_EQ(status->text(),
                  QStringLiteral("Настройки программы не сохранены: dorvat.ini: это именованный канал, а не файл"));
        // The line is too narrow for all of it: the whole text shows under the pointer.
        EXPECT_EQ(status->toolTip(), status->text());
        if (qEnvironmentVariableIsSet("DORVAT_SCREENSHOTS"))
            run.window().grab().save(QString::fromLocal8Bit(qgetenv("DORVAT_SCREENSHOTS")) + QStringLiteral("/prefs.png"));
    }
    QFile::remove(preferences);
}
