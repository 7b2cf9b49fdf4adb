/*
 * Tests how CsvWriter turns a logger's sessions into text, plus its number helper and ClockText.
 * The fixture fills a Dorvat and a SessionStore by hand, with no device attached. write() builds a
 * writer for one style and locale, sets an optional header, and writes into an in-memory buffer,
 * returning the bytes. Each test changes the period, start time or session bytes before calling
 * write, so those fields are read at write time. The time tests compare the hand-made date text
 * against Qt's own formatting.
 */
#include "core/device/Dorvat.h"
#include "core/files/ClockText.h"
#include "core/files/CsvWriter.h"
#include "core/measure/SessionStore.h"
#include "core/text/ClockSeconds.h"
#include "sim/VirtualHidBackend.h"

#include <QBuffer>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// A "T" logger, period 90 s, one session from 2024-03-05 14:30:00 with the codes 23.0625 °C,
// -0.5 °C and 0.25 °C, and a trailing byte of a record that never finished.
class CsvTest : public ::testing::Test
{
protected:
    CsvTest()
    {
        dorvat.typeCode = 1;
        dorvat.channelCount = 1;
        dorvat.valueCount = 1;
        dorvat.period = 90;
        dorvat.sessionCount = 1;
        dorvat.sessionInfo[0].startTime =
            clockseconds::fromDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 30), QTimeZone::utc()));
        // The seven bytes hold three whole two-byte records and one left-over byte, so each style
        // prints exactly three records.
        store.sessions.emplace_back(QByteArray("\x71\x01\xF8\xFF\x04\x00\x07", 7));
    }

    // A failed write is recorded as a test failure, but the buffer's bytes are still returned for
    // comparison.
    QByteArray write(CsvWriter::Style style, const QLocale& locale, const QStringList& header = {})
    {
        CsvWriter writer(style, locale);
        writer.setHeader(header);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        EXPECT_TRUE(writer.write(dorvat, store, out));
        return out.data();
    }

    // Members are constructed in declaration order, so none exists before dorvat is built on it.
    VirtualHidBackend none{false};
    Dorvat dorvat{none};
    SessionStore store;
};

} // namespace

TEST_F(CsvTest, DumpIsLocaleIndependent)
{
    // Times step by the 90-second period: 14:30:00, 14:31:30, 14:33:00. Dump keeps '.' and ','
    // even under a Russian locale.
    const QByteArray expected = "0,0,2024-03-05T14:30:00,23.0625\n"
                                "0,1,2024-03-05T14:31:30,-0.5\n"
                                "0,2,2024-03-05T14:33:00,0.25\n";
    EXPECT_EQ(write(CsvWriter::Style::Dump, QLocale::c()), expected);
    EXPECT_EQ(write(CsvWriter::Style::Dump, QLocale(QLocale::Russian, QLocale::Russia)), expected);
    // DumpRaw prints the raw codes of the same records. 369/16 = 23.0625 and 4/16 = 0.25, and
    // 65528 read as signed 16 bits is -8, with -8/16 = -0.5.
    EXPECT_EQ(write(CsvWriter::Style::DumpRaw, QLocale::c()),
              "0,0,2024-03-05T14:30:00,369\n0,1,2024-03-05T14:31:30,65528\n0,2,2024-03-05T14:33:00,4\n");
}

// The dump makes a day's date once and the clock by hand after it: every record's time still
// reads as the whole conversion gives it, across midnights, a period of a day and more, and a
// dump longer than one output block.
TEST_F(CsvTest, DumpTimesFollowEveryRecordAcrossDays)
{
    struct Case
    {
        std::uint32_t start;
        std::uint32_t period;
        int records;
    } const cases[] = {
        {clockseconds::fromDateTime(QDateTime(QDate(2024, 2, 28), QTime(23, 59, 50), QTimeZone::utc())), 7, 40},
        {clockseconds::fromDateTime(QDateTime(QDate(2023, 12, 31), QTime(0, 0, 1), QTimeZone::utc())), 86399, 5},
        {clockseconds::fromDateTime(QDateTime(QDate(2023, 12, 31), QTime(12, 0), QTimeZone::utc())), 90061, 4},
        {0, 1, 5000},
    };
    for (const Case& c : cases) {
        dorvat.period = c.period;
        dorvat.sessionInfo[0].startTime = c.start;
        store.sessions.front() = SESSION(QByteArray("\x11\x00", 2).repeated(c.records)); // 1.0625 °C
        const QList<QByteArray> lines = write(CsvWriter::Style::Dump, QLocale::c()).split('\n');
        // The last line ends with '\n', so split gives one empty piece after the records, hence
        // records + 1.
        ASSERT_EQ(lines.size(), c.records + 1) << c.start;
        for (int k = 0; k < c.records; ++k) {
            // The expected time is computed independently: start + k * period in 64 bits,
            // formatted by ClockText::iso.
            const QByteArray expected = "0," + QByteArray::number(k) + ","
                                      + ClockText::iso(std::int64_t(c.start) + std::int64_t(k) * c.period).toLatin1()
                                      + ",1.0625";
            ASSERT_EQ(lines[k], expected) << c.start << " " << k;
        }
    }
}

