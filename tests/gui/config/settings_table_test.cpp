/*
 * Tests the settings page's parameter table against simulated loggers: which rows exist and in
 * what order, which are hidden for each variant, start type and limit set, and what the
 * information and report tables show. They also check which editor each cell opens and how the
 * lists and buttons act. Each test builds a SettingsFixture from a VirtualLoggerSetup and may
 * alter the logger's configuration image. It then calls connect so the page reads the logger and
 * fills its tables. The visibility cases also check that settingsmodel, used by the command line,
 * agrees with what the window shows.
 */
#include "core/config/CellFormat.h"
#include "core/config/SettingsModel.h"
#include "core/config/SettingsTexts.h"
#include "core/measure/LimitCodes.h"
#include "gui/config/LimitFilters.h"
#include "gui/config/SettingsCellDelegate.h"
#include "sim/DemoLogger.h"
#include "sim/RawCodes.h"
#include "tests/gui/config/CellEditing.h"
#include "tests/gui/config/SettingsFixture.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QLineEdit>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace {

// The eight limit rows: a tick box, temperature, humidity and time for the high pair, then the
// same for the low pair.
const QStringList kLimitRows{"lhi", "thi", "rhhi", "tmhi", "llo", "tlo", "rhlo", "tmlo"};
// Rows shown only when the start type is by time; by button hides them.
const QStringList kScheduleRows{"sch", "tbeg", "tend", "ttbeg", "ttend"};

// Builds a setup from a type code and an extension flag byte; idFlags gets 0x08 only when extFlags
// is nonzero. The scheduled start and end fall one and two hours after the logger clock. startType
// 1 is what the cases call by button, and 0 is by time.
VirtualLoggerSetup setupOf(std::uint8_t type, std::uint8_t extFlags, std::uint8_t startType = 1)
{
    VirtualLoggerSetup s;
    s.typeCode = type;
    s.idFlags = extFlags ? 0x08 : 0x00;
    s.extFlags = extFlags;
    s.startType = startType;
    s.startTime = s.clock + 3600;
    s.endTime = s.clock + 7200;
    return s;
}

// Collects the keys of hidden rows in registry order; callers sort before comparing.
QStringList hiddenRows(SettingsFixture& f)
{
    QStringList hidden;
    for (const QString& key : SettingsRows::keys())
        if (f.grid().isRowHidden(key))
            hidden << key;
    return hidden;
}

// A cell of the report options table, found by object name anywhere on the form.
QTableWidgetItem* reportCell(SettingsFixture& f, int row, int column)
{
    return f.form.findChild<QTableWidget*>("opttable")->item(row, column);
}

// Any form widget of type T with the given object name, or null when none matches.
template<typename T>
T* widget(SettingsFixture& f, const char* name)
{
    return f.form.findChild<T*>(QLatin1String(name));
}

} // namespace

TEST(SettingsTable, RegistryHasEveryKeyInOrderAndFollowsTheDictionary)
{
    // An empty setup is enough, because the registry and captions exist without connecting.
    SettingsFixture f(SettingsFixture::makeLogger({}));
    const SettingsRows& rows = f.page->rows();
    // 23 captions but 24 table rows: row 0 holds the column heading, and key i sits at row i + 1.
    ASSERT_EQ(rows.rowCaptions().size(), 23);
    for (int i = 0; i < SettingsRows::keys().size(); ++i)
        EXPECT_EQ(rows.row(SettingsRows::keys()[i]), i + 1) << SettingsRows::keys()[i].toStdString();
    EXPECT_EQ(rows.row("nm"), SettingsRows::kNameRow);
    QTableWidget& table = f.page->pTable();
    EXPECT_EQ(table.rowCount(), 24);
    EXPECT_EQ(table.item(rows.row("nm"), 1)->text(), "Имя устройства");
    EXPECT_EQ(table.item(rows.row("thi"), 1)->text(), "Температура");
    EXPECT_EQ(table.item(rows.row("st"), 1)->text(), "Установка статуса");
    // The profile row has no caption text.
    EXPECT_TRUE(table.item(rows.row("chprof"), 1)->text().isEmpty());
    // The lhi caption is bold while the pr caption is plain.
    EXPECT_TRUE(table.item(rows.row("lhi"), 1)->font().bold());
    EXPECT_FALSE(table.item(rows.row("pr"), 1)->font().bold());
    EXPECT_EQ(f.grid().buttonText("save"), "Cохранить");

    Dictionary& d = f.form.dictionary();
    d.translate(u"DeviceName", "Device name");
    d.translate(u"Save", "Save");
    d.translate(u"ParamName", "Parameter");
    d.translate(u"ts_time", "By time");
    // Applies the new words: captions and the button text follow them, while the row numbers stay
    // as they were.
    f.form.afterTranslation();
    EXPECT_EQ(table.item(rows.row("nm"), 1)->text(), "Device name");
    EXPECT_EQ(table.item(0, 1)->text(), "Parameter");
    EXPECT_EQ(f.grid().buttonText("save"), "Save");
    EXPECT_EQ(rows.row("nm"), 2);
    CellEditing edit(*f.page);
    // Only ts_time was translated, so the list mixes the English time option with the Russian
    // button option.
    EXPECT_EQ(edit.listItems("ts"), QStringList({"By time", "По кнопке"}));
}

