// The checked write path: what it refuses as a target, how it writes through links, and that a
// failure or a cancel at any stage leaves the old file and nothing else.
#include "core/files/NativePath.h"
#include "core/files/OutputFile.h"
#include "tests/support/SpecialFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

bool writeAll(OutputFile& file, const QByteArray& bytes, const std::function<bool()>& cancelled = {})
{
    return file.open() && file.write(bytes.left(3)) && file.write(bytes.mid(3)) && file.commit(cancelled);
}

FileCause causeNamed(const char* kind)
{
    const QByteArray k(kind);
    if (k == "fifo")
        return FileCause::IsFifo;
    if (k == "directory")
        return FileCause::IsDirectory;
    if (k == "socket")
        return FileCause::IsSocket;
    return FileCause::IsDevice;
}

class OutputFileTest : public ::testing::Test
{
protected:
    QString at(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
    const QByteArray fresh = QByteArray("new contents, long enough to be cut anywhere");
};

} // namespace

TEST_F(OutputFileTest, ATargetThatIsNoRegularFileIsRefusedAndStays)
{
    const std::vector<SpecialFile> specials = makeSpecialFiles(dir.path(), QStringLiteral("t"));
    ASSERT_GE(specials.size(), 2u); // a pipe and a folder can always be made
    for (const SpecialFile& special : specials) {
        const unsigned type = fileTypeOf(special.path);
        // Given by name, and behind a symbolic link.
        const QString link = special.path + QStringLiteral("-link");
        ASSERT_TRUE(QFile::link(special.path, link));
        for (const QString& target : {special.path, link}) {
            OutputFile file(target);
            EXPECT_FALSE(writeAll(file, fresh)) << special.kind;
            EXPECT_EQ(file.problem().cause, causeNamed(special.kind)) << special.kind;
            EXPECT_EQ(file.problem().path, target);
            EXPECT_EQ(OutputFile::checkTarget(target).cause, causeNamed(special.kind));
            EXPECT_EQ(fileTypeOf(special.path), type) << special.kind << " was replaced";
        }
        EXPECT_EQ(fileTypeOf(link), unsigned(S_IFLNK));
    }
    QStringList expected;
    for (const SpecialFile& special : specials)
        expected << QFileInfo(special.path).fileName() << QFileInfo(special.path).fileName() + QStringLiteral("-link");
    expected.sort();
    EXPECT_EQ(namesIn(dir.path()), expected) << "a temporary file was left behind";
}

TEST_F(OutputFileTest, ASymbolicLinkIsWrittenThroughAndStays)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
    put(at("real/data.dvt"), "old");
    struct Case
    {
        const char* name;
        QString link;
        QString pointsTo;  // as stored in the link
        QString written;   // the file that must get the new bytes
    } cases[] = {
        {"absolute", at("abs.dvt"), at("real/data.dvt"), at("real/data.dvt")},
        {"relative", at("rel.dvt"), QStringLiteral("real/data.dvt"), at("real/data.dvt")},
        {"chain", at("chain.dvt"), QStringLiteral("abs.dvt"), at("real/data.dvt")},
        {"dangling in an existing folder", at("new.dvt"), QStringLiteral("real/new.dvt"), at("real/new.dvt")},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(::symlink(QFile::encodeName(c.pointsTo).constData(), QFile::encodeName(c.link).constData()), 0);
        OutputFile file(c.link);
        ASSERT_TRUE(writeAll(file, fresh + c.name)) << c.name << ": " << file.errorString().toStdString();
        EXPECT_EQ(fileTypeOf(c.link), unsigned(S_IFLNK)) << c.name;
        EXPECT_EQ(QFile::symLinkTarget(c.link), QDir(dir.path()).absoluteFilePath(c.pointsTo)) << c.name;
        EXPECT_EQ(contents(c.written), fresh + c.name) << c.name;
    }
    EXPECT_EQ(namesIn(at("real")), (QStringList{"data.dvt", "new.dvt"}));
}

