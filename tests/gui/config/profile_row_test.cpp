/*
 * Tests the profile row of the settings page: saving the table as a named section of profiles.ini,
 * listing those sections, loading one back into the cells and deleting one. Each test builds a
 * SettingsFixture around a simulated alarm T logger and connects it so the table is filled. It
 * then drives the row through CellEditing choices, button clicks and scripted message answers.
 * Results are checked both by reading the file with IniFile and through the cells, hidden rows and
 * logger requests. A profile must therefore hold language-independent codes, and loading must
 * change only the table.
 */
#include "core/text/IniFile.h"
#include "core/config/CellFormat.h"
#include "gui/config/ProfileRow.h"
#include "tests/gui/config/CellEditing.h"
#include "tests/gui/config/SettingsFixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Alarm T setup shared by all three tests: type code 1 with the flag bytes the settings tests give
// the T alarm variant.
VirtualLoggerSetup alarmT()
{
    VirtualLoggerSetup s;
    s.typeCode = 1;
    s.idFlags = 0x08;
    s.extFlags = 0x01;
    return s;
}

// Gives four list codes English texts, so the first test can choose and check options by English
// words while the file still records the codes.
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
    // The saved bytes and the name cell outlive the first fixture, whose scope ends before the
    // second fixture is built.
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
        // 60 seconds, one minute, in the cell's time-of-day form.
        f.setText("tmhi", cellformat::timeOfDay(60));
        f.setText("tbeg", cellformat::date(QDate(2024, 2, 1)));
        // 8 * 3600 seconds is 08:00; the end below is 09:00 one day later.
        f.setText("ttbeg", cellformat::timeOfDay(8 * 3600));
        f.setText("tend", cellformat::date(QDate(2024, 2, 2)));
        f.setText("ttend", cellformat::timeOfDay(9 * 3600));
        ASSERT_EQ(f.text("tw"), "Cyclic"); // the logger's own record type, as filled
        // One Yes answer confirms the save; the save then shows two messages in all, joined into
        // the failure text if not.
        f.messages.answers = {true};
        f.clickButton("save");
        ASSERT_EQ(f.messages.texts().size(), 2) << f.messages.texts().join('|').toStdString();

        IniFile ini(CurrentDirectory::settingsPath("profiles.ini"));
        ASSERT_EQ(ini.load(), IniFile::LoadResult::Loaded);
        // The file keeps the codes tw_cycl and ts_time rather than the English texts, which is
        // what lets the Russian session below read it.
        EXPECT_EQ(ini.readString("last_profile", "tw"), "tw_cycl");
        EXPECT_EQ(ini.readString("last_profile", "ts"), "ts_time");
        // A ticked box is stored as 1, and the number text is kept as typed, comma included.
        EXPECT_EQ(ini.readString("last_profile", "lhi"), "1");
        EXPECT_EQ(ini.readString("last_profile", "thi"), "21,5");
        QFile file(CurrentDirectory::settingsPath("profiles.ini"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        written = file.readAll();
        nameCell = f.text("nm");
    }

    // The second fixture is built first, and the saved bytes are then written under the bare name
    // profiles.ini, where the load button below finds them.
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
    // Cleared so that the check that loading sends nothing sees only requests made by the click.
    f.logger->clearRequests();
    f.clickButton("chprof");
    EXPECT_EQ(f.text("tw"), "Циклическая");
    EXPECT_EQ(f.text("ts"), "По времени");
    EXPECT_EQ(f.text("thi"), "21,5");
    EXPECT_EQ(f.text("nm"), nameCell);
    EXPECT_EQ(f.text("tbeg"), cellformat::date(QDate(2024, 2, 1)));
    EXPECT_FALSE(f.hidden("tbeg"));
    EXPECT_FALSE(f.hidden("thi"));
    // Only the high limit was ticked in the saved table, so the low rows stay hidden after
    // loading.
    EXPECT_TRUE(f.hidden("tlo"));
    EXPECT_TRUE(f.grid().isChecked("lhi"));
    // Loading writes only into the table.
    EXPECT_TRUE(f.logger->requests().empty());
    EXPECT_EQ(f.page->startTypeChoice(), 1);
}

