// The window's archive: every download is archived at once, an entry opens as a data file does
// (also after the logger was erased), a failed archive write keeps the data, and the tab lists,
// saves and deletes entries.
#include "tests/gui/monitor/WindowRig.h"

#include "core/archive/ArchiveSettings.h"
#include "gui/archive/ArchiveConnection.h"
#include "gui/archive/ArchiveListModel.h"
#include "gui/archive/ArchivePage.h"
#include "gui/wiring/ArchiveWiring.h"
#include "gui/archive/AuditLogModel.h"
#include "gui/config/SettingsGrid.h"
#include "report/ReportDocument.h"
#include "gui/reports/ReportPage.h"
#include "gui/reports/ReportPreview.h"
#include "gui/wiring/ReportWiring.h"
#include "gui/config/SettingsPage.h"
#include "gui/wiring/SettingsWiring.h"
#include "tests/support/SavedDataFile.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kStart = 1705000000;

class ArchiveWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The archive settings are the user's: these tests keep theirs in a folder of their own.
        static QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    }

    void SetUp() override
    {
        qputenv("DORVAT_ARCHIVE", QFile::encodeName(dir.filePath(QStringLiteral("archive.sqlite"))));
        rig = std::make_unique<WindowRig>();
        ArchiveSettings{}.save();
        parts = std::make_unique<ArchiveParts>(attachArchive(rig->controller));
    }

    void TearDown() override { qunsetenv("DORVAT_ARCHIVE"); }

    void download()
    {
        rig->tick();
        rig->controller.downloadSessions();
        ASSERT_FALSE(rig->controller.sessions().empty());
    }

    void unplug()
    {
        rig->logger->unplug();
        rig->tick();
        rig->tick();
        ASSERT_TRUE(rig->action("m_openfile")->isEnabled());
    }

    QList<ArchiveEntry> entries()
    {
        ArchiveProblem problem;
        ArchiveStore* archive = parts->connection.archive(&problem);
        EXPECT_TRUE(archive) << problem.detail.toStdString();
        return archive ? archive->list({}).value_or(QList<ArchiveEntry>{}) : QList<ArchiveEntry>{};
    }

    QByteArray archivedBytes(qint64 id) { return parts->connection.archive(nullptr)->dataFile(id).value_or(QByteArray()); }

    void selectRow(int row)
    {
        parts->page.showEntries();
        parts->page.list()->selectRow(row);
    }

    template <typename T>
    T* child(const char* name) const
    {
        return parts->page.findChild<T*>(QLatin1String(name));
    }

    QTemporaryDir dir;
    std::unique_ptr<WindowRig> rig;
    std::unique_ptr<ArchiveParts> parts;
};

} // namespace

TEST_F(ArchiveWindow, AnErasedDownloadOpensAgainFromTheArchiveByteForByte)
{
    rig->logger->addSessionAt(0x100000 - 40, kStart, 30);
    rig->logger->addSession(kStart + 86400, 70);
    download();
    const QByteArray saved = savedFileBytes(rig->controller.device(), rig->controller.sessions());
    ASSERT_FALSE(saved.isEmpty());
    const QList<ArchiveEntry> list = entries();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(archivedBytes(list.first().id), saved);

    rig->messages.answers = {true};
    rig->controller.eraseLoggerMemory();
    ASSERT_TRUE(rig->controller.sessions().empty());
    unplug();

    selectRow(0);
    ASSERT_TRUE(child<QPushButton>("archiveOpen")->isEnabled());
    child<QPushButton>("archiveOpen")->click();
    EXPECT_EQ(rig->controller.sessions().size(), 2u);
    EXPECT_EQ(savedFileBytes(rig->controller.device(), rig->controller.sessions()), saved);
    EXPECT_EQ(rig->sessTable()->rowCount(), 3);
}

TEST_F(ArchiveWindow, TheSameDownloadTwiceIsOneEntryAndMoreRecordsPointBack)
{
    rig->logger->addSession(kStart, 40);
    rig->logger->setState(Dorvat::StateOn);
    download();
    download();
    ASSERT_EQ(entries().size(), 1);
    const qint64 first = entries().first().id;
    rig->logger->advance(10);
    download();
    const QList<ArchiveEntry> list = entries();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.first().extendsId, first);

    // What the tab shows: the newer entry's "Дополняет №" names the first one.
    parts->page.showEntries();
    const ArchiveListModel& model = *parts->page.model();
    int extendsColumn = -1;
    for (int c = 0; c < model.columnCount(); ++c)
        if (model.headerData(c, Qt::Horizontal).toString() == QStringLiteral("Дополняет №"))
            extendsColumn = c;
    ASSERT_GE(extendsColumn, 0);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0, extendsColumn)).toString(), QString::number(first));
    EXPECT_EQ(model.data(model.index(1, extendsColumn)).toString(), QString());
}