TEST_F(OutputFileTest, ALinkThatLeadsNowhereIsRefusedWithTheLinkAsCause)
{
    ASSERT_TRUE(QFile::link(at("loop-b"), at("loop-a")));
    ASSERT_TRUE(QFile::link(at("loop-a"), at("loop-b")));
    ASSERT_TRUE(QFile::link(at("missing/x.dvt"), at("nowhere.dvt")));
    for (const char* name : {"loop-a", "nowhere.dvt"}) {
        OutputFile file(at(QString::fromLatin1(name)));
        EXPECT_FALSE(writeAll(file, fresh)) << name;
        EXPECT_EQ(file.problem().cause, FileCause::LinkUnusable) << name;
        EXPECT_EQ(fileTypeOf(at(QString::fromLatin1(name))), unsigned(S_IFLNK));
    }
}

TEST_F(OutputFileTest, FailureAtEveryStageKeepsTheOldFileAndLeavesNothing)
{
    using Stage = OutputFile::Fault::Stage;
    const struct
    {
        const char* name;
        OutputFile::Fault fault;
        FileCause cause;
    } cases[] = {
        {"first byte", {Stage::AtByte, 0, ENOSPC}, FileCause::NoSpace},
        {"mid-way", {Stage::AtByte, 10, EIO}, FileCause::InputOutput},
        {"flush", {Stage::Flush, 0, EDQUOT}, FileCause::NoSpace},
        {"commit", {Stage::Commit, 0, EACCES}, FileCause::NoPermission},
    };
    const QString path = at("out.csv");
    put(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    for (const auto& c : cases) {
        const OutputFile::ScopedFault fault(c.fault);
        OutputFile file(path);
        EXPECT_FALSE(writeAll(file, fresh)) << c.name;
        EXPECT_EQ(file.problem().cause, c.cause) << c.name;
        EXPECT_EQ(file.problem().path, path);
        EXPECT_TRUE(file.errorString().startsWith(QStringLiteral("cannot write ") + path + QStringLiteral(": ")));
        EXPECT_EQ(contents(path), "old") << c.name;
        EXPECT_EQ(namesIn(dir.path()), QStringList{"out.csv"}) << c.name;
    }
    // A cancel just before the rename is a cancel, not a failure.
    OutputFile cancelled(path);
    EXPECT_FALSE(writeAll(cancelled, fresh, [] { return true; }));
    EXPECT_TRUE(cancelled.wasCancelled());
    EXPECT_FALSE(cancelled.problem().failed());
    EXPECT_EQ(contents(path), "old");
    // Without a fault the file is replaced and keeps its permissions; a new one gets the usual.
    OutputFile file(path);
    ASSERT_TRUE(writeAll(file, fresh));
    EXPECT_EQ(contents(path), fresh);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    OutputFile created(at("new.csv"));
    ASSERT_TRUE(writeAll(created, fresh));
    ASSERT_EQ(::stat(QFile::encodeName(at("new.csv")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(namesIn(dir.path()), (QStringList{"new.csv", "out.csv"}));
}

TEST_F(OutputFileTest, NamesUpToTheFileSystemsLimitAreWrittenWithEitherKindOfTemporaryFile)
{
    for (const bool named : {false, true}) {
        OutputFile::Fault fault;
        fault.namedTemporary = named;
        const OutputFile::ScopedFault scoped(fault);
        for (const int length : {248, 255}) {
            SCOPED_TRACE(std::to_string(length) + (named ? " named" : " unnamed"));
            const QString path = at(QString(length, named ? QLatin1Char('n') : QLatin1Char('u')));
            OutputFile file(path);
            ASSERT_TRUE(file.open()) << file.errorString().toStdString();
            // While it is written the temporary file's name does not grow with the target's.
            for (const QString& name : namesIn(dir.path())) {
                if (name.startsWith(QLatin1Char('.'))) {
                    EXPECT_LE(name.size(), 20) << name.toStdString();
                }
            }
            ASSERT_TRUE(file.write(fresh) && file.commit()) << file.errorString().toStdString();
            EXPECT_EQ(contents(path), fresh);
        }
    }
    EXPECT_EQ(namesIn(dir.path()).size(), 4) << namesIn(dir.path()).join(' ').toStdString();
}

TEST_F(OutputFileTest, AKilledWritersTemporaryFileGoesAtTheNextWriteToItsFolder)
{
    OutputFile::Fault fault;
    fault.namedTemporary = true;
    const OutputFile::ScopedFault scoped(fault);
    // A writer that is still at work holds its temporary file; a killed one held it no longer.
    OutputFile busy(at("busy.csv"));
    ASSERT_TRUE(busy.open() && busy.write("part"));
    const QStringList whileBusy = namesIn(dir.path());
    ASSERT_EQ(whileBusy.size(), 1);
    const QString left = at(QStringLiteral(".dorvat-tmp.Ab3dE9"));
    put(left, "left by a killed run");
    // Names that only look alike are the user's.
    put(at(QStringLiteral(".dorvat-tmp.notes.txt")), "mine");
    put(at(QStringLiteral(".dorvat-tmp.")), "mine");

    OutputFile next(at("next.csv"));
    ASSERT_TRUE(writeAll(next, fresh)) << next.errorString().toStdString();
    EXPECT_FALSE(QFile::exists(left));
    QStringList kept{".dorvat-tmp.", ".dorvat-tmp.notes.txt", whileBusy.front(), "next.csv"};
    kept.sort();
    EXPECT_EQ(namesIn(dir.path()), kept);
    ASSERT_TRUE(busy.commit()) << busy.errorString().toStdString();
    EXPECT_EQ(contents(at("busy.csv")), "part");
}

TEST_F(OutputFileTest, AMissingFolderIsNamed)
{
    OutputFile file(at("no-such-folder/out.dvt"));
    EXPECT_FALSE(writeAll(file, fresh));
    EXPECT_EQ(file.problem().cause, FileCause::NoFolder);
    EXPECT_EQ(file.errorString(), QStringLiteral("cannot write %1: the folder does not exist").arg(at("no-such-folder/out.dvt")));
}

TEST(NativePath, NamesThatAreNotUtf8SurviveByteForByte)
{
    const QByteArray names[] = {
        "plain.dvt",
        "bad\xff.dvt",
        "\xcf\xf0\xe8\xe1\xee\xf0.dvt",        // "Прибор" in code page 1251
        "\xd0\x9f\xd1\x80\xd0\xb8.dvt",        // "При" in UTF-8
        "\xed\xa0\x80 surrogate, \xc0\xaf overlong, \xf4\x90\x80\x80 too high, \xe2\x82 cut",
    };
    for (const QByteArray& name : names) {
        const QString path = pathFromNative(name);
        EXPECT_EQ(nativePath(path), name) << name.toHex().toStdString();
    }
    EXPECT_EQ(pathFromNative("\xd0\x9f\xd1\x80\xd0\xb8.dvt"), QStringLiteral("При.dvt"));

    QTemporaryDir dir;
    const QString path = pathFromNative(QFile::encodeName(dir.path()) + "/in\xff.dvt");
    OutputFile file(path);
    ASSERT_TRUE(file.open() && file.write("x") && file.commit()) << file.errorString().toStdString();
    struct stat info {};
    EXPECT_EQ(::stat((QFile::encodeName(dir.path()) + "/in\xff.dvt").constData(), &info), 0);
    ::unlink((QFile::encodeName(dir.path()) + "/in\xff.dvt").constData()); // Qt cannot name it to clean up
}

TEST(OutputFileFullDisk, ARealFullDiskIsNamed)
{
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    const QByteArray command = "mount -t tmpfs -o size=64k dorvat-test " + mountPoint + " 2>/dev/null";
    if (::geteuid() != 0 || std::system(command.constData()) != 0)
        GTEST_SKIP() << "a tmpfs cannot be mounted here";
    const QString old = dir.filePath(QStringLiteral("old.dvt"));
    put(old, "old");
    // Fill the disk to the last block.
    {
        QFile filler(dir.filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
    }
    bool written = true;
    FileProblem problem;
    {
        OutputFile file(old);
        written = writeAll(file, QByteArray(16384, 'n'));
        problem = file.problem();
    }
    const QByteArray unmount = "umount " + mountPoint;
    EXPECT_EQ(contents(old), "old");
    EXPECT_EQ(namesIn(dir.path()), (QStringList{"filler", "old.dvt"}));
    EXPECT_EQ(std::system(unmount.constData()), 0);
    EXPECT_FALSE(written);
    EXPECT_EQ(problem.cause, FileCause::NoSpace);
    EXPECT_EQ(fileCauseEnglish(problem), QStringLiteral("no space left on the disk"));
}
