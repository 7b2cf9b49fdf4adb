/*
 * Drives the report settings page through its grid: the layout and labels, the check on limit
 * text, the locks for each alarm kind, the report.ini round trip, the data window and the report
 * button. page() builds the page on first use, so a test can write report.ini into the temporary
 * directory before the page reads it. The fixture sets the Russian locale, because the expected
 * texts use Russian captions and a decimal comma. It also plugs scripted message and file dialogs
 * into the form, so each message shown is recorded in messages.shown instead of opening a window.
 */
#include "ReportRig.h"

#include "core/reports/ReportSettingsStore.h"
#include "gui/app/TMainForm.h"
#include "gui/reports/ReportCellDelegate.h"
#include "gui/reports/ReportPage.h"
#include "gui/reports/ReportPreview.h"
#include "gui/reports/ReportSettingsGrid.h"
#include "report/ReportDocument.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedMessages.h"

#include <QFile>
#include <QFontMetrics>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace reports;

namespace {

class ReportPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Russian locale by default, so "-12,5" parses and limits show as "0,00" with the comma
        // these tests expect.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        form.setMessages(&messages);
        form.setFileDialogs(&dialogs);
    }
    // TearDown runs before the members are destroyed. The messages and dialogs members are
    // declared after form and so are destroyed before it; clearing the pointers here keeps the
    // form from holding pointers to them. The C locale is put back so later tests do not inherit
    // Russian formats.
    void TearDown() override
    {
        form.setMessages(nullptr);
        form.setFileDialogs(nullptr);
        QLocale::setDefault(QLocale::c());
    }

    QString iniPath() const { return dir.filePath(QStringLiteral("report.ini")); }
    // Built on first use rather than in SetUp, so a test can write report.ini at iniPath() first
    // and have the constructor read it; later calls return the same page.
    ReportPage& page()
    {
        if (!page_)
            page_ = new ReportPage(form, rig.dorvat, rig.store, iniPath());
        return *page_;
    }
    ReportSettingsGrid& grid() { return page().grid(); }

    QTemporaryDir dir;
    ReportRig rig;
    TMainForm form{AppSettings{}};
    ScriptedMessages messages;
    ScriptedFileDialogs dialogs;
    // Null until page() is first called.
    ReportPage* page_ = nullptr;
};

} // namespace

TEST_F(ReportPageTest, GridLayout)
{
    QTableWidget& t = grid().table();
    // Column 0 holds the tick boxes, column 1 the labels or the left-hand buttons, and column 2
    // the values or the right-hand buttons.
    EXPECT_EQ(t.rowCount(), 17);
    EXPECT_EQ(t.columnCount(), 3);
    EXPECT_EQ(t.columnWidth(0), 20);
    EXPECT_GE(t.columnWidth(1), 145) << "at least the designed width; wider when a label needs it";
    EXPECT_EQ(t.columnWidth(2), 170);
    for (int row = 0; row < 17; ++row) {
        // Rows 0, 5, 12 and 15 are grey section rows; row 12 is also inside the checkable range
        // 6..12, so it is both grey and checkable.
        const bool grey = row == 0 || row == 5 || row == 12 || row == 15;
        EXPECT_EQ(t.item(row, 1)->background().color() == QColor(Qt::lightGray), grey) << row;
        const bool check = row >= 6 && row <= 12;
        EXPECT_EQ(bool(t.item(row, 0)->flags() & Qt::ItemIsUserCheckable), check) << row;
    }
    EXPECT_EQ(grid().cellText(1, 0), QStringLiteral("ПОДГОТОВКА ОТЧЕТА"));
    EXPECT_EQ(grid().cellText(1, 6), QStringLiteral("Канал 1, верх"));
    EXPECT_EQ(grid().cellText(1, 11), QStringLiteral("Канал 3, низ"));
    // Each tuple is column, row, caption: the min and max buttons sit in column 1 of rows 13 and
    // 14, and the save and report buttons share row 16.
    for (const auto& [column, row, text] : {std::tuple{1, 13, "Минимум"}, std::tuple{1, 14, "Максимум"},
                                            std::tuple{1, 16, "Сохранить настройки"}, std::tuple{2, 16, "Cформировать отчет"}}) {
        QPushButton* b = grid().button(column, row);
        ASSERT_NE(b, nullptr) << row;
        EXPECT_EQ(b->text(), QString::fromUtf8(text));
        EXPECT_EQ(b->size(), QSize(120, 18));
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), 120) << "the caption is not cut";
        // Every button is compared against the font of the Минимум button.
        EXPECT_EQ(b->font(), grid().button(1, 13)->font()) << "one font for all the buttons";
    }
    // Column 2 of row 1 is the document name cell, which report.ini fills when the file exists.
    EXPECT_TRUE(grid().cellText(2, 1).isEmpty()) << "no report.ini: the cells stay empty";
}

