// The exported workbook as a spreadsheet reader sees it, and what a failed or cancelled export
// leaves behind.
#include "core/device/Dorvat.h"
#include "core/device/ModelCode.h"
#include "core/files/WorkbookTexts.h"
#include "core/files/XlsxWriter.h"
#include "core/measure/SessionStore.h"
#include "core/text/ClockSeconds.h"
#include "core/text/Dictionary.h"
#include "sim/VirtualHidBackend.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/XlsxReadback.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

QDateTime wallClock(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

QByteArray words(std::initializer_list<std::uint16_t> codes)
{
    QByteArray bytes;
    for (std::uint16_t c : codes)
        bytes.append(char(c & 0xFF)).append(char(c >> 8));
    return bytes;
}

void useModel(Dorvat& dorvat, std::uint8_t typeCode)
{
    dorvat.typeCode = typeCode;
    dorvat.channelCount = model::channelCount(typeCode);
    dorvat.valueCount = model::valueCount(typeCode, dorvat.channelCount);
}

constexpr std::size_t kManyRecords = 65536;

class XlsxExport : public ::testing::Test
{
protected:
    XlsxExport()
    {
        useModel(dorvat, model::kT);
        dorvat.period = 90;
        dorvat.deviceName = QStringLiteral("Склад 3");
        dorvat.serialNumber = 9218;
    }

    void addSession(const QDateTime& start, const QByteArray& bytes)
    {
        dorvat.sessionInfo[store.size()].startTime = clockseconds::fromDateTime(start);
        store.sessions.emplace_back(bytes);
        dorvat.sessionCount = std::uint8_t(store.size());
    }

    WorkbookTexts texts() const
    {
        return workbookTexts(dorvat, dict,
                             {QStringLiteral("Акт"), QStringLiteral("Объект 1"), QStringLiteral("Организация 1"),
                              QStringLiteral("Исполнитель 1")},
                             QStringLiteral("P"));
    }

    XlsxWriter::Result exportTo(const QString& path, const XlsxWriter::Callbacks& callbacks = {})
    {
        return writer.write(path, texts(), measure::SessionRecords(dorvat, store), callbacks);
    }

    // One session of many "T" records: a sheet far larger than the file size limit below.
    void fillRecords()
    {
        QByteArray bytes(2 * kManyRecords, '\0');
        for (int i = 0; i < bytes.size(); i += 2)
            bytes[i] = char(i / 2 % 400);
        store.clear();
        addSession(wallClock(2024, 1, 1, 0, 0), bytes);
    }

    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot); }

    VirtualHidBackend none{false};
    Dorvat dorvat{none};
    SessionStore store;
    Dictionary dict;
    XlsxWriter writer;
    QTemporaryDir dir;
};

