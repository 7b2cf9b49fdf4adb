// Where the user's settings files live, and the one-time move of a file still kept in the
// current folder.
#include "core/config/UserPreferences.h"
#include "core/text/UserFiles.h"
#include "tests/support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A current folder and a configuration folder of the test's own.
class UserFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previousDir_ = QDir::currentPath();
        previousConfig_ = qgetenv("XDG_CONFIG_HOME");
        QDir::setCurrent(cwd.path());
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    }
    void TearDown() override
    {
        QDir::setCurrent(previousDir_);
        qputenv("XDG_CONFIG_HOME", previousConfig_);
    }
    static bool write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString inConfig(const QString& name) const { return QDir(config.path()).filePath("dorvat/" + name); }

    QTemporaryDir cwd;
    QTemporaryDir config;

private:
    QString previousDir_;
    QByteArray previousConfig_;
};

} // namespace

TEST_F(UserFolders, SettingsFilesLiveInTheUsersConfigurationFolder)
{
    EXPECT_EQ(userfiles::configFolder(), QDir(config.path()).filePath("dorvat"));
    EXPECT_EQ(userfiles::settingsFile("profiles.ini"), inConfig("profiles.ini"));
    EXPECT_FALSE(QFileInfo::exists(inConfig("profiles.ini"))) << "looking up creates nothing";
}

TEST_F(UserFolders, AFileOnlyInTheCurrentFolderIsCopiedOnceAndTheCopyWinsAfterwards)
{
    // Code page 1251 bytes: the copy is byte for byte, never re-encoded.
    const QByteArray old("[\xd1\xea\xeb\xe0\xe4]\r\nnm=A\r\n");
    ASSERT_TRUE(write(cwd.filePath("profiles.ini"), old));

    EXPECT_EQ(userfiles::settingsFile("profiles.ini"), inConfig("profiles.ini"));
    EXPECT_EQ(read(inConfig("profiles.ini")), old);
    EXPECT_EQ(read(cwd.filePath("profiles.ini")), old) << "the old file is left where it was";

    // Later changes of either file: the configuration folder's is the one used, and kept.
    ASSERT_TRUE(write(inConfig("profiles.ini"), "[new]\n"));
    ASSERT_TRUE(write(cwd.filePath("profiles.ini"), "[other]\n"));
    EXPECT_EQ(userfiles::settingsFile("profiles.ini"), inConfig("profiles.ini"));
    EXPECT_EQ(read(inConfig("profiles.ini")), "[new]\n");
}

TEST_F(UserFolders, WhatCannotBeCopiedIsNeverLost)
{
    // A configuration folder that cannot be made (a file stands in its place): the old file is
    // used where it is.
    ASSERT_TRUE(write(cwd.filePath("profiles.ini"), "[a]\n"));
    ASSERT_TRUE(write(userfiles::configFolder(), "not a folder"));
    EXPECT_EQ(QFileInfo(userfiles::settingsFile("profiles.ini")).absoluteFilePath(),
              QFileInfo(cwd.filePath("profiles.ini")).absoluteFilePath());
    ASSERT_TRUE(QFile::remove(userfiles::configFolder()));

    // Not a regular file: nothing to take over.
    ASSERT_TRUE(QDir(cwd.path()).mkdir("report.ini"));
    EXPECT_EQ(userfiles::settingsFile("report.ini"), inConfig("report.ini"));
    EXPECT_FALSE(QFileInfo::exists(inConfig("report.ini")));
}

TEST_F(UserFolders, PreferencesKeepLanguageGeometryFoldersAndRecentFiles)
{
    const UserPreferences prefs;
    EXPECT_EQ(prefs.path(), inConfig("dorvat.ini"));
    EXPECT_TRUE(prefs.language().isEmpty());
    EXPECT_TRUE(prefs.windowGeometry().isEmpty());
    EXPECT_TRUE(prefs.recentFiles().isEmpty());

    const QByteArray geometry("\x01\xd9\xd0\xcb\x00\x03\x00\x00=;[]\n", 14);
    ASSERT_TRUE(prefs.setLanguage("en"));
    ASSERT_TRUE(prefs.setWindowGeometry(geometry));
    ASSERT_TRUE(prefs.setLastFolder("dvt", "/data/Склад; 1"));

    const UserPreferences again;
    EXPECT_EQ(again.language(), "en");
    EXPECT_EQ(again.windowGeometry(), geometry);
    EXPECT_EQ(again.lastFolder("dvt"), "/data/Склад; 1");
    EXPECT_TRUE(again.lastFolder("xlsx").isEmpty());
}

TEST_F(UserFolders, RecentFilesNewestFirstEachOnceAtMostEight)
{
    const UserPreferences prefs;
    for (int i = 1; i <= 10; ++i)
        ASSERT_TRUE(prefs.addRecentFile(QStringLiteral("/d/%1.dvt").arg(i)));
    ASSERT_TRUE(prefs.addRecentFile("/d/5.dvt"));
    EXPECT_EQ(prefs.recentFiles(), QStringList({"/d/5.dvt", "/d/10.dvt", "/d/9.dvt", "/d/8.dvt", "/d/7.dvt",
                                                "/d/6.dvt", "/d/4.dvt", "/d/3.dvt"}));
    ASSERT_TRUE(prefs.removeRecentFile("/d/9.dvt"));
    ASSERT_TRUE(prefs.removeRecentFile("/d/never.dvt"));
    EXPECT_EQ(prefs.recentFiles().size(), 7);
    EXPECT_FALSE(prefs.recentFiles().contains("/d/9.dvt"));
}

TEST_F(UserFolders, AnUnreadablePreferencesFileIsNotReplaced)
{
    // A folder or a named pipe where the file should be: the change fails, names the file and
    // what it is, and nothing is written (nor does the pipe block the window).
    ASSERT_TRUE(QDir().mkpath(inConfig("dorvat.ini")));
    const UserPreferences prefs;
    FileProblem problem;
    EXPECT_FALSE(prefs.setLanguage("en", &problem));
    EXPECT_EQ(problem.cause, FileCause::IsDirectory);
    EXPECT_EQ(problem.path, inConfig("dorvat.ini"));
    EXPECT_TRUE(QFileInfo(inConfig("dorvat.ini")).isDir());
    ASSERT_TRUE(QDir().rmdir(inConfig("dorvat.ini")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(inConfig("dorvat.ini")).constData(), 0644), 0);
    EXPECT_FALSE(prefs.addRecentFile("/d/1.dvt", &problem));
    EXPECT_EQ(problem.cause, FileCause::IsFifo);
    EXPECT_EQ(fileTypeOf(inConfig("dorvat.ini")), unsigned(S_IFIFO));
}
