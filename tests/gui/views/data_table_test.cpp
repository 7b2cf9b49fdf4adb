/*
 * Tests the table model that lays shown sessions out as rows of records and the record filter that
 * picks which records it keeps. The first column numbers the rows; each session then adds a time
 * column followed by its value columns. Sessions come from the hand-made data helpers. The fixture
 * sets a Russian default locale before every test, so numbers carry a decimal comma. Filter
 * results are compared as kept record indices per session, then handed to the model through
 * setKept.
 */
#include "core/text/Dictionary.h"
#include "core/config/DateTimeText.h"
#include "gui/views/DataTableModel.h"
#include "gui/views/RecordFilter.h"
#include "tests/gui/views/ViewData.h"

#include <gtest/gtest.h>

using namespace viewdata;

namespace {

QString cell(const DataTableModel& model, int row, int column)
{
    // With the default role; a cell past a session's end converts to an empty QString.
    return model.data(model.index(row, column)).toString();
}

QString header(const DataTableModel& model, int column)
{
    return model.headerData(column, Qt::Horizontal).toString();
}

class DataTable : public ::testing::Test
{
protected:
    // setDefault is process-wide, so resetting it here undoes the English locale a previous test
    // may have left.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    Dictionary dict;
    // Declared after dict, so dict is constructed first and already exists when the model is built
    // from it.
    DataTableModel model{dict};
};

// Values of channel 1 of every row of the model's first session column block.
QStringList column(const DataTableModel& model, int col)
{
    QStringList texts;
    // Reads the column top to bottom over every row, so a session shorter than the longest yields
    // empty strings at its tail.
    for (int r = 0; r < model.rowCount(); ++r)
        texts << cell(model, r, col);
    return texts;
}

} // namespace

