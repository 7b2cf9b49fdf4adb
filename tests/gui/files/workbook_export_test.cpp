// The "Excel" menu item: what the user is asked and told, and the workbook it leaves.
#include "core/reports/ReportSettings.h"
#include "core/text/ClockSeconds.h"
#include "gui/files/WorkbookExportAction.h"
#include "gui/monitor/CancelControl.h"
#include "tests/gui/files/FileTestLogger.h"
#include "tests/gui/monitor/WindowRig.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/XlsxReadback.h"

#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using filetests::kStart;
// The text of the message shown after a successful save.
const char* const kSaved = "Сохранено";
// Every error message after a failed export starts with this text.
const char* const kSaveFailed = "Не удалось сохранить файл";

// A "T" logger holding two downloaded sessions of 5 and 3 records.
class WorkbookExport : public ::testing::Test
{
protected:
    // Each test starts with two downloaded sessions of 5 and 3 records.
    void SetUp() override { download({5, 3}); }

    // Each session starts 86400 seconds after the previous one, so the sessions fall on
    // consecutive days.
    void download(const QList<std::uint32_t>& lengths)
    {
        for (qsizetype s = 0; s < lengths.size(); ++s)
            rig.logger->addSession(kStart + std::uint32_t(s) * 86400, lengths[s]);
        rig.tick();
        rig.controller.downloadSessions();
        ASSERT_EQ(rig.controller.sessions().size(), std::size_t(lengths.size()));
    }

    QString at(const char* name) const { return files.filePath(QLatin1String(name)); }
    // Only files are listed, hidden ones included, so a leftover temporary file would show but a
    // folder would not.
    QStringList entries() const { return QDir(files.path()).entryList(QDir::Files | QDir::Hidden); }