TEST(SettingsTable, ModelTextNamesTheVariant)
{
    // Type code and both flag bytes in, model text out.
    struct Case
    {
        std::uint8_t type;
        std::uint8_t idFlags;
        std::uint8_t extFlags;
        const char* text;
    };
    const Case cases[] = {
        {2, 0x08, 0x03, "Dorvat-M-RHT-C-A"},
        {1, 0x08, 0x04, "Dorvat-M-T-1"},
        {3, 0x00, 0x00, "Dorvat-M-2Pt"},
        {1, 0x08, 0x05, "Dorvat-M-T-A"},
        {8, 0x00, 0x00, "Dorvat-M-UNDEF"},
    };
    for (const Case& c : cases) {
        // setupOf derives idFlags from extFlags, so the case's own idFlags overrides it
        // afterwards.
        VirtualLoggerSetup s = setupOf(c.type, c.extFlags);
        s.idFlags = c.idFlags;
        SettingsFixture f(SettingsFixture::makeLogger(s));
        ASSERT_TRUE(f.connect());
        // Information table rows: 1 holds the model text, 3 the serial in decimal, and 4 a text
        // that is the same in every case.
        EXPECT_EQ(f.page->infoTable().item(1, 2)->text(), c.text);
        EXPECT_EQ(f.page->infoTable().item(3, 2)->text(), "4660"); // serial 0x1234
        EXPECT_EQ(f.page->infoTable().item(4, 2)->text(), "E2.3");
    }
}

TEST(SettingsTable, RowVisibilityFollowsVariantStartTypeAndLimits)
{
    struct Case
    {
        const char* name;
        VirtualLoggerSetup setup;
        // Edits the logger configuration before connect; it is left empty when the case keeps the
        // defaults.
        std::function<void(VirtualLogger&)> limits;
        QStringList hidden;
    };
    // Cases by type code and extension flags, going by the case names: 0 plain, 0x04 start delay,
    // 0x01 alarm, 0x05 alarm and delay; a third argument of 0 starts by time.
    const Case cases[] = {
        {"plain by button", setupOf(1, 0), {}, kScheduleRows + kLimitRows + QStringList{"stdelay"}},
        {"plain by time", setupOf(1, 0, 0), {}, kLimitRows + QStringList{"stdelay"}},
        {"delay by button", setupOf(1, 0x04), {}, kScheduleRows + kLimitRows},
        {"delay by time", setupOf(1, 0x04, 0), {}, kLimitRows + QStringList{"stdelay"}},
        // Its delay block has no room for limits: none are offered.
        {"T alarm and delay by button", setupOf(1, 0x05), {}, kScheduleRows + kLimitRows},
        {"T alarm without limits", setupOf(1, 0x01),
         [](VirtualLogger& l) { l.config().setLimitCodes(7024, 7024, 0, 0); },
         kScheduleRows + QStringList{"thi", "rhhi", "tmhi", "tlo", "rhlo", "tmlo", "stdelay"}},
        {"T alarm high only", setupOf(1, 0x01),
         [](VirtualLogger& l) { l.config().setLimitCodes(7024, sim::rawcodes::sixteenthLimitCode(30), 0, 10); },
         kScheduleRows + QStringList{"rhhi", "tlo", "rhlo", "tmlo", "stdelay"}},
        {"RHT alarm humidity high only", setupOf(2, 0x01),
         [](VirtualLogger& l) { l.config().setRhtLimitCodes(0x8000, 0x8000, 0x8000, 8000, 0, 0); },
         kScheduleRows + QStringList{"tlo", "rhlo", "tmlo", "stdelay"}},
        {"2Pt alarm both", setupOf(3, 0x01),
         [](VirtualLogger& l) { l.config().setLimitCodes(12000, 13000, 1, 1); },
         kScheduleRows + QStringList{"rhhi", "rhlo", "stdelay"}},
    };
    for (const Case& c : cases) {
        SettingsFixture f(SettingsFixture::makeLogger(c.setup));
        // Limits are set on the logger before connect, so the read picks them up.
        if (c.limits)
            c.limits(*f.logger);
        ASSERT_TRUE(f.connect()) << c.name;
        QStringList expected = c.hidden;
        expected.sort();
        QStringList hidden = hiddenRows(f);
        hidden.sort();
        EXPECT_EQ(hidden, expected) << c.name;
        // The command line's configure starts from the same model: the rows it knows hidden and
        // the cells it would validate are those the window shows.
        QStringList modelHidden = settingsmodel::hiddenRows(f.dorvat);
        modelHidden.sort();
        // The model's list may name a row more than once, so duplicates are removed before
        // comparing.
        modelHidden.removeDuplicates();
        EXPECT_EQ(modelHidden, expected) << c.name;
        // The model built from the same device must give exactly the cells the grid would save.
        EXPECT_EQ(settingsmodel::fromLogger(f.dorvat, f.form.dictionary()).cells, f.grid().profileCells()) << c.name;
    }
}