TEST_F(ReportPageTest, RowLabelsPerModel)
{
    // relabelForModel takes a model code and an optional pressure output; the limit rows 6..11
    // come two per channel, upper then lower, and their labels are read back from column 1.
    grid().relabelForModel(9, {});
    EXPECT_EQ(grid().cellText(1, 10), QStringLiteral("Давление,мм.рт.ст., верх"));
    EXPECT_EQ(grid().cellText(1, 11), QStringLiteral("Давление,мм.рт.ст., низ"));
    EXPECT_EQ(grid().cellText(1, 8), QStringLiteral("Влажность,%, верх"));
    grid().relabelForModel(3, {});
    EXPECT_EQ(grid().cellText(1, 6), QStringLiteral("Температура 1,°C,верх"));
    // Long labels show whole: upper and lower must be told apart.
    const QFontMetrics fm(grid().table().font());
    EXPECT_GT(grid().table().columnWidth(1), fm.horizontalAdvance(grid().cellText(1, 9)));
    EXPECT_EQ(grid().cellText(1, 10), QStringLiteral("Не используется"));
    // Given a PtOutput, the label of row 9 takes its name and unit from it; the 0 and 20 fields
    // are not checked here.
    grid().relabelForModel(6, PtOutput{QStringLiteral("Давление"), QStringLiteral("кгс/см2"), 0, 20});
    EXPECT_EQ(grid().cellText(1, 9), QStringLiteral("Давление,кгс/см2, низ"));
    // A rebuild must not fall back to the plain channel labels seen in GridLayout.
    grid().buildReportSettingsTable();
    EXPECT_EQ(grid().cellText(1, 9), QStringLiteral("Давление,кгс/см2, низ")) << "a rebuild keeps the model's labels";
}

TEST_F(ReportPageTest, LimitCellsTakeNumbersOnly)
{
    const ReportCellDelegate delegate(form.dictionary(), messages);
    // acceptLimit parses with the default Russian locale, so the comma in "-12,5" is a decimal
    // point and the value passes with no message, while a number followed by a word fails with
    // exactly one error.
    EXPECT_TRUE(delegate.acceptLimit(QStringLiteral("-12,5")));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_FALSE(delegate.acceptLimit(QStringLiteral("12 градусов")));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, ScriptedMessages::Kind::Error);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Неверный формат границ!"));
}

TEST_F(ReportPageTest, AlarmLoggersLockTheirLimits)
{
    QTableWidget& t = grid().table();
    // Column 0 is a tick box, so its lock is the user-checkable flag; column 2 is locked through
    // the editable flag.
    const auto editable = [&](int row, int column) {
        const Qt::ItemFlag flag = column == 0 ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
        return bool(t.item(row, column)->flags() & flag);
    };
    // Kind T with true locks every tick and value from the channel rows down through the min/max
    // rows 13 and 14.
    grid().applyLocks(AlarmKind::T, true);
    for (int row = 6; row <= 14; ++row)
        for (int column : {0, 2})
            EXPECT_FALSE(editable(row, column)) << row << "," << column;
    // Kind RHT with false keeps the limit value of row 8 locked, but leaves the time-window tick
    // in row 12 and the start cell in row 13 editable.
    grid().applyLocks(AlarmKind::RHT, false);
    EXPECT_FALSE(editable(8, 2));
    EXPECT_TRUE(editable(12, 0)) << "no limit set: the time window stays free";
    EXPECT_TRUE(editable(13, 2));
    // Each call sets the locks afresh: kind None frees cells that the T call above had locked.
    grid().applyLocks(AlarmKind::None, false);
    EXPECT_TRUE(editable(6, 0));
    EXPECT_TRUE(editable(11, 2));
}