TEST(ProfileRow, ListOffersTheSectionsAndChoosingANameLoadsIt)
{
    SettingsFixture f(SettingsFixture::makeLogger(alarmT()));
    ASSERT_TRUE(f.connect());
    CellEditing edit(*f.page);
    // Without profiles.ini the list holds the heading alone.
    EXPECT_EQ(edit.listItems("chprof"), QStringList({ProfileRow::listHeading()}));
    {
        QFile file("profiles.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Склад]\nnm=A\n[last_profile]\nnm=Test\n");
    }
    // The list is built again from the file when it opens, in section order, last_profile
    // included.
    EXPECT_EQ(edit.listItems("chprof"), QStringList({ProfileRow::listHeading(), "Склад", "last_profile"}));

    // The heading chooses no profile and changes nothing; a name loads its profile.
    const ProfileCells before = f.grid().profileCells();
    ASSERT_TRUE(edit.choose("chprof", ProfileRow::listHeading()));
    // With the heading chosen, the current profile name is the literal text null.
    EXPECT_EQ(f.page->profiles().currentProfileName(), "null");
    EXPECT_EQ(f.grid().profileCells(), before);
    ASSERT_TRUE(edit.choose("chprof", "Склад"));
    EXPECT_EQ(f.page->profiles().currentProfileName(), "Склад");
    EXPECT_EQ(f.text("nm"), "A");

    // A section with the name alone: defaults for the rest, schedule hidden (start by button).
    f.clickButton("chprof");
    // The load button reads last_profile, not the section chosen in the list above.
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

TEST(ProfileRow, SaveAsKeepsTheTableUnderANameAndAsksBeforeReplacingOrDeleting)
{
    SettingsFixture f(SettingsFixture::makeLogger(alarmT()));
    ASSERT_TRUE(f.connect());
    ProfileRow& profiles = f.page->profiles();
    const Dictionary& d = f.form.dictionary();
    // Reads a section's nm straight from the file, or an empty string when the section is absent,
    // so each check sees what was written rather than the page's state.
    const auto section = [](const char* name) {
        IniFile ini(CurrentDirectory::settingsPath("profiles.ini"));
        ini.load();
        return ini.hasSection(QString::fromUtf8(name)) ? ini.readString(QString::fromUtf8(name), "nm") : QString();
    };

    f.setText("nm", "Морозильник");
    // The entered name is trimmed: the section and the current name below are Зима without the
    // spaces.
    f.messages.textAnswers = {QStringLiteral("  Зима ")};
    ASSERT_TRUE(profiles.saveProfileAs(f.messages));
    EXPECT_EQ(section("Зима"), "Морозильник");
    EXPECT_TRUE(section("last_profile").isEmpty()) << "only a confirmed Save keeps last_profile";
    EXPECT_EQ(profiles.currentProfileName(), "Зима");

    // Names the program uses itself, or the file cannot hold, are refused; a cancel says nothing.
    for (const char* name : {"last_profile", "Last_Profile", "null", "Выбор профиля", "a]b", "[x"}) {
        SCOPED_TRACE(name);
        f.messages.shown.clear();
        // Each refused name shows two messages: the name prompt and then the refusal.
        f.messages.textAnswers = {QString::fromUtf8(name)};
        EXPECT_FALSE(profiles.saveProfileAs(f.messages));
        ASSERT_EQ(f.messages.shown.size(), 2);
        EXPECT_EQ(f.messages.shown[1].text, d.profile_name_reserved);
    }
    f.messages.shown.clear();
    // With no text answer left, the prompt counts as cancelled and only the prompt itself is
    // shown.
    EXPECT_FALSE(profiles.saveProfileAs(f.messages));
    EXPECT_EQ(f.messages.shown.size(), 1);

    // An existing name (any case) is replaced only after Yes; the question defaults to No.
    f.setText("nm", "Подвал");
    f.messages.textAnswers = {QStringLiteral("ЗИМА")};
    // ЗИМА matches the existing Зима section regardless of case; with no Yes scripted the question
    // takes its default, and the old section stays.
    EXPECT_FALSE(profiles.saveProfileAs(f.messages));
    EXPECT_EQ(f.messages.shown.last().text, d.profile_replace_question.arg("ЗИМА"));
    EXPECT_EQ(section("Зима"), "Морозильник");
    f.messages.textAnswers = {QStringLiteral("Лето")};
    ASSERT_TRUE(profiles.saveProfileAs(f.messages));

    // Delete works on the chosen profile, after a question that defaults to No.
    CellEditing edit(*f.page);
    // With the heading chosen there is no chosen profile, so deletion is refused with a hint.
    ASSERT_TRUE(edit.choose("chprof", ProfileRow::listHeading()));
    EXPECT_FALSE(profiles.deleteChosenProfile(f.messages));
    EXPECT_EQ(f.messages.shown.last().text, d.choose_profile_first);
    ASSERT_TRUE(edit.choose("chprof", "Зима"));
    EXPECT_EQ(f.text("nm"), "Морозильник");
    // No Yes is scripted yet, so this question is answered No and the section survives.
    EXPECT_FALSE(profiles.deleteChosenProfile(f.messages));
    EXPECT_EQ(f.messages.shown.last().text, d.delete_profile_question.arg("Зима"));
    EXPECT_EQ(section("Зима"), "Морозильник");
    f.messages.answers = {true};
    EXPECT_TRUE(profiles.deleteChosenProfile(f.messages));
    EXPECT_TRUE(section("Зима").isEmpty());
    EXPECT_EQ(section("Лето"), "Подвал");
    // The deleted name leaves the list, while the other saved name stays.
    EXPECT_EQ(edit.listItems("chprof"), QStringList({ProfileRow::listHeading(), "Лето"}));
}