TEST(SettingsTable, AlarmLimitsFillTheRowsFiltersAndReportRows)
{
    // T alarm: high 30 °C for 10 periods of 60 s.
    {
        VirtualLoggerSetup s = setupOf(1, 0x01);
        // With a 60 s period, the limit's 10 periods give 600 s in tmhi.
        s.period = 60;
        SettingsFixture f(SettingsFixture::makeLogger(s));
        f.logger->config().setLimitCodes(7024, sim::rawcodes::sixteenthLimitCode(30), 0, 10);
        ASSERT_TRUE(f.connect());
        EXPECT_EQ(f.text("thi"), "30");
        EXPECT_EQ(f.text("tmhi"), cellformat::timeOfDay(600));
        EXPECT_TRUE(f.grid().isChecked("lhi"));
        EXPECT_FALSE(f.grid().isChecked("llo"));
        // The data filters take the limit: the first channel's maximum is 30 and ticked, and its
        // minimum is empty and unticked.
        EXPECT_EQ(widget<QLineEdit>(f, "FilterYMax")->text(), "30");
        EXPECT_TRUE(widget<QCheckBox>(f, "Filter1Max")->isChecked());
        EXPECT_TRUE(widget<QLineEdit>(f, "FilterYMin")->text().isEmpty());
        EXPECT_FALSE(widget<QCheckBox>(f, "Filter1Min")->isChecked());
        // Report row 6 is the first channel's high limit, ticked; row 7 is its low limit,
        // unticked.
        EXPECT_EQ(reportCell(f, 6, 2)->text(), "30");
        EXPECT_EQ(reportCell(f, 6, 0)->checkState(), Qt::Checked);
        EXPECT_EQ(reportCell(f, 7, 0)->checkState(), Qt::Unchecked);
        // With limits present, the data filter box is ticked but disabled, and the limit field is
        // disabled too.
        EXPECT_FALSE(widget<QCheckBox>(f, "FilterDataCheck")->isEnabled());
        EXPECT_TRUE(widget<QCheckBox>(f, "FilterDataCheck")->isChecked());
        EXPECT_FALSE(widget<QLineEdit>(f, "FilterYMax")->isEnabled());
        EXPECT_TRUE(widget<QCheckBox>(f, "LimitsCheck")->isChecked());
    }
    // 2Pt alarm: one pair of limits for both thermometers.
    {
        SettingsFixture f(SettingsFixture::makeLogger(setupOf(3, 0x01)));
        f.logger->config().setLimitCodes(measure::encodeLimit(measure::LimitKind::TwoPt, -12.5f),
                                         measure::encodeLimit(measure::LimitKind::TwoPt, 150.25f), 0, 0);
        ASSERT_TRUE(f.connect());
        // Numbers with a fraction use the locale's decimal sign, so the expected texts go through
        // QLocale.
        const QString high = QLocale().toString(150.25);
        const QString low = QLocale().toString(-12.5);
        EXPECT_EQ(f.text("thi"), high);
        EXPECT_EQ(f.text("tlo"), low);
        // One pair of limits feeds the filters of both channels.
        for (const char* name : {"FilterYMax", "FilterYMax2"})
            EXPECT_EQ(widget<QLineEdit>(f, name)->text(), high) << name;
        for (const char* name : {"FilterYMin", "FilterYMin2"})
            EXPECT_EQ(widget<QLineEdit>(f, name)->text(), low) << name;
        // Report rows 6 and 8 both hold the high limit, and row 9 holds the low limit.
        for (int row : {6, 8}) {
            EXPECT_EQ(reportCell(f, row, 2)->text(), high);
            EXPECT_EQ(reportCell(f, row, 0)->checkState(), Qt::Checked);
        }
        EXPECT_EQ(reportCell(f, 9, 2)->text(), low);
    }
    // RHT alarm with only the humidity high limit: the time of the pair still shows.
    {
        VirtualLoggerSetup s = setupOf(2, 0x01);
        // With a 30 s period, the 4 periods set below show as 120 s in tmhi.
        s.period = 30;
        SettingsFixture f(SettingsFixture::makeLogger(s));
        // Only the humidity high code differs from 0x8000; each 0x8000 code leaves its limit off,
        // as the last test of this file confirms by reading back.
        f.logger->config().setRhtLimitCodes(0x8000, 0x8000, 0x8000, 8050, 0, 4);
        ASSERT_TRUE(f.connect());
        EXPECT_EQ(f.text("rhhi"), QLocale().toString(80.5));
        EXPECT_TRUE(f.text("thi").isEmpty());
        EXPECT_EQ(f.text("tmhi"), cellformat::timeOfDay(120));
        EXPECT_TRUE(f.grid().isChecked("lhi"));
        // The first channel's filter stays empty and unticked, while the humidity filter takes
        // 80.5 and is ticked.
        EXPECT_TRUE(widget<QLineEdit>(f, "FilterYMax")->text().isEmpty());
        EXPECT_FALSE(widget<QCheckBox>(f, "Filter1Max")->isChecked());
        EXPECT_EQ(widget<QLineEdit>(f, "FilterYMax2")->text(), QLocale().toString(80.5));
        EXPECT_TRUE(widget<QCheckBox>(f, "Filter2Max")->isChecked());
        EXPECT_EQ(reportCell(f, 8, 0)->checkState(), Qt::Checked);
        // No low humidity limit: row 9 takes row 7's text, unticked.
        EXPECT_EQ(reportCell(f, 9, 0)->checkState(), Qt::Unchecked);
        EXPECT_EQ(reportCell(f, 9, 2)->text(), reportCell(f, 7, 2)->text());
    }
    // A logger without limits leaves the filters free.
    {
        SettingsFixture f(SettingsFixture::makeLogger(setupOf(1, 0x01)));
        // Equal codes with zero counts, as in the no-limit visibility case.
        f.logger->config().setLimitCodes(7024, 7024, 0, 0);
        ASSERT_TRUE(f.connect());
        // With no limits the data filter box is enabled and unticked.
        EXPECT_TRUE(widget<QCheckBox>(f, "FilterDataCheck")->isEnabled());
        EXPECT_FALSE(widget<QCheckBox>(f, "FilterDataCheck")->isChecked());
        EXPECT_FALSE(f.grid().isChecked("lhi"));
    }
}

