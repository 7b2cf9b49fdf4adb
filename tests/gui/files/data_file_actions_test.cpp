/*
 * Tests saving downloaded sessions to a .dvt file and opening such files in a window. Each test
 * drives a WindowRig whose simulated logger holds sessions and downloads them through the
 * AppController. File dialogs and message boxes are answered from scripted lists. The tests then
 * compare sessions, table texts and device fields between the rig that saved and the rig that
 * reads. Opening needs held data and no connected logger. A refused file must leave the held data
 * as it was and emit no clearing or identifying signal.
 */
#include "core/files/NativePath.h"
#include "core/config/DateTimeText.h"
#include "gui/app/AppSettings.h"
#include "tests/gui/files/FileTestLogger.h"
#include "tests/gui/monitor/WindowRig.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

using filetests::kStart;

// The RHT setup with a device name, so the round trip can check the name.
VirtualLoggerSetup namedRhtSetup()
{
    VirtualLoggerSetup setup = filetests::rhtSetup();
    setup.name = QStringLiteral("Склад 3");
    return setup;
}

// Downloads two finished sessions, the first one wrapping, then loses the logger: the data is
// held, the logger gone, so a file may be opened.
void downloadAndUnplug(WindowRig& rig)
{
    // The second session starts 86400 s, one day, after the first.
    rig.logger->addSessionAt(0x100000 - 40, kStart, 30);
    rig.logger->addSession(kStart + 86400, 70);
    rig.tick();
    rig.controller.downloadSessions();
    // Both sessions must arrive before the logger is unplugged.
    ASSERT_EQ(rig.controller.sessions().size(), 2u);
    rig.logger->unplug();
    rig.tick();
    rig.tick();
    ASSERT_TRUE(rig.action("m_openfile")->isEnabled());
}

// Returns an empty array when the file cannot be opened.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates, so a shorter damaged copy leaves none of the old bytes behind.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The text every format fault must show.
const char* const kDamaged = "Файл поврежден! Чтение невозможно.";

} // namespace

TEST(DataFileActions, SavedFileOpensToTheSameSessionsAndRows)
{
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("a.dvt"));
    WindowRig source(namedRhtSetup());
    downloadAndUnplug(source);
    // The save path is scripted, and the dialog request records its title, filter and default
    // suffix.
    source.dialogs.saveAnswers = {path};
    source.controller.saveDataFile();
    ASSERT_EQ(source.dialogs.saveRequests.size(), 1);
    EXPECT_EQ(source.dialogs.saveRequests[0].title, QStringLiteral("Сохранить как"));
    EXPECT_EQ(source.dialogs.saveRequests[0].filter, QStringLiteral("dvt (*.dvt)"));
    EXPECT_EQ(source.dialogs.saveRequests[0].defaultSuffix, QStringLiteral("dvt"));
    EXPECT_TRUE(source.messages.shown.isEmpty());

    // A second rig reads the file; the spies are attached before opening, so each signal is
    // counted once.
    WindowRig reader({}, false);
    reader.tick();
    QSignalSpy identified(&reader.controller.monitor(), &ConnectionMonitor::loggerIdentified);
    QSignalSpy loaded(&reader.controller, &AppController::sessionsLoaded);
    reader.dialogs.openAnswers = {path};
    reader.controller.openDataFile();

    ASSERT_EQ(reader.dialogs.openRequests.size(), 1);
    EXPECT_EQ(reader.dialogs.openRequests[0].title, QStringLiteral("Открыть файл"));
    EXPECT_EQ(reader.dialogs.openRequests[0].filter, QStringLiteral("dvt (*.dvt)"));
    EXPECT_TRUE(reader.messages.shown.isEmpty());
    EXPECT_EQ(identified.count(), 1);
    EXPECT_EQ(loaded.count(), 1);
    // Sessions, session table texts, serial and name all survive the round trip, and the status
    // line stays empty.
    EXPECT_EQ(reader.controller.sessions(), source.controller.sessions());
    EXPECT_EQ(reader.sessTexts(), source.sessTexts());
    EXPECT_EQ(reader.controller.device().serialNumber, source.controller.device().serialNumber);
    EXPECT_EQ(reader.controller.device().deviceName, QStringLiteral("Склад 3"));
    EXPECT_EQ(reader.status(), QString());

    // Saved again: the same bytes.
    const QString again = files.filePath(QStringLiteral("b.dvt"));
    reader.dialogs.saveAnswers = {again};
    reader.controller.saveDataFile();
    // Saving what was opened gives byte-identical output.
    EXPECT_EQ(readAll(again), readAll(path));
}

