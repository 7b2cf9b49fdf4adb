// archive import at its edges: standard input as a file, and the archive on a disk that is full.
#include "CliRunner.h"

#include "tests/support/ArchiveSamples.h"
#include "tests/support/SpecialFiles.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A 64 KiB disk of the test's own; unmounted when the test ends.
class SmallDisk
{
public:
    SmallDisk()
    {
        const QByteArray command = "mount -t tmpfs -o size=64k dorvat-test " + QFile::encodeName(dir_.path()) + " 2>/dev/null";
        mounted_ = ::geteuid() == 0 && std::system(command.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            std::system(("umount " + QFile::encodeName(dir_.path())).constData());
    }
    bool mounted() const { return mounted_; }
    QString path(const char* name) const { return dir_.filePath(QLatin1String(name)); }
    QString folder() const { return dir_.path(); }
    // Takes every block that is left.
    void fill() const
    {
        QFile filler(path("filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(1024, 'f');
        while (filler.write(block) == block.size()) {
        }
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

} // namespace

TEST(ArchiveImportEdges, StandardInputIsImportedAsAFileIs)
{
    CliRunner cli;
    cli.extraEnvironment.insert(QStringLiteral("DORVAT_ARCHIVE"), cli.temp("archive.sqlite"));
    const QString rht = cli.temp("RHT.dvt");
    ASSERT_TRUE(writeFile(rht, goldenFile(QStringLiteral("RHT"))));
    const CliResult piped = cli.runWithInput({"archive", "import", "-"}, rht);
    EXPECT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    EXPECT_EQ(piped.out.trimmed(), "standard input: archived as entry 1");
    const CliResult again = cli.run({"archive", "import", rht});
    EXPECT_TRUE(again.out.contains("already archived as entry 1")) << again.out.toStdString();
    const CliResult damaged = cli.runWithInput({"archive", "import", "-"}, QStringLiteral("/dev/null"));
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(damaged.err.startsWith("dorvat-cli: standard input: ")) << damaged.err.toStdString();
}

TEST(ArchiveImportEdges, AFullDiskIsNamedAndANewArchiveLeavesNothingBehind)
{
    const SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here";
    CliRunner cli;
    const QString rht = cli.temp("RHT.dvt");
    ASSERT_TRUE(writeFile(rht, goldenFile(QStringLiteral("RHT"))));
    // A big download for the archive that still has room to start.
    const QString big = cli.temp("big.dvt");
    const CliResult download = cli.run({"download", "--demo=T", "--no-archive", "-o", big});
    ASSERT_EQ(download.exitCode, 0) << download.err.toStdString();

    cli.extraEnvironment.insert(QStringLiteral("DORVAT_ARCHIVE"), disk.path("archive.sqlite"));
    ASSERT_EQ(cli.run({"archive", "import", rht}).exitCode, 0);
    const CliResult grown = cli.run({"archive", "import", big});
    EXPECT_EQ(grown.exitCode, 1);
    EXPECT_TRUE(grown.err.contains("cannot write to the archive (" + disk.path("archive.sqlite").toUtf8()
                                   + "): no space left on the disk"))
        << grown.err.toStdString();
    const CliResult list = cli.run({"archive", "list"});
    EXPECT_EQ(list.out.trimmed().split('\n').size(), 2) << "the first entry stays: " << list.out.toStdString();

    // A new archive (in a new folder) on a disk with no room left.
    ASSERT_TRUE(QFile::remove(disk.path("archive.sqlite")));
    QFile::remove(disk.path("archive.sqlite-wal"));
    QFile::remove(disk.path("archive.sqlite-shm"));
    disk.fill();
    cli.extraEnvironment.insert(QStringLiteral("DORVAT_ARCHIVE"), disk.path("new/archive.sqlite"));
    const CliResult created = cli.run({"archive", "import", rht});
    EXPECT_EQ(created.exitCode, 1);
    EXPECT_TRUE(created.err.contains("no space left on the disk")) << created.err.toStdString();
    EXPECT_EQ(namesIn(disk.folder()), QStringList{"filler"});
}