TEST(SettingsTable, ViolationMarksAndBatteryTimeInTheInformationTable)
{
    VirtualLoggerSetup s = setupOf(2, 0x01);
    SettingsFixture f(SettingsFixture::makeLogger(s));
    // With these two flags set, the table marks T high in row 6 and RH low in row 9, and leaves
    // rows 7 and 8 blank.
    f.logger->config().setAlarmFlags(0x08 | 0x10);
    f.logger->config().setU32(sim::ConfigImage::kBatteryDischarge, 1705276800); // 2024-01-15 00:00
    ASSERT_TRUE(f.connect());
    QTableWidget& info = f.page->infoTable();
    EXPECT_EQ(info.item(5, 1)->text(), "Время разряда батареи");
    // The battery discharge time shows as a date only.
    EXPECT_EQ(info.item(5, 2)->text(), cellformat::date(QDate(2024, 1, 15)));
    EXPECT_EQ(info.item(6, 1)->text(), "Нарушение верхней границы T");
    EXPECT_EQ(info.item(6, 2)->text(), "ДА");
    EXPECT_TRUE(info.item(7, 1)->text().isEmpty());
    EXPECT_TRUE(info.item(8, 2)->text().isEmpty());
    EXPECT_EQ(info.item(9, 1)->text(), "Нарушение нижней границы RH");
    // A violation value is shown in red and bold.
    EXPECT_EQ(info.item(9, 2)->foreground().color(), QColor(Qt::red));
    EXPECT_TRUE(info.item(9, 2)->font().bold());
}