TEST_F(ArchiveWindow, ARefusedAddressKeepsTheArchiveInUseAndStoresNothing)
{
    // The address typed into the tab is the one in force.
    qunsetenv("DORVAT_ARCHIVE");
    const QString good = dir.filePath(QStringLiteral("kept.sqlite"));
    child<QLineEdit>("archiveLocation")->setText(good);
    child<QPushButton>("archiveApply")->click();
    ASSERT_TRUE(rig->messages.shown.isEmpty()) << rig->messages.texts().join('|').toStdString();
    rig->logger->addSession(kStart, 40);
    download();
    ASSERT_EQ(entries().size(), 1);
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const struct
    {
        const char* what;
        QString address;
    } refused[] = {
        {"no server there", QStringLiteral("postgresql://dorvat@127.0.0.1:1/dorvat")},
        {"a password", QStringLiteral("postgresql://postgres:hunter2@127.0.0.1/dorvat")},
        {"a password as an option", QStringLiteral("postgresql://127.0.0.1/dorvat?password=hunter2")},
        {"not a port", QStringLiteral("postgresql://127.0.0.1/dorvat?port=5432x")},
        {"a file under a file", dir.filePath(QStringLiteral("file/x.sqlite"))},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        rig->messages.shown.clear();
        child<QLineEdit>("archiveLocation")->setText(c.address);
        child<QPushButton>("archiveApply")->click();
        ASSERT_EQ(rig->messages.shown.size(), 1);
        EXPECT_EQ(rig->messages.shown[0].kind, ScriptedMessages::Kind::Error);
        const QString text = rig->messages.shown[0].text;
        EXPECT_FALSE(text.contains(QStringLiteral("hunter2"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("password"))) << text.toStdString();
        EXPECT_EQ(ArchiveSettings::load().location, good);
        QFile conf(ArchiveSettings::fileName());
        ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
        EXPECT_FALSE(conf.readAll().contains("hunter2"));
        EXPECT_EQ(parts->page.model()->rowCount(), 1);
        EXPECT_TRUE(child<QLabel>("archiveProblem")->isHidden());
    }
    // The archive in use still takes the downloads.
    rig->logger->advance(600);
    rig->logger->addSession(kStart + 86400, 20);
    download();
    EXPECT_EQ(entries().size(), 2);
    EXPECT_EQ(parts->page.model()->rowCount(), 2);
}

TEST_F(ArchiveWindow, AnAddressKeptWithAPasswordLosesThePasswordWhenRead)
{
    ArchiveSettings stored;
    stored.location = QStringLiteral("postgresql://postgres:hunter2@db.example/dorvat?password=hunter2&sslmode=require");
    ASSERT_TRUE(stored.save());
    EXPECT_EQ(ArchiveSettings::load().location, QStringLiteral("postgresql://postgres@db.example/dorvat?sslmode=require"));
    QFile conf(ArchiveSettings::fileName());
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    EXPECT_FALSE(conf.readAll().contains("hunter2"));
}

TEST_F(ArchiveWindow, AFailedArchiveWriteIsShownAndKeepsTheData)
{
    // A regular file where the archive's folder should be.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("DORVAT_ARCHIVE", QFile::encodeName(dir.filePath(QStringLiteral("file/archive.sqlite"))));
    rig->logger->addSession(kStart, 40);
    download();
    ASSERT_EQ(rig->messages.shown.size(), 1);
    EXPECT_EQ(rig->messages.shown[0].kind, ScriptedMessages::Kind::Error);
    EXPECT_TRUE(rig->messages.shown[0].text.startsWith(QStringLiteral("Не удалось открыть архив")))
        << rig->messages.shown[0].text.toStdString();
    EXPECT_EQ(rig->controller.sessions().size(), 1u);
    EXPECT_FALSE(savedFileBytes(rig->controller.device(), rig->controller.sessions()).isEmpty());
}

TEST_F(ArchiveWindow, ArchivingSwitchedOffInTheOptionsKeepsDownloadsOutAtOnce)
{
    // Unticked and nothing else: no "Применить".
    child<QCheckBox>("archiveEnabled")->setChecked(false);
    EXPECT_FALSE(ArchiveSettings::load().enabled);
    rig->logger->addSession(kStart, 40);
    download();
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_TRUE(rig->messages.shown.isEmpty());
}

TEST_F(ArchiveWindow, TheTabFiltersSavesAndDeletesWithNoAsTheDefault)
{
    rig->logger->addSession(kStart, 40);
    download();
    const qint64 id = entries().first().id;
    const std::uint32_t serial = rig->controller.device().serialNumber;

    child<QLineEdit>("archiveSerial")->setText(QString::number(serial + 1));
    child<QPushButton>("archiveShow")->click();
    EXPECT_EQ(parts->page.model()->rowCount(), 0);
    child<QLineEdit>("archiveSerial")->setText(QString::number(serial));
    child<QPushButton>("archiveShow")->click();
    ASSERT_EQ(parts->page.model()->rowCount(), 1);
    EXPECT_EQ(parts->page.model()->data(parts->page.model()->index(0, 1)).toString(), QString::number(serial));

    parts->page.list()->selectRow(0);
    const QString target = dir.filePath(QStringLiteral("copy.dvt"));
    rig->dialogs.saveAnswers = {target};
    child<QPushButton>("archiveSave")->click();
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), archivedBytes(id));

    // The question is answered with its default, No: the entry stays.
    child<QPushButton>("archiveDelete")->click();
    ASSERT_FALSE(rig->messages.shown.isEmpty());
    EXPECT_EQ(rig->messages.shown.back().kind, ScriptedMessages::Kind::Confirm);
    EXPECT_TRUE(rig->messages.shown.back().text.contains(QString::number(id)));
    EXPECT_EQ(entries().size(), 1);
    rig->messages.answers = {true};
    child<QPushButton>("archiveDelete")->click();
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(parts->page.model()->rowCount(), 0);

    if (!qEnvironmentVariableIsEmpty("DORVAT_ARCHIVE_PICTURE")) {
        rig->window.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentWidget(&parts->page);
        rig->window.resize(1270, 734);
        rig->window.grab().save(qEnvironmentVariable("DORVAT_ARCHIVE_PICTURE"));
    }
}

