// Nothing downloaded is lost without a question: quitting, opening, downloading anew, erasing and
// a configuration Save ask first while data is held that no file has, and No keeps everything.
#include "tests/gui/files/FileTestLogger.h"
#include "tests/gui/monitor/WindowRig.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using filetests::kStart;
using filetests::rhtSetup;

// A download of two sessions, still connected.
void download(WindowRig& rig)
{
    rig.logger->addSession(kStart, 30);
    rig.logger->addSession(kStart + 86400, 70);
    rig.tick();
    rig.controller.downloadSessions();
    ASSERT_EQ(rig.controller.sessions().size(), 2u);
    ASSERT_TRUE(rig.window.dataUnsaved());
}

// Drops `path` onto the window as a file manager would.
bool drop(TMainForm& window, const QString& path)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &dropped);
    return dropped.isAccepted();
}

int confirms(const ScriptedMessages& messages)
{
    return int(std::count_if(messages.shown.cbegin(), messages.shown.cend(),
                             [](const auto& box) { return box.kind == ScriptedMessages::Kind::Confirm; }));
}

} // namespace

TEST(UnsavedData, QuittingWithUnsavedDataAsksFirstAndNoKeepsTheWindow)
{
    WindowRig rig(rhtSetup());
    download(rig);
    rig.window.show();

    rig.messages.answers = {false};
    rig.action("m_exit")->trigger();
    ASSERT_EQ(rig.messages.shown.size(), 1);
    EXPECT_EQ(rig.messages.shown[0].kind, ScriptedMessages::Kind::Confirm);
    EXPECT_EQ(rig.messages.shown[0].text, rig.window.dictionary().unsaved_data_question);
    EXPECT_TRUE(rig.window.isVisible());
    EXPECT_EQ(rig.controller.sessions().size(), 2u);

    rig.messages.answers = {true};
    rig.window.close();
    EXPECT_FALSE(rig.window.isVisible());
}

TEST(UnsavedData, ASavedFileAsksNothingAndShowsItsNameInTitleAndStatus)
{
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("склад.dvt"));
    WindowRig rig(rhtSetup());
    const QString title = rig.window.windowTitle();
    download(rig);
    rig.dialogs.saveAnswers = {path};
    rig.controller.saveDataFile();

    EXPECT_FALSE(rig.window.dataUnsaved());
    EXPECT_EQ(rig.status(), QStringLiteral("Сохранено: склад.dvt"));
    EXPECT_EQ(rig.window.windowTitle(), QStringLiteral("склад.dvt \u2014 ") + title);
    rig.window.show();
    rig.window.close();
    EXPECT_TRUE(rig.messages.shown.isEmpty());
    EXPECT_FALSE(rig.window.isVisible());

    // The save dialog starts in the folder saved to last.
    rig.controller.saveDataFile();
    ASSERT_EQ(rig.dialogs.saveRequests.size(), 2);
    EXPECT_EQ(rig.dialogs.saveRequests[1].fileName, files.path());
}

TEST(UnsavedData, EveryActionThatReplacesTheDataAsksAndNoChangesNothing)
{
    WindowRig rig(rhtSetup());
    download(rig);
    const QStringList sessions = rig.sessTexts();
    const Dictionary& d = rig.window.dictionary();

    // A second download (default answer: No).
    const std::uint64_t requestsBefore = rig.logger->requestsSeen();
    rig.controller.downloadSessions();
    EXPECT_EQ(confirms(rig.messages), 1);
    EXPECT_EQ(rig.messages.shown.last().text, d.unsaved_data_question);
    EXPECT_EQ(rig.logger->requestsSeen(), requestsBefore) << "No asks the logger nothing";

    // Erasing: one question that says both what goes from the logger and what goes from here.
    rig.controller.eraseLoggerMemory();
    ASSERT_EQ(confirms(rig.messages), 2);
    EXPECT_EQ(rig.messages.shown.last().text, d.unsaved_data_note + QLatin1Char('\n') + d.erase_question);
    EXPECT_TRUE(d.erase_question.contains(QStringLiteral("запись будет остановлена")));
    EXPECT_EQ(rig.logger->sessionTable().count(), 2);

    // Opening a file once the logger is gone: asked before the dialog, and No shows none.
    rig.logger->unplug();
    rig.tick();
    rig.tick();
    ASSERT_TRUE(rig.action("m_openfile")->isEnabled());
    rig.controller.openDataFile();
    EXPECT_EQ(confirms(rig.messages), 3);
    EXPECT_TRUE(rig.dialogs.openRequests.isEmpty());
    EXPECT_EQ(rig.sessTexts(), sessions);
    EXPECT_TRUE(rig.window.dataUnsaved());
}

TEST(UnsavedData, ADroppedDataFileOpensUnderTheRulesOfOpenFile)
{
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("a.dvt"));
    {
        WindowRig source(rhtSetup());
        download(source);
        source.dialogs.saveAnswers = {path};
        source.controller.saveDataFile();
        ASSERT_TRUE(QFileInfo::exists(path));
    }

    // Refused while a logger is connected, as "Открыть файл" is greyed then.
    WindowRig rig(rhtSetup());
    rig.tick();
    EXPECT_FALSE(drop(rig.window, path));
    EXPECT_EQ(rig.controller.sessions().size(), 0u);
    rig.logger->unplug();
    rig.tick();
    rig.tick();

    // Only .dvt files are taken.
    EXPECT_FALSE(drop(rig.window, files.filePath(QStringLiteral("a.txt"))));
    ASSERT_TRUE(drop(rig.window, path));
    EXPECT_EQ(rig.controller.sessions().size(), 2u);
    EXPECT_TRUE(rig.messages.shown.isEmpty());
    EXPECT_TRUE(rig.window.windowTitle().startsWith(QStringLiteral("a.dvt")));

    // The file went to the recent files of "Данные".
    auto* recent = rig.window.findChild<QMenu*>(QStringLiteral("m_recent"));
    ASSERT_TRUE(recent);
    ASSERT_EQ(recent->actions().size(), 1);
    EXPECT_TRUE(recent->actions()[0]->text().endsWith(QDir::toNativeSeparators(path)));
}
