// archive import at its edges: standard input as a file, and the archive on a disk that is full.
#include "CliRunner.h"

#include "tests/support/ArchiveSamples.h"
#include "tests/support/SpecialFiles.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace {

// Returns true only when the file opened for writing and the whole array was written, so a short
// write counts as failure. For a QFile, WriteOnly also truncates a file that is already there.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A small disk of the test's own; unmounted when the test ends.
class SmallDisk
{
public:
    explicit SmallDisk(const char* size)
    {
        // Builds a command that mounts a tmpfs of the given size over the temporary folder. Error
        // output is discarded, so only the exit status tells whether the mount worked.
        const QByteArray command =
            "mount -t tmpfs -o size=" + QByteArray(size) + " dorvat-test " + QFile::encodeName(dir_.path()) + " 2>/dev/null";
        // The mount is tried only for an effective user id of 0. For anyone else the && stops
        // before std::system runs, and mounted_ stays false.
        mounted_ = ::geteuid() == 0 && std::system(command.constData()) == 0;
    }
    ~SmallDisk()
    {
        // Unmounts only what this object mounted. The destructor body runs before dir_ is
        // destroyed, so the tmpfs is gone before QTemporaryDir removes its folder.
        if (mounted_)
            std::system(("umount " + QFile::encodeName(dir_.path())).constData());
    }
    bool mounted() const { return mounted_; }
    QString path(const char* name) const { return dir_.filePath(QLatin1String(name)); }
    QString folder() const { return dir_.path(); }

private:
    // Built before the constructor body runs, which needs its path as the mount point.
    QTemporaryDir dir_;
    bool mounted_ = false;
};

} // namespace

TEST(ArchiveImportEdges, StandardInputIsImportedAsAFileIs)
{
    CliRunner cli;
    // Later runs of this runner use an archive inside its own temporary folder.
    cli.extraEnvironment.insert(QStringLiteral("DORVAT_ARCHIVE"), cli.temp("archive.sqlite"));
    const QString rht = cli.temp("RHT.dvt");
    ASSERT_TRUE(writeBytes(rht, goldenFile(QStringLiteral("RHT"))));
    // The file's bytes reach the program on standard input, and "-" names that input.
    const CliResult piped = cli.runWithInput({"archive", "import", "-"}, rht);
    EXPECT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    EXPECT_EQ(piped.out.trimmed(), "standard input: archived as entry 1");
    // The same bytes, now imported by path, are recognised as entry 1 even though the source name
    // differs.
    const CliResult again = cli.run({"archive", "import", rht});
    EXPECT_TRUE(again.out.contains("already archived as entry 1")) << again.out.toStdString();
    // Empty input is refused with exit 1, and the error names standard input as the source.
    const CliResult damaged = cli.runWithInput({"archive", "import", "-"}, QStringLiteral("/dev/null"));
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(damaged.err.startsWith("dorvat-cli: standard input: ")) << damaged.err.toStdString();
}

TEST(ArchiveImportEdges, AFullDiskIsNamedAndANewArchiveLeavesNothingBehind)
{
    CliRunner cli;
    const QString rht = cli.temp("RHT.dvt");
    const QString big = cli.temp("big.dvt");
    ASSERT_TRUE(writeBytes(rht, goldenFile(QStringLiteral("RHT"))));
    // The second file comes from grown with 400000. It is meant to need more room than the first
    // import leaves on the 256k disk.
    ASSERT_TRUE(writeBytes(big, fileBytes(grown(goldenImage(QStringLiteral("T")), 400000))));
    {
        // An archive made while there was room, then a download larger than the room left.
        const SmallDisk disk("256k");
        if (!disk.mounted())
            GTEST_SKIP() << "a tmpfs cannot be mounted here";
        // The archive lives on the small disk, so its writes run into the size limit.
        const QString archive = disk.path("archive.sqlite");
        cli.extraEnvironment.insert(QStringLiteral("DORVAT_ARCHIVE"), archive);
        ASSERT_EQ(cli.run({"archive", "import", rht}).exitCode, 0);
        const CliResult grownUp = cli.run({"archive", "import", big});
        EXPECT_EQ(grownUp.exitCode, 1);
        // One line names the file being imported, the archive it could not write and the cause.
        EXPECT_EQ(grownUp.err, "dorvat-cli: " + big.toUtf8() + ": cannot write to the archive (" + archive.toUtf8()
                                   + "): no space left on the disk\n");
        const CliResult list = cli.run({"archive", "list"});
        EXPECT_EQ(list.out.trimmed().split('\n').size(), 2) << "the first entry stays: " << list.out.toStdString();
    }
    {
        // A first archive on a disk with no room for it (an address's folder must exist already).
        const SmallDisk disk("64k");
        cli.extraEnvironment.insert(QStringLiteral("DORVAT_ARCHIVE"), disk.path("archive.sqlite"));
        const CliResult created = cli.run({"archive", "import", rht});
        EXPECT_EQ(created.exitCode, 1);
        EXPECT_TRUE(created.err.contains("no space left on the disk")) << created.err.toStdString();
        // A failed first import must leave the folder empty, with no partial archive file.
        EXPECT_TRUE(namesIn(disk.folder()).isEmpty()) << namesIn(disk.folder()).join(' ').toStdString();
    }
}