TEST_F(ArchiveWindow, AfterTheSwitchToEnglishTheListHeadersAreWhole)
{
    rig->logger->addSession(kStart, 40);
    download();
    parts->page.showEntries();
    ASSERT_TRUE(QFile::copy(QStringLiteral(DORVAT_FIXTURES_DIR "/../../data/eng.xml"), QStringLiteral("eng.xml")));
    rig->action("m_english")->trigger();
    const QAbstractItemModel& model = *parts->page.model();
    const QHeaderView& header = *parts->page.list()->horizontalHeader();
    QStringList texts;
    for (int c = 0; c < model.columnCount(); ++c) {
        const QString text = model.headerData(c, Qt::Horizontal).toString();
        texts << text;
        EXPECT_GE(header.sectionSize(c), header.fontMetrics().horizontalAdvance(text)) << text.toStdString();
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Sessions"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Extends no."))) << texts.join('|').toStdString();
    rig->action("m_russian")->trigger();
}

TEST_F(ArchiveWindow, ASettingsSaveIsRecordedBeforeAndAfterAndListedInTheTab)
{
    SettingsPage& settings = attachSettingsPage(rig->controller);
    rig->tick();
    const qint64 serial = rig->controller.device().serialNumber;
    settings.grid().setText(QStringLiteral("pr"), QStringLiteral("0:00:20"));
    rig->messages.answers = {true};
    settings.runRowButton(SettingsGrid::kValueColumn, settings.rows().row(QStringLiteral("save")));

    parts->page.showEntries();
    const QAbstractItemModel* shown = parts->page.auditList()->model();
    ASSERT_EQ(shown->rowCount(), 2);
    const auto cell = [shown](int row, int column) { return shown->index(row, column).data().toString(); };
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(cell(row, AuditLogModel::Serial), QString::number(serial));
        EXPECT_EQ(cell(row, AuditLogModel::Kind), QStringLiteral("настройка"));
        EXPECT_TRUE(cell(row, AuditLogModel::Program).startsWith(QStringLiteral("dorvat ")));
        EXPECT_TRUE(cell(row, AuditLogModel::Change).contains(QStringLiteral("\"period\":["))) << cell(row, AuditLogModel::Change).toStdString();
    }
    EXPECT_EQ(cell(0, AuditLogModel::Result), QStringLiteral("начата"));
    EXPECT_EQ(cell(1, AuditLogModel::Result), QStringLiteral("выполнена"));
    EXPECT_TRUE(cell(1, AuditLogModel::Change).contains(QStringLiteral(",20]"))) << cell(1, AuditLogModel::Change).toStdString();

    // Another logger's number in the filter hides them.
    child<QLineEdit>("archiveSerial")->setText(QString::number(serial + 1));
    parts->page.showEntries();
    EXPECT_EQ(shown->rowCount(), 0);
}

TEST_F(ArchiveWindow, AReportOfArchivedDataNamesTheEntryAndItsDataFilesHash)
{
    reports::ReportPage& report = reports::attachReportPage(rig->controller);
    report.archiveSource = [this] { return parts->connection.heldEntryLine(); };
    const auto reportedSource = [&report] {
        reports::ReportPreview* preview = report.createReport();
        return preview ? preview->document().content().archiveSource : QStringLiteral("no report");
    };

    rig->logger->addSession(kStart, 40);
    ASSERT_TRUE(parts->connection.setArchiving(false));
    download();
    EXPECT_EQ(reportedSource(), QString()) << "data not in the archive names no entry";

    ASSERT_TRUE(parts->connection.setArchiving(true));
    // The data held is not saved: the download asks first.
    rig->messages.defaultAnswer = true;
    download();
    const QList<ArchiveEntry> list = entries();
    ASSERT_EQ(list.size(), 1);
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(archivedBytes(list[0].id), QCryptographicHash::Sha256).toHex());
    const QString line = QStringLiteral("Запись архива %1, SHA-256 файла данных: %2").arg(list[0].id).arg(hash);
    EXPECT_EQ(reportedSource(), line);

    unplug();
    selectRow(0);
    ASSERT_TRUE(child<QPushButton>("archiveOpen")->isEnabled());
    child<QPushButton>("archiveOpen")->click();
    EXPECT_EQ(reportedSource(), line) << "opened from the archive";
}