// A file saved while the logger recorded holds a session table whose last end address was not yet
// final. Opened again (no logger recording now), the last session ends where its bytes end, as
// its record count says, not at its start.
TEST(DataFileActions, FileSavedWhileRecordingShowsTheLastSessionsEnd)
{
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("recording.dvt"));
    WindowRig source(namedRhtSetup());
    // One session, started and advanced, so the last session is still recording when downloaded.
    source.logger->addSession(kStart, 30);
    source.logger->setState(Dorvat::StateOn);
    source.logger->advance(10 * 25 + 5);
    // As the logger keeps it: the running session's end address is written when it stops.
    sim::SessionTable& table = source.logger->sessionTable();
    // The running entry gets its last address set back to its first.
    sim::SessionEntry running = table.entry(table.count() - 1);
    running.last = running.first;
    table.setEntry(table.count() - 1, running);
    source.tick();
    source.controller.downloadSessions();
    const int lastRow = source.sessTable()->rowCount() - 1;
    // The download shows the running session as active in the end column.
    ASSERT_EQ(source.sessCell(lastRow, 2), QStringLiteral("АКТИВНАЯ"));
    source.dialogs.saveAnswers = {path};
    source.controller.saveDataFile();

    WindowRig reader({}, false);
    reader.tick();
    // openDataFileAt opens the path directly, with no dialog.
    ASSERT_TRUE(reader.controller.openDataFileAt(path));
    ASSERT_EQ(reader.sessTable()->rowCount(), lastRow + 1);
    const Dorvat& device = reader.controller.device();
    // Session table row r shows session r - 1, so the last row maps to index lastRow - 1.
    const std::size_t last = std::size_t(lastRow - 1);
    const SessionInfo& info = device.sessionInfo[last];
    const qsizetype bytes = reader.controller.sessions().sessions[last].bytes.size();
    // Two bytes per value, with valueCount values in each record.
    const std::uint32_t recordBytes = device.valueCount * 2;
    // At least 20 whole records, so the end lies well past the start.
    ASSERT_GE(bytes / recordBytes, 20);
    // The span a read of those bytes had, as for every finished session.
    const std::uint32_t end = info.startTime + device.period * std::uint32_t(bytes - 1) / recordBytes;
    EXPECT_EQ(info.endTime, end);
    EXPECT_EQ(reader.sessCell(lastRow, 2), dateTimeText(end));
    // The count column shows whole records, that is bytes / recordBytes.
    EXPECT_EQ(reader.sessCell(lastRow, 3), QString::number(bytes / recordBytes));
    // The finished session before it keeps the end its table gives.
    EXPECT_EQ(reader.sessCell(lastRow - 1, 2), source.sessCell(lastRow - 1, 2));
}