TEST(SettingsTable, EditorsOpenByRowKind)
{
    // An RHT logger with alarm and delay flags, started by time, so that every kind of row exists.
    SettingsFixture f(SettingsFixture::makeLogger(setupOf(2, 0x05, 0)));
    ASSERT_TRUE(f.connect());
    // Hidden rows are shown so that each key can open its editor.
    f.grid().showAllRows();
    CellEditing edit(*f.page);
    struct Case
    {
        const char* key;
        const char* editorClass; // nullptr: no editor
    };
    const Case cases[] = {
        {"nm", "QLineEdit"},     {"tw", "QComboBox"},   {"pr", "QTimeEdit"},     {"ts", "QComboBox"},
        {"sch", nullptr},        {"tbeg", "QDateEdit"}, {"tend", "QDateEdit"},   {"ttbeg", "QTimeEdit"},
        {"ttend", "QTimeEdit"},  {"ind", nullptr},      {"lhi", nullptr},        {"thi", "QLineEdit"},
        {"rhhi", "QLineEdit"},   {"tmhi", "QTimeEdit"}, {"tlo", "QLineEdit"},    {"tmlo", "QTimeEdit"},
        {"stdelay", "QLineEdit"}, {"chprof", "QComboBox"}, {"read", nullptr},    {"save", nullptr},
        {"st", "QComboBox"},
    };
    for (const Case& c : cases) {
        // Returns the editor made for the key's value cell, or null for the rows listed with
        // nullptr.
        QWidget* editor = edit.open(c.key);
        if (!c.editorClass) {
            EXPECT_EQ(editor, nullptr) << c.key;
            continue;
        }
        ASSERT_NE(editor, nullptr) << c.key;
        EXPECT_STREQ(editor->metaObject()->className(), c.editorClass) << c.key;
        // Only the three limit value cells carry a double validator, while every line edit shares
        // one length cap.
        const bool number = QStringList{"thi", "rhhi", "tlo"}.contains(c.key);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            EXPECT_EQ(line->maxLength(), SettingsGrid::kMaxTypedLength) << c.key;
            EXPECT_EQ(qobject_cast<const QDoubleValidator*>(line->validator()) != nullptr, number) << c.key;
        }
        // Escape closes each editor before the next key is opened.
        QTest::keyClick(editor, Qt::Key_Escape);
    }
    // The caption column never edits.
    for (int row = 0; row < f.page->pTable().rowCount(); ++row)
        EXPECT_FALSE(f.page->pTable().item(row, 1)->flags() & Qt::ItemIsEditable) << row;

    // Time and date editors start at the cell's value and write it back in the cell's format.
    ASSERT_TRUE(edit.type<QTimeEdit>("pr", [](QTimeEdit& e) {
        // The default 10 s period is the time the editor starts at.
        EXPECT_EQ(e.time(), QTime(0, 0, 10));
        e.setTime(QTime(1, 2, 3));
    }));
    // 1:02:03 is 3723 s, written back in the time-of-day form.
    EXPECT_EQ(f.text("pr"), cellformat::timeOfDay(3723));
    ASSERT_TRUE(edit.type<QDateEdit>("tend", [](QDateEdit& e) { e.setDate(QDate(2025, 2, 3)); }));
    EXPECT_EQ(f.text("tend"), cellformat::date(QDate(2025, 2, 3)));
}