TEST_F(XlsxExport, TwoSessionsOfATLoggerSideBySide)
{
    // 23.0625 °C, -0.5 °C, 23.1 °C (not exact in binary) and 0.25 °C.
    addSession(wallClock(2024, 3, 5, 14, 30), words({369, 0xFFF8, 370}));
    addSession(wallClock(2024, 12, 31, 23, 59), words({4, 369}));
    const QString path = dir.filePath(QStringLiteral("out.xlsx"));
    ASSERT_EQ(exportTo(path), XlsxWriter::Result::Written) << writer.errorString().toStdString();

    const XlsxSheet sheet = readXlsx(path);
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    ASSERT_EQ(sheet.sheets.size(), 1);
    EXPECT_EQ(sheet.columns, 5);
    EXPECT_EQ(sheet.rows, 6);

    const struct
    {
        const char* address;
        QString text;
    } texts[] = {
        {"A1", QStringLiteral("Акт")},
        {"A2", QStringLiteral("Объект 1")},
        {"A3", QStringLiteral("Организация 1")},
        {"A4", QStringLiteral("Исполнитель 1")},
        {"A5", QStringLiteral("Имя устройства: Склад 3")},
        {"A6", QStringLiteral("Серийный номер: 9218")},
        {"B1", QStringLiteral("Время.Сессия 0")},
        {"C1", QStringLiteral("T, °C")},
        {"D1", QStringLiteral("Время.Сессия 1")},
        {"E1", QStringLiteral("T, °C")},
    };
    for (const auto& t : texts) {
        const XlsxCell cell = sheet.cell(QLatin1String(t.address));
        EXPECT_EQ(cell.kind, XlsxCell::Kind::Text) << t.address;
        EXPECT_EQ(cell.text, t.text) << t.address;
    }

    const struct
    {
        const char* address;
        QDateTime time;
    } times[] = {
        {"B2", wallClock(2024, 3, 5, 14, 30)},
        {"B3", wallClock(2024, 3, 5, 14, 31, 30)},
        {"B4", wallClock(2024, 3, 5, 14, 33)},
        {"D2", wallClock(2024, 12, 31, 23, 59)},
        {"D3", wallClock(2025, 1, 1, 0, 0, 30)},
    };
    for (const auto& t : times) {
        const XlsxCell cell = sheet.cell(QLatin1String(t.address));
        EXPECT_EQ(cell.kind, XlsxCell::Kind::Date) << t.address;
        EXPECT_EQ(cell.date, t.time) << t.address << " " << cell.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(cell.format, QStringLiteral("dd.mm.yy hh:mm:ss")) << t.address;
    }

    const struct
    {
        const char* address;
        float value;
    } values[] = {
        {"C2", 23.0625f}, {"C3", -0.5f}, {"C4", 370 / 16.0f}, {"E2", 0.25f}, {"E3", 23.0625f},
    };
    for (const auto& v : values) {
        const XlsxCell cell = sheet.cell(QLatin1String(v.address));
        EXPECT_EQ(cell.kind, XlsxCell::Kind::Number) << v.address;
        EXPECT_EQ(cell.number, double(v.value)) << v.address;
        EXPECT_EQ(cell.format, QStringLiteral("0.00")) << v.address;
    }

    // The shorter session leaves its cells empty.
    EXPECT_EQ(sheet.cell(QStringLiteral("D4")).kind, XlsxCell::Kind::Empty);
    EXPECT_EQ(sheet.cell(QStringLiteral("E4")).kind, XlsxCell::Kind::Empty);

    const struct
    {
        const char* column;
        double width;
    } widths[] = {{"A", 22}, {"B", 18}, {"C", 10}, {"D", 18}, {"E", 10}};
    for (const auto& w : widths) {
        // Stored widths carry the cell padding on top of the character count.
        EXPECT_GE(sheet.widths.value(QLatin1String(w.column)), w.width) << w.column;
        EXPECT_LT(sheet.widths.value(QLatin1String(w.column)), w.width + 1) << w.column;
    }
}

TEST_F(XlsxExport, ShortDataStillCarriesAllTitlesAndRHTHeaders)
{
    useModel(dorvat, model::kRHT);
    dorvat.idFlags = 0x60;
    // One record: rows 3 to 6 hold titles only.
    addSession(wallClock(2024, 3, 5, 14, 30), words({6000, 1500}));
    dorvat.deviceName = QStringLiteral("a\x01<b>&\"c\"");
    const QString path = dir.filePath(QStringLiteral("rht.xlsx"));
    ASSERT_EQ(exportTo(path), XlsxWriter::Result::Written) << writer.errorString().toStdString();

    const XlsxSheet sheet = readXlsx(path);
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    EXPECT_EQ(sheet.cell(QStringLiteral("B1")).text, QStringLiteral("Время.Сессия 0"));
    EXPECT_EQ(sheet.cell(QStringLiteral("C1")).text, QStringLiteral("T, °C"));
    EXPECT_EQ(sheet.cell(QStringLiteral("D1")).text, QStringLiteral("RH,   %"));
    EXPECT_EQ(sheet.cell(QStringLiteral("B2")).kind, XlsxCell::Kind::Date);
    EXPECT_EQ(sheet.cell(QStringLiteral("C2")).kind, XlsxCell::Kind::Number);
    EXPECT_EQ(sheet.cell(QStringLiteral("D2")).kind, XlsxCell::Kind::Number);
    EXPECT_EQ(sheet.cell(QStringLiteral("B3")).kind, XlsxCell::Kind::Empty);
    EXPECT_EQ(sheet.cell(QStringLiteral("A4")).text, QStringLiteral("Исполнитель 1"));
    EXPECT_TRUE(sheet.cell(QStringLiteral("A5")).text.startsWith(QStringLiteral("Имя устройства: a")));
    EXPECT_TRUE(sheet.cell(QStringLiteral("A5")).text.endsWith(QStringLiteral("<b>&\"c\"")));
    EXPECT_EQ(sheet.cell(QStringLiteral("A6")).text, QStringLiteral("Серийный номер: 9218"));
}

