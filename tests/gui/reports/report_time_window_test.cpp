// The time window cells keep their date and time whatever the locale shows, and report.ini keeps
// it in a form every locale reads back.
#include "core/reports/ReportLimits.h"
#include "core/reports/ReportSettingsStore.h"
#include "core/text/Dictionary.h"
#include "gui/reports/ReportCellDelegate.h"
#include "gui/reports/ReportSettingsGrid.h"
#include "tests/support/KeyboardEditing.h"
#include "tests/support/ScriptedMessages.h"

#include <QDateTimeEdit>
#include <QFile>
#include <QLocale>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>

using namespace reports;

namespace {

// 11 December 2026 04:00:00 and 13:59:59 in clock seconds.
const std::int64_t kFrom = QDateTime(QDate(2026, 12, 11), QTime(4, 0), QTimeZone::utc()).toSecsSinceEpoch();
// Both ends are built in UTC, so their second counts do not depend on the machine's time zone; the
// window runs from 04:00:00 to 13:59:59 inclusive.
const std::int64_t kTo = QDateTime(QDate(2026, 12, 11), QTime(13, 59, 59), QTimeZone::utc()).toSecsSinceEpoch();

// These locales serve twice: as the parameter that writes the cells or the file, and as every
// reader in the report.ini round trip. Their date orders and separators differ, so a value kept as
// locale text would not read back in all of them.
const char* const kLocales[] = {"C", "ru_RU", "en_US", "de_DE", "hu_HU", "ko_KR"};

// One settings grid over a real table, ready to set, read and save cells.
struct Grid
{
    Grid()
    {
        // The rows must exist before any test sets the data range or reads a cell.
        grid.buildReportSettingsTable();
    }
    QTableWidget table;
    Dictionary dict;
    ScriptedMessages messages;
    // Members are built in declaration order, so the table, dictionary and messages already exist
    // when the grid takes references to them. Moving this line above them would hand the grid
    // unbuilt objects.
    ReportSettingsGrid grid{table, dict, messages};
};

class TimeWindowLocale : public ::testing::TestWithParam<const char*>
{
protected:
    // The parameter is a locale name, and it becomes the default before the test body builds any
    // grid.
    void SetUp() override { QLocale::setDefault(QLocale(QString::fromLatin1(GetParam()))); }
    // The C locale is restored so that later tests in the same binary do not inherit this locale.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    // Holds report.ini and is removed together with the fixture.
    QTemporaryDir dir;
};

} // namespace

TEST_P(TimeWindowLocale, CellsKeepTheirValueAndTheReportTakesIt)
{
    Grid g;
    // Both cells take the data range; kFrom and kTo are seconds, not text.
    g.grid.setDataRange(kFrom, kTo);
    EXPECT_EQ(g.grid.timeCellValue(kTimeFromRow), kFrom);
    EXPECT_EQ(g.grid.timeCellValue(kTimeToRow), kTo);
    // The cell shows the locale's text, and that text alone reads back too.
    const QString shown = g.grid.cellText(kValueColumn, kTimeFromRow);
    // The cell's text must be exactly what timeCellText makes of the value under the current
    // locale.
    EXPECT_EQ(shown, timeCellText(kFrom));
    // The shown text alone, with no stored value behind it, must parse back to the same second.
    EXPECT_EQ(parseWindowTime(shown), kFrom) << shown.toStdString();
    EXPECT_EQ(parseWindowTime(g.grid.cellText(kValueColumn, kTimeToRow)), kTo);

    ReportSettings s = g.grid.settings();
    // The window is applied only when this check is on, so parseReportLimits reads the two time
    // cells.
    s.checks[kLimitSlots] = true;
    const std::optional<ReportLimits> limits = parseReportLimits(s);
    // An empty optional means the window was rejected, for example because one end did not parse
    // in this locale.
    ASSERT_TRUE(limits) << "the window of this locale's cells is refused";
    EXPECT_EQ(limits->from, kFrom);
    EXPECT_EQ(limits->to, kTo);

    // The editor opens at the cell's value, and what it holds goes back as a value.
    ReportCellDelegate delegate(g.dict, g.messages);
    const QModelIndex index = g.table.model()->index(kTimeFromRow, kValueColumn);
    // The editor's parent is the table. unique_ptr deletes it at the end of the test, and deleting
    // a QWidget also removes it from its parent.
    std::unique_ptr<QWidget> editor(delegate.createEditor(&g.table, {}, index));
    auto* picker = qobject_cast<QDateTimeEdit*>(editor.get());
    ASSERT_NE(picker, nullptr);
    delegate.setEditorData(picker, index);
    EXPECT_EQ(picker->dateTime().toSecsSinceEpoch(), kFrom);
    // Adding 90 seconds moves the start from 04:00:00 to 04:01:30, a change the cell must keep as
    // a value.
    picker->setDateTime(picker->dateTime().addSecs(90));
    delegate.setModelData(picker, g.table.model(), index);
    EXPECT_EQ(g.grid.timeCellValue(kTimeFromRow), kFrom + 90);
    // The text is rebuilt from the new value, not copied from the editor's display.
    EXPECT_EQ(g.grid.cellText(kValueColumn, kTimeFromRow), timeCellText(kFrom + 90));
}