TEST(SettingsTable, NameOfTwentyCharactersStartsTheEditorWithTheDefault)
{
    VirtualLoggerSetup s = setupOf(1, 0);
    // Twenty characters; the cell shows the name as read.
    s.name = "ABCDEFGHIJKLMNOPQRST";
    SettingsFixture f(SettingsFixture::makeLogger(s));
    ASSERT_TRUE(f.connect());
    EXPECT_EQ(f.text("nm"), "ABCDEFGHIJKLMNOPQRST");
    CellEditing edit(*f.page);
    // The editor starts at the default name instead, and committing writes that default into the
    // cell.
    ASSERT_TRUE(edit.type<QLineEdit>("nm", [](QLineEdit& e) { EXPECT_EQ(e.text(), "Dorvat"); }));
    EXPECT_EQ(f.text("nm"), "Dorvat");
}

TEST(SettingsTable, ListsAndTheirChanges)
{
    // Record types: an alarm logger records until full only.
    for (const std::uint8_t ext : {std::uint8_t{0}, std::uint8_t{1}}) {
        SettingsFixture f(SettingsFixture::makeLogger(setupOf(1, ext)));
        ASSERT_TRUE(f.connect());
        CellEditing edit(*f.page);
        // With the alarm flag only the until-full type is offered; the plain logger also offers
        // cyclic.
        const QStringList expected = ext ? QStringList{"До заполнения"} : QStringList{"Циклическая", "До заполнения"};
        EXPECT_EQ(edit.listItems("tw"), expected);
        // The state list has the same three entries in both cases.
        EXPECT_EQ(edit.listItems("st"), QStringList({"Выключен", "Включен", "Ожидание"}));
    }

    // Start type of a delay logger switches the delay row and the schedule rows.
    SettingsFixture f(SettingsFixture::makeLogger(setupOf(1, 0x04)));
    ASSERT_TRUE(f.connect());
    CellEditing edit(*f.page);
    ASSERT_FALSE(f.hidden("stdelay"));
    // By time hides the delay row and shows the schedule; startTypeChoice records 0 for time and 1
    // for button.
    ASSERT_TRUE(edit.choose("ts", "По времени"));
    EXPECT_EQ(f.text("ts"), "По времени");
    EXPECT_TRUE(f.hidden("stdelay"));
    for (const QString& key : kScheduleRows)
        EXPECT_FALSE(f.grid().isRowHidden(key)) << key.toStdString();
    EXPECT_EQ(f.page->startTypeChoice(), 0);
    ASSERT_TRUE(edit.choose("ts", "По кнопке"));
    EXPECT_FALSE(f.hidden("stdelay"));
    EXPECT_TRUE(f.hidden("tbeg"));
    EXPECT_EQ(f.page->startTypeChoice(), 1);

    // A limit check box shows and hides its rows.
    SettingsFixture rht(SettingsFixture::makeLogger(setupOf(2, 0x01)));
    // Every limit code is 0x8000, so there are no limits and the low rows start hidden.
    rht.logger->config().setRhtLimitCodes(0x8000, 0x8000, 0x8000, 0x8000, 0, 0);
    ASSERT_TRUE(rht.connect());
    ASSERT_TRUE(rht.hidden("tlo"));
    // Ticking the low box shows its three rows, and unticking hides them again.
    CellEditing(*rht.page).tick("llo", true);
    EXPECT_FALSE(rht.hidden("tlo"));
    EXPECT_FALSE(rht.hidden("rhlo"));
    EXPECT_FALSE(rht.hidden("tmlo"));
    CellEditing(*rht.page).tick("llo", false);
    EXPECT_TRUE(rht.hidden("rhlo"));
}

TEST(SettingsTable, StateListSendsTheNewStateAtOnce)
{
    SettingsFixture f(SettingsFixture::makeLogger(setupOf(1, 0)));
    ASSERT_TRUE(f.connect());
    ASSERT_EQ(f.dorvat.loggerState, Dorvat::StateOff);
    CellEditing edit(*f.page);
    // Counts requests whose byte at index 1 is the set-state command.
    const auto setStateRequests = [&] {
        int n = 0;
        for (const auto& r : f.logger->requests())
            n += r[1] == Dorvat::CmdSetState ? 1 : 0;
        return n;
    };
    f.logger->clearRequests();
    // Choosing the state the logger already has sends nothing.
    ASSERT_TRUE(edit.choose("st", "Выключен"));
    EXPECT_EQ(setStateRequests(), 0);
    // A new state is sent at once as one request, and both the logger and the device record it.
    ASSERT_TRUE(edit.choose("st", "Ожидание"));
    EXPECT_EQ(setStateRequests(), 1);
    EXPECT_EQ(f.logger->state(), Dorvat::StateWaiting);
    EXPECT_EQ(f.dorvat.loggerState, Dorvat::StateWaiting);

    // The monitor's state reading reaches the row while it is shown.
    f.dorvat.loggerState = Dorvat::StateOn;
    // updateStateRow copies the device's state field into the cell.
    f.page->updateStateRow();
    EXPECT_EQ(f.text("st"), "Включен");

    // Nothing is sent while no logger is connected.
    f.dorvat.connected = false;
    // With connected false the choice still succeeds, but no request goes out, so the count stays
    // 1.
    ASSERT_TRUE(edit.choose("st", "Выключен"));
    EXPECT_EQ(setStateRequests(), 1);
}

