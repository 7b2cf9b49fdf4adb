// Every reader of a file opens only a regular file: a named pipe (which would block an open), a
// folder, a device or a socket is refused at once with what it is, and an oversized settings
// file with the limit.
#include "core/config/ProfileStore.h"
#include "core/files/DataFileReader.h"
#include "core/files/InputFile.h"
#include "core/reports/ReportSettingsStore.h"
#include "core/text/IniFile.h"
#include "gui/app/TMainForm.h"
#include "gui/app/Translator.h"
#include "tests/support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Pairs the label printed in failure messages with a call that tries one of the program's readers
// on a path and reduces its result to a yes/no plus a FileCause.
struct Reader
{
    const char* name;
    // False when the file was refused; `cause` as far as the reader tells it.
    std::function<bool(const QString& path, FileCause* cause)> read;
};

// Each entry adapts a reader's own result type to the Reader shape, so the first test can try
// every reader on every special file.
const Reader kReaders[] = {
    {"data file",
     [](const QString& path, FileCause* cause) {
         DataFileProblem problem;
         // The read counts as done only when an image comes back; the cause is copied out of
         // problem.file in both cases.
         const bool read = readDataFile(path, &problem).has_value();
         *cause = problem.file.cause;
         return read;
     }},
    {"report.ini",
     [](const QString& path, FileCause* cause) {
         const auto loaded = reports::ReportSettingsStore::load(path);
         *cause = loaded.problem.cause;
         // Success here is `exists`, so a refused file must come back as not existing, with its
         // cause in `problem`.
         return loaded.exists;
     }},
    {"profiles.ini",
     [](const QString& path, FileCause* cause) {
         IniFile ini(path);
         const bool read = ini.load() == IniFile::LoadResult::Loaded;
         *cause = ini.problem().cause;
         // profiles.ini counts as read only when the IniFile loaded and a second pass through
         // ProfileStore on the same path lists profiles; the cause comes from the IniFile alone.
         return read && ProfileStore(path).listProfiles().has_value();
     }},
    {"eng.xml",
     [](const QString& path, FileCause* cause) {
         Translator translator;
         *cause = FileCause::None; // the window falls back to Russian without saying why
         return translator.load(path);
     }},
};

// Maps a special file's kind label to the cause a reader must give for it; any label other than
// fifo, directory or socket counts as a device, which covers the "device" entry for /dev/null.
FileCause causeOf(const char* kind)
{
    const QByteArray k(kind);
    return k == "fifo" ? FileCause::IsFifo
         : k == "directory" ? FileCause::IsDirectory
         : k == "socket" ? FileCause::IsSocket
                         : FileCause::IsDevice;
}

} // namespace

TEST(InputKinds, EveryReaderRefusesWhatIsNoRegularFile)
{
    QTemporaryDir dir;
    std::vector<SpecialFile> specials = makeSpecialFiles(dir.path(), QStringLiteral("in"));
    // /dev/null is added only where it exists, so systems without it test no device.
    if (QFileInfo(QStringLiteral("/dev/null")).exists())
        specials.push_back({"device", QStringLiteral("/dev/null")});
    // With at least three kinds the loops below cannot pass on an empty or nearly empty list.
    ASSERT_GE(specials.size(), 3u);
    for (const Reader& reader : kReaders) {
        for (const SpecialFile& special : specials) {
            FileCause cause = FileCause::None;
            EXPECT_FALSE(reader.read(special.path, &cause)) << reader.name << " read a " << special.kind;
            // The eng.xml reader always reports None, so its cause is checked only if that ever
            // changes; every other reader must name the exact kind.
            if (cause != FileCause::None || QByteArray(reader.name) != "eng.xml") {
                EXPECT_EQ(cause, causeOf(special.kind)) << reader.name << " of a " << special.kind;
            }
        }
    }
}

TEST(InputKinds, TheFactoryMarkerCountsOnlyAsARegularFile)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // factoryMarkerPresent is given no path, so the marker is looked for in the current folder,
    // and the temporary folder keeps the fifo and file out of the real one.
    QDir::setCurrent(dir.path());
    const QString marker = QString::fromLatin1(TMainForm::kFactoryMarker);
    // A fifo under the marker's name must not count, and checking it must not block on opening it.
    ASSERT_EQ(::mkfifo(marker.toLatin1().constData(), 0644), 0);
    EXPECT_FALSE(TMainForm::factoryMarkerPresent());
    // The fifo is removed first so that the QFile below creates a regular file in its place.
    QFile::remove(marker);
    QFile file(marker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(TMainForm::factoryMarkerPresent());
    QDir::setCurrent(previous);
}

TEST(InputKinds, AnOversizedSettingsFileIsRefusedWithTheLimit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // resize pads the file with zero bytes, making it exactly one byte over the limit.
    ASSERT_TRUE(file.resize(IniFile::kMaxFileSize + 1));
    file.close();
    const auto loaded = reports::ReportSettingsStore::load(path);
    EXPECT_TRUE(loaded.failed);
    EXPECT_EQ(loaded.problem.cause, FileCause::TooLarge);
    // The message gives the limit as a plain count of bytes.
    EXPECT_EQ(loaded.error, QStringLiteral("cannot read %1: larger than 4194304 bytes").arg(path));
    // One byte less is read.
    ASSERT_TRUE(QFile::resize(path, IniFile::kMaxFileSize));
    EXPECT_FALSE(reports::ReportSettingsStore::load(path).failed);
}

TEST(InputKinds, AMissingFileIsNamedAsMissing)
{
    FileProblem problem;
    EXPECT_FALSE(readInputFile(QStringLiteral("/nonexistent/x.dvt"), 100, &problem));
    EXPECT_EQ(problem.cause, FileCause::NotFound);
    EXPECT_EQ(fileCauseEnglish(problem), QStringLiteral("the file does not exist"));
}