TEST(DataFileActions, AFileNamedOnTheCommandLineOpensWhateverTheBytesOfItsName)
{
    // A name in code page 1251 on a UTF-8 system, as `dorvat NAME` gets it.
    QTemporaryDir files;
    // The name is raw bytes appended to the encoded directory path, including bytes that are not
    // valid UTF-8.
    const QByteArray name = QFile::encodeName(files.path()) + "/\xcf\xf0\xe8\xe1\xee\xf0 bad\xff.dvt";
    {
        QFile golden(QStringLiteral(DORVAT_FIXTURES_DIR "/dvt/RHT.dvt"));
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
        const QByteArray bytes = golden.readAll();
        // stdio creates the file under exactly these bytes.
        FILE* out = std::fopen(name.constData(), "wb");
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out), size_t(bytes.size()));
        std::fclose(out);
    }
    const char* const argv[] = {"dorvat", name.constData()};
    // The raw argv goes through argumentsFromNative and AppSettings parsing, and the parsed data
    // file must then open.
    const std::optional<AppSettings> settings = AppSettings::fromArguments(argumentsFromNative(2, argv));
    ASSERT_TRUE(settings.has_value());
    WindowRig reader({}, false);
    reader.tick();
    EXPECT_TRUE(reader.controller.openDataFileAt(settings->dataFile));
    EXPECT_GT(reader.sessTable()->rowCount(), 1);
    EXPECT_TRUE(reader.messages.shown.isEmpty());
    // Optional screenshot, taken only when the environment variable names a folder.
    if (qEnvironmentVariableIsSet("DORVAT_SCREENSHOTS"))
        reader.window.grab().save(QString::fromLocal8Bit(qgetenv("DORVAT_SCREENSHOTS")) + QStringLiteral("/bytes.png"));
    ::unlink(name.constData()); // Qt cannot name it to clean up
}

TEST(DataFileActions, RefusedFileLeavesTheDataHeld)
{
    QTemporaryDir files;
    WindowRig rig(namedRhtSetup());
    downloadAndUnplug(rig);
    const QString good = files.filePath(QStringLiteral("good.dvt"));
    rig.dialogs.saveAnswers = {good};
    rig.controller.saveDataFile();
    const QByteArray bytes = readAll(good);
    ASSERT_GT(bytes.size(), 100);

    struct Case
    {
        const char* what;
        std::function<QByteArray(QByteArray)> damage;
        bool formatFault;
    };
    // Each damage flips one bit near the end, cuts the file or empties it; a missing file gives
    // another kind of error, so only format faults check the text.
    const Case cases[] = {
        {"session byte", [](QByteArray b) { b[b.size() - 20] = char(b[b.size() - 20] ^ 1); return b; }, true},
        {"crc", [](QByteArray b) { b[b.size() - 6] = char(b[b.size() - 6] ^ 0x40); return b; }, true},
        {"trailer", [](QByteArray b) { b[b.size() - 1] = char(b[b.size() - 1] ^ 1); return b; }, true},
        {"four bytes", [](QByteArray b) { return b.left(4); }, true},
        {"empty", [](QByteArray) { return QByteArray(); }, true},
        {"missing", nullptr, false},
    };
    // Copies of the held data, the table texts and the serial, to compare after each refused open.
    const SessionStore held = rig.controller.sessions();
    const QStringList rows = rig.sessTexts();
    const std::uint32_t serial = rig.controller.device().serialNumber;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = files.filePath(QString::fromUtf8(c.what) + QStringLiteral(".dvt"));
        if (c.damage)
            writeAll(path, c.damage(bytes));
        // Spies are made per case: a refused open must neither clear the data nor announce a
        // logger.
        QSignalSpy cleared(&rig.controller.monitor(), &ConnectionMonitor::dataCleared);
        QSignalSpy identified(&rig.controller.monitor(), &ConnectionMonitor::loggerIdentified);
        rig.messages.shown.clear();
        rig.dialogs.openAnswers = {path};
        rig.controller.openDataFile();

        // Exactly one error message per case.
        ASSERT_EQ(rig.messages.shown.size(), 1);
        EXPECT_EQ(rig.messages.shown[0].kind, ScriptedMessages::Kind::Error);
        if (c.formatFault) {
            EXPECT_EQ(rig.messages.shown[0].text, QString::fromUtf8(kDamaged));
        }
        EXPECT_EQ(rig.controller.sessions(), held);
        EXPECT_EQ(rig.sessTexts(), rows);
        EXPECT_EQ(rig.controller.device().serialNumber, serial);
        EXPECT_EQ(cleared.count(), 0);
        EXPECT_EQ(identified.count(), 0);
    }
}