TEST(WorkbookTexts, ChannelHeadersFollowTheChannelTable)
{
    const struct
    {
        std::uint8_t typeCode;
        std::uint32_t channelCount; // for the models shown unconverted
        QStringList headers;
    } cases[] = {
        {model::kT, 0, {QStringLiteral("T, °C")}},
        {model::kRHT, 0, {QStringLiteral("T, °C"), QStringLiteral("RH,   %")}},
        {model::k2Pt, 0, {QStringLiteral("T.1, °C"), QStringLiteral("T.2, °C")}},
        {model::kK, 0, {QStringLiteral("Т раб., °C"), QStringLiteral("Т хол., °C")}},
        {model::kPT, 0, {QStringLiteral("T, °C"), QStringLiteral("Q,  ")}},
        {model::kRHTP, 0, {QStringLiteral("T, °C"), QStringLiteral("RH,   %"), QStringLiteral("P,  мм.рт.ст.")}},
        {model::kMA, 2, {QStringLiteral("Канал 1"), QStringLiteral("Канал 2")}},
        {model::k2MV, 3, {QStringLiteral("Канал 1"), QStringLiteral("Канал 2"), QStringLiteral("Канал 3")}},
    };
    VirtualHidBackend none{false};
    Dorvat dorvat{none};
    const Dictionary dict;
    for (const auto& c : cases) {
        useModel(dorvat, c.typeCode);
        if (c.channelCount) {
            dorvat.channelCount = c.channelCount;
            dorvat.valueCount = c.channelCount;
        }
        EXPECT_EQ(workbookTexts(dorvat, dict, {}, QStringLiteral("Q")).channelHeaders, c.headers)
            << int(c.typeCode);
    }
}

TEST_F(XlsxExport, CancelWritesNothing)
{
    fillRecords();
    const QString path = dir.filePath(QStringLiteral("old.xlsx"));
    for (const bool targetExists : {false, true}) {
        if (targetExists) {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        int asked = 0;
        std::size_t lastDone = 0;
        XlsxWriter::Callbacks callbacks;
        callbacks.cancelled = [&asked] { return ++asked == 3; };
        callbacks.progress = [&lastDone](std::size_t done, std::size_t total) {
            EXPECT_GE(done, lastDone);
            EXPECT_EQ(total, kManyRecords);
            lastDone = done;
        };
        EXPECT_EQ(exportTo(path, callbacks), XlsxWriter::Result::Cancelled);
        EXPECT_EQ(lastDone, XlsxWriter::kRowsPerStep);
        EXPECT_EQ(filesInDir(), targetExists ? QStringList{QStringLiteral("old.xlsx")} : QStringList{});
    }
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
}

TEST_F(XlsxExport, FailedWriteLeavesTheOldFile)
{
    fillRecords();
    const QString path = dir.filePath(QStringLiteral("old.xlsx"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    {
        // As on a full disk: the workbook grows far beyond the limit.
        const FileSizeLimit limit(256 * 1024);
        ASSERT_TRUE(limit.active());
        EXPECT_EQ(exportTo(path), XlsxWriter::Result::Failed);
    }
    EXPECT_FALSE(writer.errorString().isEmpty());
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("old.xlsx")});
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));

    // A folder in the target's place, and a folder that does not exist.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("folder.xlsx/inside")));
    EXPECT_EQ(exportTo(dir.filePath(QStringLiteral("folder.xlsx"))), XlsxWriter::Result::Failed);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("folder.xlsx/inside"))).isDir());
    EXPECT_EQ(exportTo(dir.filePath(QStringLiteral("missing/out.xlsx"))), XlsxWriter::Result::Failed);
    EXPECT_EQ(filesInDir(), (QStringList{QStringLiteral("folder.xlsx"), QStringLiteral("old.xlsx")}));
}

} // namespace