TEST_P(TimeWindowLocale, ReportIniKeepsTheWindowForEveryLocale)
{
    const QString path = dir.filePath(QStringLiteral("report.ini"));
    {
        Grid g;
        g.grid.setDataRange(kFrom, kTo);
        ASSERT_TRUE(g.grid.saveReportSettings(path));
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // Whatever the writing locale, the file keeps the fixed day.month.year form under the keys мин
    // and макс.
    EXPECT_TRUE(text.contains(QStringLiteral("мин=11.12.2026 04:00:00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("макс=11.12.2026 13:59:59"))) << text.toStdString();

    // Each locale reads the file written under the parameter's locale, which makes six writers
    // times six readers across the suite.
    for (const char* other : kLocales) {
        // The locale is switched before the Grid is built, and TearDown puts back C after the
        // loop.
        QLocale::setDefault(QLocale(QString::fromLatin1(other)));
        Grid g;
        g.grid.loadReportSettings(path);
        EXPECT_EQ(g.grid.timeCellValue(kTimeFromRow), kFrom) << GetParam() << " -> " << other;
        EXPECT_EQ(g.grid.timeCellValue(kTimeToRow), kTo) << GetParam() << " -> " << other;
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, TimeWindowLocale, ::testing::ValuesIn(kLocales));

TEST(TimeWindowText, FormsReadInAnyLocale)
{
    // Set to C explicitly, so these cases do not depend on the locale a previous test left behind.
    QLocale::setDefault(QLocale::c());
    // Accepted forms: dotted with or without seconds, including a one-digit hour, ISO with or
    // without an offset, a month name, and a date alone as midnight. The +03:00 case still yields
    // kFrom, so the offset does not shift the clock reading. An empty text, 31 February, hour 25
    // and a word are rejected.
    const struct
    {
        const char* text;
        std::optional<std::int64_t> seconds;
    } cases[] = {
        {"11.12.2026 04:00:00", kFrom},      {"11.12.2026 4:00", kFrom},        {"2026-12-11T04:00:00", kFrom},
        {"2026-12-11T04:00:00+03:00", kFrom}, {"11 Dec 2026 04:00:00", kFrom}, {"01.12.2014", 1417392000},
        {"", std::nullopt},                  {"31.02.2026", std::nullopt},     {"11.12.2026 25:00", std::nullopt},
        {"вчера", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseWindowTime(QString::fromUtf8(c.text)), c.seconds) << c.text;
    // The writer uses the dotted form that every case above accepts.
    EXPECT_EQ(windowTimeText(kFrom), QStringLiteral("11.12.2026 04:00:00"));
    // At midnight only the date is written; "01.12.2014" parses back to the same second, as the
    // case list shows.
    EXPECT_EQ(windowTimeText(1417392000), QStringLiteral("01.12.2014")) << "midnight: the date alone";
}

// Opened from the keyboard, the editor takes the date and time typed as digits.
TEST(TimeWindowEditor, DigitsTypedAfterF2)
{
    // A locale whose cells show day.month.year, matching the order of the digits typed below.
    QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    Grid g;
    g.grid.setDataRange(kFrom, kTo);
    ReportCellDelegate delegate(g.dict, g.messages);
    // F2 must open this delegate's date editor rather than the table's default text editor.
    g.table.setItemDelegate(&delegate);
    // The table is shown and activated so that the simulated key presses reach it.
    g.table.show();
    g.table.activateWindow();
    QWidget* editor = openWithF2(g.table, kTimeFromRow, kValueColumn);
    ASSERT_NE(qobject_cast<QDateTimeEdit*>(editor), nullptr);
    // The digits fill the fields in order: 12.12.2026 08:30:15.
    typeAndCommit(editor, QStringLiteral("12122026083015"));
    // Worked value: one day after 11.12, plus the 4 h 30 min 15 s from 04:00:00 to 08:30:15, added
    // to kFrom.
    EXPECT_EQ(g.grid.timeCellValue(kTimeFromRow), kFrom + 86400 + 4 * 3600 + 30 * 60 + 15);
    // The delegate is declared after g and so is destroyed first; resetting here keeps the table
    // from holding a pointer to a destroyed delegate.
    g.table.setItemDelegate(nullptr);
    // A plain TEST has no TearDown, so the default locale is restored by hand.
    QLocale::setDefault(QLocale::c());
}