TEST(DataFileActions, NothingToSaveWarnsBeforeAnyDialog)
{
    WindowRig rig;
    rig.tick();
    rig.controller.downloadSessions(); // an empty logger
    // With nothing downloaded, the warning comes before any save dialog is requested.
    rig.controller.saveDataFile();
    ASSERT_EQ(rig.messages.shown.size(), 1);
    EXPECT_EQ(rig.messages.shown[0].kind, ScriptedMessages::Kind::Warning);
    EXPECT_EQ(rig.messages.shown[0].text, QStringLiteral("Нет данных для сохранения!"));
    EXPECT_TRUE(rig.dialogs.saveRequests.isEmpty());
}

TEST(DataFileActions, OpeningWaitsUntilNoLoggerIsConnected)
{
    WindowRig rig;
    rig.tick();
    EXPECT_FALSE(rig.action("m_openfile")->isEnabled());
    // With the logger connected the call asks for no dialog, even with an answer scripted.
    rig.dialogs.openAnswers = {QStringLiteral("/nonexistent.dvt")};
    rig.controller.openDataFile();
    EXPECT_TRUE(rig.dialogs.openRequests.isEmpty());
}

TEST(DataFileActions, FailedSaveIsReported)
{
    QTemporaryDir files;
    WindowRig rig;
    rig.logger->addSession(kStart, 10);
    rig.tick();
    rig.controller.downloadSessions();
    // A path in a directory that does not exist makes the save fail.
    rig.dialogs.saveAnswers = {files.filePath(QStringLiteral("missing/dir/a.dvt"))};
    rig.controller.saveDataFile();
    ASSERT_EQ(rig.messages.shown.size(), 1);
    EXPECT_EQ(rig.messages.shown[0].kind, ScriptedMessages::Kind::Error);
    EXPECT_FALSE(rig.messages.shown[0].text.isEmpty());
}

// Faults say what happened in the dictionary's words: a text file is no data file, a failed save
// names the file and what to do.
TEST(DataFileActions, MessagesComeFromTheDictionary)
{
    QTemporaryDir files;
    WindowRig rig(namedRhtSetup());
    downloadAndUnplug(rig);
    const QString missingDir = files.filePath(QStringLiteral("missing/dir/a.dvt"));
    const QString text = files.filePath(QStringLiteral("notes.dvt"));
    // Plain text bytes that do not form a data file.
    writeAll(text, "Journal of the cold store\n");

    rig.dialogs.saveAnswers = {missingDir};
    rig.controller.saveDataFile();
    rig.dialogs.openAnswers = {text};
    // The failed save left the download unsaved: opening asks first.
    rig.messages.answers = {true};
    rig.controller.openDataFile();

    // Three messages: the save failure, the unsaved-data question, then the open error; the
    // question is removed so the two errors can be compared.
    ASSERT_EQ(rig.messages.shown.size(), 3);
    rig.messages.shown.removeAt(1);
    const QString saveText = rig.messages.shown[0].text;
    // The save message starts with the dictionary's text and names the path, with no English
    // system wording.
    EXPECT_TRUE(saveText.startsWith(QStringLiteral("Не удалось сохранить файл"))) << saveText.toStdString();
    EXPECT_TRUE(saveText.contains(missingDir));
    EXPECT_FALSE(saveText.contains(QStringLiteral("cannot"))) << saveText.toStdString();
    EXPECT_EQ(rig.messages.shown[1].text, rig.window.dictionary().error_not_data_file);
    // A text file is reported as not a data file rather than with the damaged-file text.
    EXPECT_NE(rig.messages.shown[1].text, QString::fromUtf8(kDamaged));
}
