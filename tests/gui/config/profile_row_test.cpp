#include "core/text/IniFile.h"
#include "gui/config/CellFormat.h"
#include "gui/config/ProfileRow.h"
#include "tests/gui/config/CellEditing.h"
#include "tests/gui/config/SettingsFixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

VirtualLoggerSetup alarmT()
{
    VirtualLoggerSetup s;
    s.typeCode = 1;
    s.idFlags = 0x08;
    s.extFlags = 0x01;
    return s;
}

void translateToEnglish(Dictionary& d)
{
    d.translate(u"tw_cycl", "Cyclic");
    d.translate(u"tw_full", "Until full");
    d.translate(u"ts_time", "By time");
    d.translate(u"ts_butt", "By button");
}

} // namespace

TEST(ProfileRow, ProfileWrittenInEnglishLoadsInRussian)
{
    QByteArray written;
    QString nameCell;
    {
        SettingsFixture f(SettingsFixture::makeLogger(alarmT()));
        translateToEnglish(f.form.dictionary());
        f.page->retranslate();
        ASSERT_TRUE(f.connect());
        CellEditing edit(*f.page);
        ASSERT_TRUE(edit.choose("ts", "By time"));
        edit.tick("lhi", true);
        f.setText("thi", "21,5");
        f.setText("tmhi", cellformat::timeOfDay(60));
        f.setText("tbeg", cellformat::date(QDate(2024, 2, 1)));
        f.setText("ttbeg", cellformat::timeOfDay(8 * 3600));
        f.setText("tend", cellformat::date(QDate(2024, 2, 2)));
        f.setText("ttend", cellformat::timeOfDay(9 * 3600));
        ASSERT_EQ(f.text("tw"), "Cyclic"); // the logger's own record type, as filled
        f.messages.answers = {true};
        f.clickButton("save");
        ASSERT_EQ(f.messages.texts().size(), 2) << f.messages.texts().join('|').toStdString();

        IniFile ini("profiles.ini");
        ASSERT_EQ(ini.load(), IniFile::LoadResult::Loaded);
        EXPECT_EQ(ini.readString("last_profile", "tw"), "tw_cycl");
        EXPECT_EQ(ini.readString("last_profile", "ts"), "ts_time");
        EXPECT_EQ(ini.readString("last_profile", "lhi"), "1");
        EXPECT_EQ(ini.readString("last_profile", "thi"), "21,5");
        QFile file("profiles.ini");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        written = file.readAll();
        nameCell = f.text("nm");
    }

    SettingsFixture f(SettingsFixture::makeLogger(alarmT()));
    {
        QFile file("profiles.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(written);
    }
    ASSERT_TRUE(f.connect());
    // The start type last chosen in the list is by button; loading a by-time profile keeps it.
    CellEditing edit(*f.page);
    ASSERT_TRUE(edit.choose("ts", "По кнопке"));
    ASSERT_EQ(f.page->startTypeChoice(), 1);
    f.logger->clearRequests();
    f.clickButton("chprof");
    EXPECT_EQ(f.text("tw"), "Циклическая");
    EXPECT_EQ(f.text("ts"), "По времени");
    EXPECT_EQ(f.text("thi"), "21,5");
    EXPECT_EQ(f.text("nm"), nameCell);
    EXPECT_EQ(f.text("tbeg"), cellformat::date(QDate(2024, 2, 1)));
    EXPECT_FALSE(f.hidden("tbeg"));
    EXPECT_FALSE(f.hidden("thi"));
    EXPECT_TRUE(f.hidden("tlo"));
    EXPECT_TRUE(f.grid().isChecked("lhi"));
    // Loading writes only into the table.
    EXPECT_TRUE(f.logger->requests().empty());
    EXPECT_EQ(f.page->startTypeChoice(), 1);
}

TEST(ProfileRow, ListOffersTheSectionsAndChoosingOnlyRemembersTheName)
{
    SettingsFixture f(SettingsFixture::makeLogger(alarmT()));
    ASSERT_TRUE(f.connect());
    CellEditing edit(*f.page);
    EXPECT_EQ(edit.listItems("chprof"), QStringList({ProfileRow::listHeading()}));
    {
        QFile file("profiles.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Склад]\nnm=A\n[last_profile]\nnm=Test\n");
    }
    EXPECT_EQ(edit.listItems("chprof"), QStringList({ProfileRow::listHeading(), "Склад", "last_profile"}));

    const ProfileCells before = f.grid().profileCells();
    ASSERT_TRUE(edit.choose("chprof", "Склад"));
    EXPECT_EQ(f.page->profiles().currentProfileName(), "Склад");
    ASSERT_TRUE(edit.choose("chprof", ProfileRow::listHeading()));
    EXPECT_EQ(f.page->profiles().currentProfileName(), "null");
    EXPECT_EQ(f.grid().profileCells(), before);

    // A section with the name alone: defaults for the rest, schedule hidden (start by button).
    f.clickButton("chprof");
    EXPECT_EQ(f.text("nm"), "Test");
    EXPECT_EQ(f.text("tw"), "Циклическая");
    EXPECT_EQ(f.text("pr"), "0:00:01");
    EXPECT_EQ(f.text("ts"), "По кнопке");
    EXPECT_TRUE(f.grid().isChecked("ind"));
    EXPECT_FALSE(f.grid().isChecked("lhi"));
    EXPECT_TRUE(f.hidden("tbeg"));
    EXPECT_TRUE(f.hidden("thi"));
    EXPECT_FALSE(f.hidden("lhi"));
}