TEST(SettingsTable, ButtonsDoNothingWithoutALogger)
{
    SettingsFixture f(SettingsFixture::makeLogger(setupOf(1, 0)));
    ASSERT_TRUE(f.connect());
    // A profile to copy: the copy button would change the name and the period cells.
    ASSERT_TRUE(f.cwd.createFile(QStringLiteral("profiles.ini"), "[last_profile]\nnm=Profile\npr=0:00:05\n"));
    // Disconnected, the read, save and load buttons must send nothing, show nothing and leave the
    // cells untouched, including the invalid period text.
    f.dorvat.connected = false;
    f.logger->clearRequests();
    f.setText("pr", "abc");
    for (const char* key : {"read", "save", "chprof"})
        f.clickButton(key);
    EXPECT_TRUE(f.logger->requests().empty());
    EXPECT_TRUE(f.messages.shown.isEmpty());
    EXPECT_EQ(f.text("pr"), "abc");
    EXPECT_EQ(f.text("nm"), "Dorvat");
    // The same click with the logger connected does copy it: the file is read.
    f.dorvat.connected = true;
    // Connected again, the same load click reads the file and overwrites the name.
    f.clickButton("chprof");
    EXPECT_EQ(f.text("nm"), "Profile");
}

TEST(SettingsTable, EveryDemoModelFillsWithoutError)
{
    // Each listed demo model must connect and show a model text, the on state and a 10 s period.
    for (const char* model : {"T", "RHT", "RHT-A", "2Pt-A", "T-A", "K", "PT", "RHTP", "MA", "2MV", "T-D"}) {
        SettingsFixture f(makeDemoLogger(model));
        ASSERT_TRUE(f.connect()) << model;
        EXPECT_TRUE(f.page->infoTable().item(1, 2)->text().startsWith("Dorvat-M-")) << model;
        EXPECT_EQ(f.text("st"), "Включен") << model;
        EXPECT_EQ(f.text("pr"), cellformat::timeOfDay(10)) << model;
    }
}

// A limit the logger does not have leaves its cell empty, however the table was filled before,
// and Save then keeps it off instead of writing the old text as a limit.
TEST(SettingsTable, ALimitThatIsOffEmptiesItsCellAndStaysOffThroughSave)
{
    // A temperature high limit of 25 is set first, so the cell holds text before the second read.
    SettingsFixture f(SettingsFixture::makeLogger(setupOf(2, 0x01)));
    f.logger->config().setRhtLimitCodes(0x8000, sim::rawcodes::rhtTempLimitCode(25), 0x8000,
                                        sim::rawcodes::rhtHumLimitCode(60), 0, 0);
    ASSERT_TRUE(f.connect());
    EXPECT_EQ(f.text("thi"), "25");

    const std::uint16_t humidity = sim::rawcodes::rhtHumLimitCode(60);
    // Same logger with the temperature high limit now off; reconnecting must empty thi instead of
    // keeping 25.
    f.logger->config().setRhtLimitCodes(0x8000, 0x8000, 0x8000, humidity, 0, 0);
    ASSERT_TRUE(f.connect());
    EXPECT_TRUE(f.text("thi").isEmpty());
    EXPECT_EQ(f.text("rhhi"), "60");

    // Save with Yes, then read again: the logger keeps 0x8000 for the temperature limit and the
    // humidity code as set.
    f.messages.answers = {true};
    f.clickButton("save");
    ASSERT_TRUE(f.connect());
    EXPECT_EQ(field::get(f.dorvat.configRHT, cfg::c::tempHighLimit), 0x8000);
    EXPECT_EQ(field::get(f.dorvat.configRHT, cfg::c::humHighLimit), humidity);
    EXPECT_TRUE(f.text("thi").isEmpty());
}