    // The QFile closes when it goes out of scope, leaving exactly the three bytes "old".
    void writeOld(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    QByteArray contents(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    WindowRig rig;
    QTemporaryDir files;
};

TEST_F(WorkbookExport, MenuItemWritesTheWorkbookWithTheReportTexts)
{
    // The titles come from the report settings grid as it stands, saved or not.
    QTableWidget* grid = rig.window.findChild<QTableWidget*>(QStringLiteral("opttable"));
    ASSERT_NE(grid, nullptr);
    // Rows 1, 2 and 4 of the value column get typed text that is never saved; row 3 stays as it
    // is.
    const std::pair<int, QString> typed[] = {
        {1, QStringLiteral("Акт")}, {2, QStringLiteral("Объект 1")}, {4, QStringLiteral("Иванов")}};
    for (const auto& [row, text] : typed)
        grid->setItem(row, reports::kValueColumn, new QTableWidgetItem(text));
    rig.dialogs.saveAnswers = {at("book")};
    // N14 is the "Excel" menu item.
    rig.action("N14")->trigger();

    ASSERT_EQ(rig.dialogs.saveRequests.size(), 1);
    EXPECT_EQ(rig.dialogs.saveRequests[0].title, QStringLiteral("Excel"));
    EXPECT_EQ(rig.dialogs.saveRequests[0].filter, QStringLiteral("xlsx (*.xlsx)"));
    EXPECT_EQ(rig.dialogs.saveRequests[0].defaultSuffix, QStringLiteral("xlsx"));
    EXPECT_EQ(rig.messages.texts(), QStringList{QString::fromUtf8(kSaved)});
    // The chosen name "book" gained the .xlsx extension, and no other file is left in the folder.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("book.xlsx")});

    const XlsxSheet sheet = readXlsx(at("book.xlsx"));
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    // Column A holds the typed titles and, in A5, the device name; each session takes two columns,
    // time and temperature: B and C for session 0, D and E for session 1.
    const struct
    {
        const char* address;
        QString text;
    } texts[] = {
        {"A1", QStringLiteral("Акт")},
        {"A2", QStringLiteral("Объект 1")},
        {"A4", QStringLiteral("Иванов")},
        {"A5", QStringLiteral("Имя устройства: Dorvat")},
        {"B1", QStringLiteral("Время.Сессия 0")},
        {"C1", QStringLiteral("T, °C")},
        {"D1", QStringLiteral("Время.Сессия 1")},
        {"E1", QStringLiteral("T, °C")},
    };
    for (const auto& t : texts)
        EXPECT_EQ(sheet.cell(QLatin1String(t.address)).text, t.text) << t.address;
    EXPECT_EQ(sheet.cell(QStringLiteral("B2")).date, clockseconds::toDateTime(kStart));
    EXPECT_EQ(sheet.cell(QStringLiteral("D2")).date, clockseconds::toDateTime(kStart + 86400));
    // Session 0's 5 records fill rows 2 to 6, and session 1's 3 records fill rows 2 to 4, so D4 is
    // its last date and D5 and E5 are empty; 6 rows are one header row plus the longest session.
    EXPECT_EQ(sheet.cell(QStringLiteral("B6")).kind, XlsxCell::Kind::Date);
    EXPECT_EQ(sheet.cell(QStringLiteral("C6")).kind, XlsxCell::Kind::Number);
    EXPECT_EQ(sheet.cell(QStringLiteral("D4")).kind, XlsxCell::Kind::Date);
    EXPECT_EQ(sheet.cell(QStringLiteral("D5")).kind, XlsxCell::Kind::Empty);
    EXPECT_EQ(sheet.cell(QStringLiteral("E5")).kind, XlsxCell::Kind::Empty);
    EXPECT_EQ(sheet.rows, 6);
}

TEST_F(WorkbookExport, NamesGetTheExtensionOnlyWhenTheyHaveNone)
{
    // The extension is added only when the file name has none: "book.v2" keeps its own, a dot in
    // the folder name does not count, and an empty name (a cancelled dialog) stays empty.
    const struct
    {
        QString chosen;
        QString written;
    } cases[] = {
        {QStringLiteral("/d/book"), QStringLiteral("/d/book.xlsx")},
        {QStringLiteral("/d/book.xlsx"), QStringLiteral("/d/book.xlsx")},
        {QStringLiteral("/d/book.v2"), QStringLiteral("/d/book.v2")},
        {QStringLiteral("/d.x/book"), QStringLiteral("/d.x/book.xlsx")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorkbookExportAction::withSuffix(c.chosen), c.written) << c.chosen.toStdString();
}

TEST_F(WorkbookExport, NothingHeldOrDialogCancelledWritesNothing)
{
    // No answer queued means the dialog is cancelled: one dialog is asked for and no message
    // follows.
    rig.dialogs.saveAnswers = {};
    rig.controller.exportWorkbook();
    EXPECT_EQ(rig.dialogs.saveRequests.size(), 1);
    EXPECT_TRUE(rig.messages.shown.isEmpty());

    // A window with nothing downloaded warns before any dialog opens.
    WindowRig empty;
    empty.tick();
    empty.controller.exportWorkbook();
    EXPECT_TRUE(empty.dialogs.saveRequests.isEmpty());
    ASSERT_EQ(empty.messages.shown.size(), 1);
    EXPECT_EQ(empty.messages.shown[0].kind, ScriptedMessages::Kind::Warning);
    EXPECT_EQ(empty.messages.shown[0].text, QStringLiteral("Нет данных для сохранения!"));
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(WorkbookExport, CancelKeepsTheOldFile)
{
    const QString path = at("old.xlsx");
    writeOld(path);
    rig.dialogs.saveAnswers = {path};
    // Queued before the export starts, so it reaches the export's event loop first.
    QTimer::singleShot(0, &rig.controller.cancelControl(), &CancelControl::request);
    rig.controller.exportWorkbook();

    EXPECT_TRUE(rig.messages.shown.isEmpty());
    // A cancel is reported only in the status bar, with no message box.
    EXPECT_EQ(rig.status(), QStringLiteral("Экспорт отменён, файл не записан"));
    EXPECT_EQ(contents(path), QByteArray("old"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("old.xlsx")});
    // The menu item is enabled again once the cancelled export ends.
    EXPECT_TRUE(rig.action("N14")->isEnabled());
}

TEST_F(WorkbookExport, FailedWriteShowsTheErrorAndKeepsTheOldFile)
{
    const QString path = at("old.xlsx");
    writeOld(path);
    // folder.xlsx is a folder with something inside it, and it must still be there after the
    // export.
    ASSERT_TRUE(QDir(files.path()).mkpath(QStringLiteral("folder.xlsx/inside")));
    // The two exports take these answers in order: first the old file, then the folder.
    rig.dialogs.saveAnswers = {path, at("folder.xlsx")};
    {
        // As on a full disk.
        const FileSizeLimit limit(256);
        // The size limit applies only inside this block, and active() confirms it took effect
        // before the export runs.
        ASSERT_TRUE(limit.active());
        rig.controller.exportWorkbook();
    }
    // A folder in the target's place.
    rig.controller.exportWorkbook();

    // Each failed export shows exactly one error message, so there are two in all.
    ASSERT_EQ(rig.messages.shown.size(), 2);
    for (const ScriptedMessages::Shown& shown : rig.messages.shown) {
        EXPECT_EQ(shown.kind, ScriptedMessages::Kind::Error);
        EXPECT_TRUE(shown.text.startsWith(QString::fromUtf8(kSaveFailed))) << shown.text.toStdString();
    }
    // The message names the file and what is wrong with it.
    EXPECT_TRUE(rig.messages.shown[1].text.contains(at("folder.xlsx") + QStringLiteral(": это папка, а не файл.")))
        << rig.messages.shown[1].text.toStdString();
    EXPECT_EQ(contents(path), QByteArray("old"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("old.xlsx")});
    // The folder in the target's place was left as it was.
    EXPECT_TRUE(QFileInfo(at("folder.xlsx/inside")).isDir());
}

} // namespace