TEST_F(DataTable, LayoutOfSessionsOfDifferentLengths)
{
    model.setSessions(tLogger({temperatures({20, 21, -3}), temperatures({100})}), {}, {});
    // N × (C + 1) + 1 columns; as many rows as the longest session.
    ASSERT_EQ(model.columnCount(), 2 * 2 + 1);
    // Sessions of 3 and 1 records: N = 2, C = 1 gives 5 columns, and the longest session gives 3
    // rows.
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(header(model, 0), QStringLiteral("Номер"));
    EXPECT_EQ(header(model, 1), QStringLiteral("Сессия 0. Время"));
    EXPECT_EQ(header(model, 2), QStringLiteral("T,°C"));
    EXPECT_EQ(header(model, 3), QStringLiteral("Сессия 1. Время"));
    EXPECT_TRUE(model.isTimeColumn(1));
    EXPECT_TRUE(model.isTimeColumn(3));
    EXPECT_FALSE(model.isTimeColumn(2));

    EXPECT_EQ(column(model, 0), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(column(model, 2), (QStringList{"20,00", "21,00", "-3,00"}));
    // The shorter session leaves empty cells below its end.
    EXPECT_EQ(column(model, 4), (QStringList{"100,00", "", ""}));
    // tLogger's default period is 10 s, so row 1 of session 0 is at kStart + 10.
    EXPECT_EQ(cell(model, 1, 1), dateTimeText(kStart + 10));
    EXPECT_EQ(cell(model, 2, 3), QString());

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    model.setSessions(tLogger({temperatures({20}), temperatures({100})}), {}, {});
    EXPECT_EQ(cell(model, 0, 4), QStringLiteral("100.00"));
}

TEST_F(DataTable, FullMemoryIsShownWhole)
{
    const std::size_t records = 524288; // a "T" logger's whole ring
    // One word per "T" record, so 2 bytes each; a 1 s period puts the last row at kStart + 524287.
    model.setSessions(tLogger({QByteArray(int(records * 2), '\0')}, 1), {}, {});
    ASSERT_EQ(model.rowCount(), int(records));
    EXPECT_EQ(cell(model, int(records) - 1, 0), QStringLiteral("524287"));
    EXPECT_EQ(cell(model, int(records) - 1, 1), dateTimeText(kStart + records - 1));
}

TEST_F(DataTable, PressureHeaderOfEachTableKind)
{
    ShownSessions pt = twoChannels({{{0, 0}}});
    // twoChannels builds a typeCode 5 session; 6 switches column 3 to the pressure header whose
    // form depends on the style.
    pt.ctx.typeCode = 6;
    const struct
    {
        DataTableModel::HeaderStyle style;
        const char* header;
    } cases[] = {
        {DataTableModel::HeaderStyle::Built, "D,бар"},
        {DataTableModel::HeaderStyle::Filtered, "P,бар"},
        {DataTableModel::HeaderStyle::Cancelled, "Pбар"},
    };
    for (const auto& c : cases) {
        model.setSessions(pt, QStringLiteral("D"), QStringLiteral("бар"), c.style);
        EXPECT_EQ(header(model, 2), QStringLiteral("T,°C"));
        EXPECT_EQ(header(model, 3), QString::fromUtf8(c.header));
    }
    // A model without known channels writes no headers but still fills the cells.
    // No group separator in "0.00".
    model.setSessions(twoChannels({{{7, 1234}}}), {}, {});
    EXPECT_EQ(header(model, 1), QString());
    EXPECT_EQ(cell(model, 0, 3), QStringLiteral("1234,00"));
}

TEST_F(DataTable, FilterCases)
{
    // Channel 1, channel 2 per record; a second session of another length.
    const ShownSessions data = twoChannels({{{100, 50}, {20, 50}, {60, 50}, {99, 101}, {21, 19}, {150, 50}},
                                            {{10, 50}, {60, 60}}});
    // Sets channel 1's upper, then its lower bound. The band keeps values at or outside the
    // bounds. For 100/20, session 0's values 100, 20, 60, 99, 21 and 150 keep records 0, 1 and 5,
    // and session 1's 10 keeps record 0.
    auto band = [](double upper, double lower) {
        RecordFilter f;
        f.channels[0].upper = upper;
        f.channels[0].lower = lower;
        return f;
    };
    RecordFilter channel2;
    channel2.channels[1].upper = 100;
    RecordFilter window;
    // At 10 s per record, this window covers records 1 to 3 of session 0.
    window.windowStart = kStart + 10;
    window.windowEnd = kStart + 30;
    RecordFilter bandAndWindow = band(100, 20);
    // The window covers records 1 to 5, and of those the 100/20 band keeps 20 (record 1) and 150
    // (record 5).
    bandAndWindow.windowStart = kStart + 10;
    bandAndWindow.windowEnd = kStart + 50;
    // With both bounds at 60, every value is at or above the upper or at or below the lower, so
    // nothing is dropped.
    RecordFilter equalBounds = band(60, 60);

    const struct
    {
        const char* name;
        RecordFilter filter;
        RecordFilter::Kept kept;
    } cases[] = {
        // Equal to a bound stays; 20 < value < 100 goes.
        {"100/20 band", band(100, 20), {{0, 1, 5}, {0}}},
        {"upper bound only", [] { RecordFilter f; f.channels[0].upper = 100; return f; }(), {{0, 5}, {}}},
        {"channel 2 alone", channel2, {{3}, {}}},
        // Both ends of the window are inside it.
        {"time window", window, {{1, 2, 3}, {}}},
        {"values and time", bandAndWindow, {{1, 5}, {}}},
        {"equal bounds", equalBounds, {{0, 1, 2, 3, 4, 5}, {0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.filter.inverted());
        EXPECT_EQ(c.filter.apply(data), c.kept);
    }

    // A record kept for channel 2 still shows channel 1; kept records start at the first row.
    model.setSessions(data, {}, {});
    // Only record 3 has channel 2 above 100 (101). Row numbering restarts at 0. Session 1 keeps
    // nothing, so its value column 5 is empty.
    model.setKept(channel2.apply(data));
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(header(model, 0), QString());
    EXPECT_EQ(cell(model, 0, 0), QStringLiteral("0"));
    EXPECT_EQ(cell(model, 0, 1), dateTimeText(kStart + 30));
    EXPECT_EQ(cell(model, 0, 2), QStringLiteral("99,00"));
    EXPECT_EQ(cell(model, 0, 3), QStringLiteral("101,00"));
    EXPECT_EQ(cell(model, 0, 5), QString());
}

TEST_F(DataTable, InvertedFilters)
{
    RecordFilter f;
    // An upper bound below the lower one is inverted, and so is a window ending before it starts;
    // equal window ends are not.
    f.channels[1].upper = 19.99;
    f.channels[1].lower = 20;
    EXPECT_TRUE(f.inverted());
    RecordFilter w;
    w.windowStart = kStart + 1;
    w.windowEnd = kStart;
    EXPECT_TRUE(w.inverted());
    w.windowEnd = kStart + 1;
    EXPECT_FALSE(w.inverted());
    EXPECT_TRUE(RecordFilter{}.empty());
}