TEST_F(CsvTest, SpreadsheetFollowsTheLocale)
{
    const QStringList header{QStringLiteral("Сессия"), QStringLiteral("Номер"), QStringLiteral("Время"),
                             QStringLiteral("Температура")};
    const QByteArray ru = write(CsvWriter::Style::Spreadsheet, QLocale(QLocale::Russian, QLocale::Russia), header);
    // In Spreadsheet style under Russian, the output starts with the UTF-8 byte order mark,
    // separates fields with ';', writes decimal commas and dd.MM.yyyy dates, and ends lines with
    // CRLF.
    EXPECT_EQ(ru, QByteArray("\xEF\xBB\xBF") + QStringLiteral("Сессия;Номер;Время;Температура\r\n"
                                                              "0;0;05.03.2024 14:30:00;23,0625\r\n"
                                                              "0;1;05.03.2024 14:31:30;-0,5\r\n"
                                                              "0;2;05.03.2024 14:33:00;0,25\r\n")
                                                   .toUtf8());

    const QByteArray en = write(CsvWriter::Style::Spreadsheet, QLocale(QLocale::English, QLocale::UnitedStates));
    // With no header given, the first line after the byte order mark is already a record.
    EXPECT_TRUE(en.startsWith("\xEF\xBB\xBF" "0,0,")) << en.toStdString();
    EXPECT_TRUE(en.contains(",23.0625\r\n")) << en.toStdString();
    // Depending on the locale data, the US short time puts either a narrow no-break space (E2 80
    // AF in UTF-8) or a plain space before PM, so either form is accepted.
    EXPECT_TRUE(en.contains("3/5/24 2:31:30\xE2\x80\xAFPM,-0.5") || en.contains("3/5/24 2:31:30 PM,-0.5"))
        << en.toStdString();
}

TEST(CsvNumbers, ShortestTextThatReadsBack)
{
    // plainNumber gives the shortest text that reads back to the same float, with no exponent for
    // 1234567 and an empty string for NaN.
    EXPECT_EQ(CsvWriter::plainNumber(0.1f), QStringLiteral("0.1"));
    EXPECT_EQ(CsvWriter::plainNumber(745.74f), QStringLiteral("745.74"));
    EXPECT_EQ(CsvWriter::plainNumber(1234567.0f), QStringLiteral("1234567"));
    EXPECT_EQ(CsvWriter::plainNumber(22.460943f).toFloat(), 22.460943f);
    EXPECT_EQ(CsvWriter::plainNumber(std::numeric_limits<float>::quiet_NaN()), QString());
}

// The hand-made time texts agree with Qt's own formatting across day, leap-year and range edges.
TEST(CsvTimes, ClockTextMatchesQtFormatting)
{
    const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    ClockText local(ru);
    // The cases are the epoch, one second before it, 400 days and 7 seconds before it, a leap day,
    // the last second of a day and the midnight after it, and the largest 32-bit unsigned count.
    for (const std::int64_t seconds : {std::int64_t(0), std::int64_t(-1), std::int64_t(-86400 * 400 - 7),
                                       std::int64_t(951782400) /* 2000-02-29 */, std::int64_t(1709251199),
                                       std::int64_t(1709251200), std::int64_t(0xFFFFFFFF)}) {
        const QDateTime at = epoch.addSecs(seconds);
        EXPECT_EQ(ClockText::iso(seconds), at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))) << seconds;
        EXPECT_EQ(local.localDateTime(seconds),
                  ru.toString(at.date(), QLocale::ShortFormat) + QLatin1Char(' ') + at.time().toString(QStringLiteral("HH:mm:ss")))
            << seconds;
    }
}