TEST_F(ReportPageTest, SaveWithoutIniWritesEveryKeyUnticked)
{
    // Pressing save with no report.ini in the directory creates the file.
    grid().button(1, 16)->click();
    QFile f(iniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The leading newline anchors each key at the start of a line, so "\n0=0" cannot match inside
    // "10=0"; all of the keys 0..6 must hold 0.
    for (int n = 0; n <= 6; ++n)
        EXPECT_TRUE(text.contains(QStringLiteral("\n%1=0").arg(n))) << n;
    EXPECT_TRUE(text.contains(QStringLiteral("верх3=")));
    EXPECT_FALSE(text.contains(QStringLiteral("символ_давления")));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ReportPageTest, IniFillsTheCellsAndThePressureSymbol)
{
    QFile f(iniPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file holds only the name and the pressure symbol, so every other cell must take its
    // default value.
    f.write(QStringLiteral("[заголовки]\nимя=Акт\nсимвол_давления=Q\n").toUtf8());
    f.close();
    EXPECT_EQ(grid().cellText(2, 1), QStringLiteral("Акт"));
    EXPECT_EQ(grid().cellText(2, 2), QStringLiteral("Объект 1"));
    // Limit cells default to zero, written with the Russian decimal comma.
    EXPECT_EQ(grid().cellText(2, 6), QStringLiteral("0,00"));
    EXPECT_EQ(grid().cellText(2, 13), QStringLiteral("01.12.2014"));
    EXPECT_FALSE(grid().isChecked(6));
    // The symbol goes to the form, not into a grid cell.
    EXPECT_EQ(form.pressureSymbol(), QStringLiteral("Q"));
}

TEST_F(ReportPageTest, DataRangeGoesIntoTheWindowCells)
{
    rig.makeT({20, 21, 22, 23});
    // dataArrived copies the first and last sample times into rows 13 and 14; the start cell shows
    // the date alone, and the end cell shows the date and the time.
    page().dataArrived();
    EXPECT_EQ(grid().cellText(2, 13), QStringLiteral("01.12.2014"));
    EXPECT_EQ(grid().cellText(2, 14), QStringLiteral("01.12.2014 00:30:00"));
    // After the start cell is spoiled, pressing Минимум (column 1, row 13) writes the first sample
    // time back.
    grid().setCellText(2, 13, QStringLiteral("x"));
    grid().button(1, 13)->click();
    EXPECT_EQ(grid().cellText(2, 13), QStringLiteral("01.12.2014"));
}

TEST_F(ReportPageTest, ReportButtonChecksAndShowsThePreview)
{
    // No data.
    EXPECT_EQ(page().createReport(), nullptr);
    // With no samples, createReport returns null and shows this single message.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Нет данных для отчета!")});

    // Two samples: the warning, and the report all the same.
    messages.shown.clear();
    rig.makeT({20, 40});
    // Channel 1's upper limit is 30 and ticked: of the samples 20 and 40 only 40 lies above it, so
    // the preview below lists one row.
    grid().setCellText(2, 6, QStringLiteral("30"));
    grid().setChecked(6, true);
    ReportPreview* preview = page().createReport();
    ASSERT_NE(preview, nullptr);
    // The warning about too few samples does not stop the report from being built.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Для построения графика нужно более 2ух измерений")});
    EXPECT_EQ(messages.shown[0].kind, ScriptedMessages::Kind::Warning);
    EXPECT_EQ(preview->document().content().rows.size(), 1u);
    EXPECT_EQ(preview->document().pageCount(), 2) << "title page, then the table";
    // Page indexes start at 0: lastPage goes to 1, nextPage on the last page stays there, and
    // firstPage returns to 0.
    preview->lastPage();
    EXPECT_EQ(preview->currentPage(), 1);
    preview->nextPage();
    EXPECT_EQ(preview->currentPage(), 1);
    preview->firstPage();
    EXPECT_EQ(preview->currentPage(), 0);
    const double zoom = preview->zoom();
    preview->zoomIn();
    EXPECT_GT(preview->zoom(), zoom);
    preview->close();

    // A limit that is not a number: the message and no preview.
    messages.shown.clear();
    rig.makeT({20, 40, 50, 60});
    // Row 7 gets text that is not a number and is ticked, while row 6 still holds the valid 30
    // from above.
    grid().setCellText(2, 7, QStringLiteral("минус пять"));
    grid().setChecked(7, true);
    EXPECT_EQ(page().createReport(), nullptr);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Неверный формат границ!")});
    EXPECT_EQ(messages.shown[0].kind, ScriptedMessages::Kind::Error);
}
