// Every kind of file the program writes, made to fail at every stage (a seam that fails at byte N,
// the flush, the rename) and cancelled at every point it asks: the old file stays byte for byte,
// no other file appears, and the cause names the file.
#include "tests/gui/reports/ReportRig.h"

#include "core/config/ProfileStore.h"
#include "core/files/CsvWriter.h"
#include "core/files/DataFileWriter.h"
#include "core/files/OutputFile.h"
#include "core/files/WorkbookTexts.h"
#include "core/files/XlsxWriter.h"
#include "core/reports/ReportLabels.h"
#include "core/reports/ReportSettingsStore.h"
#include "core/text/Dictionary.h"
#include "core/text/IniFile.h"
#include "report/ReportContent.h"
#include "report/ReportDocument.h"
#include "report/ReportOutput.h"
#include "tests/support/SpecialFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>

namespace {

using Cancel = std::function<bool()>;

// Writes one kind of output to `path`; false on failure or cancel, with the cause in `problem`.
using Write = std::function<bool(const QString& path, const Cancel& cancelled, FileProblem* problem)>;

// `cancellable` is false for the two ini kinds, whose writers ignore the Cancel argument, so the
// cancel test skips them.
struct OutputKind
{
    const char* name;
    Write write;
    bool cancellable;
};

// An unreadable file yields a marker text rather than an empty array, so comparing it with "old"
// fails visibly.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

class OutputKinds : public ::testing::Test
{
protected:
    // Each test loads the "RHTP" fixture and builds from it the data-file image and the report
    // document that the data-file and pdf writers need.
    void SetUp() override
    {
        ASSERT_TRUE(rig.loadFixture("RHTP"));
        DataFileProblem problem;
        image = *devicefile::imageFromDevice(rig.dorvat, rig.store, &problem);
        reports::ReportInput in{rig.dorvat, rig.store, dict, reports::ReportSettings::defaults(),
                                reports::limitRowLabels(rig.dorvat.typeCode, dict, {})};
        document = std::make_unique<reports::ReportDocument>(reports::buildReportContent(in).content);
    }

    // The writers capture `this` and read rig, dict, image and document only when called, so the
    // list is built anew for each test.
    std::vector<OutputKind> kinds()
    {
        return {
            {"data file",
             [this](const QString& path, const Cancel& cancelled, FileProblem* problem) {
                 DataFileProblem p;
                 const bool ok = writeDataFile(path, image, &p, cancelled);
                 *problem = p.file;
                 return ok;
             },
             true},
            {"csv",
             [this](const QString& path, const Cancel& cancelled, FileProblem* problem) {
                 OutputFile out(path);
                 const CsvWriter writer(CsvWriter::Style::Spreadsheet);
                 // The && chain calls commit only after open and the CSV write succeed;
                 // out.problem() is read whichever step stopped it.
                 const bool ok = out.open() && writer.write(rig.dorvat, rig.store, out.device(), cancelled)
                                 && out.commit(cancelled);
                 *problem = out.problem();
                 return ok;
             },
             true},
            {"xlsx",
             [this](const QString& path, const Cancel& cancelled, FileProblem* problem) {
                 XlsxWriter writer;
                 XlsxWriter::Callbacks callbacks;
                 // Only the cancel callback is set; the other callbacks stay default.
                 callbacks.cancelled = cancelled;
                 const auto result = writer.write(path, workbookTexts(rig.dorvat, dict, {}, QStringLiteral("P")),
                                                  measure::SessionRecords(rig.dorvat, rig.store), callbacks);
                 *problem = writer.problem();
                 return result == XlsxWriter::Result::Written;
             },
             true},
            {"pdf",
             [this](const QString& path, const Cancel& cancelled, FileProblem* problem) {
                 *problem = {};
                 // The progress callback returns true to go on, so it is the negation of
                 // `cancelled`; both progress numbers are ignored.
                 return reports::writeReportPdf(*document, path, nullptr,
                                                [&](int, int) { return !cancelled(); }, problem);
             },
             true},
            {"report.ini",
             [this](const QString& path, const Cancel&, FileProblem* problem) {
                 *problem = {};
                 return reports::ReportSettingsStore::save(path, reports::ReportSettings::defaults(), nullptr, problem);
             },
             false},
            {"profiles.ini",
             [this](const QString& path, const Cancel&, FileProblem* problem) {
                 QString error;
                 // ProfileStore gives only an English message, so the cause is rebuilt by matching
                 // the exact no-space text; any other error becomes Other, and the path is always
                 // the target.
                 const bool ok = ProfileStore(path).saveProfile(QStringLiteral("p"), {}, ChoiceTexts::of(dict), &error);
                 // The store reports in English only.
                 *problem = {};
                 problem->path = path;
                 if (!ok)
                     problem->cause = error == QStringLiteral("cannot write %1: no space left on the disk").arg(path)
                                          ? FileCause::NoSpace
                                          : FileCause::Other;
                 return ok;
             },
             false},
        };
    }

    QString at(const QString& name) const { return dir.filePath(name); }

    ReportRig rig;
    Dictionary dict;
    DataFileImage image;
    std::unique_ptr<reports::ReportDocument> document;
    QTemporaryDir dir;
    // A cancel check that never cancels.
    const Cancel never = [] { return false; };
};

} // namespace

TEST_F(OutputKinds, EveryStageOfEveryKindFailsCleanly)
{
    using Stage = OutputFile::Fault::Stage;
    for (const OutputKind& kind : kinds()) {
        // A fault-free write first measures the full output size, which places the byte faults
        // below.
        const QString measure = at(QStringLiteral("measure"));
        FileProblem problem;
        ASSERT_TRUE(kind.write(measure, never, &problem)) << kind.name;
        const qint64 size = QFileInfo(measure).size();
        // Above 2 the three byte offsets differ: a size of 3 gives faults at 0, 1 and 2.
        ASSERT_GT(size, 2) << kind.name;
        QFile::remove(measure);

        const QString path = at(QStringLiteral("target"));
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        // The three AtByte faults hit the first byte, the middle and the last byte, then flush and
        // commit fail; each one injects ENOSPC, so every stage must report NoSpace.
        const struct
        {
            const char* stage;
            OutputFile::Fault fault;
        } stages[] = {
            {"header", {Stage::AtByte, 0, ENOSPC}},
            {"data", {Stage::AtByte, size / 2, ENOSPC}},
            {"last byte", {Stage::AtByte, size - 1, ENOSPC}},
            {"flush", {Stage::Flush, 0, ENOSPC}},
            {"commit", {Stage::Commit, 0, ENOSPC}},
        };
        for (const auto& s : stages) {
            // The fault is tied to this object's scope and lasts only for this stage's write.
            const OutputFile::ScopedFault fault(s.fault);
            EXPECT_FALSE(kind.write(path, never, &problem)) << kind.name << " at " << s.stage;
            EXPECT_EQ(problem.cause, FileCause::NoSpace) << kind.name << " at " << s.stage;
            EXPECT_EQ(problem.path, path) << kind.name << " at " << s.stage;
            EXPECT_EQ(contents(path), "old") << kind.name << " at " << s.stage;
            // Only the target may remain in the folder, so no temporary file is left behind.
            EXPECT_EQ(namesIn(dir.path()), QStringList{"target"}) << kind.name << " at " << s.stage;
        }
        QFile::remove(path);
        // With no fault left, the same kind still writes a file of about the measured size.
        ASSERT_TRUE(kind.write(path, never, &problem)) << kind.name;
        // A workbook carries the time it was made, which may pack a byte shorter or longer.
        EXPECT_NEAR(double(QFileInfo(path).size()), double(size), 8.0) << kind.name;
        QFile::remove(path);
    }
}

TEST_F(OutputKinds, ACancelAtAnyPointLeavesTheOldFile)
{
    for (const OutputKind& kind : kinds()) {
        if (!kind.cancellable)
            continue;
        const QString path = at(QStringLiteral("target"));
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        int asked = 0;
        FileProblem problem;
        // A counting run to another file never cancels and records how many times the writer asks.
        ASSERT_TRUE(kind.write(at(QStringLiteral("count")), [&] { return ++asked, false; }, &problem)) << kind.name;
        QFile::remove(at(QStringLiteral("count")));
        ASSERT_GT(asked, 0) << kind.name;
        // The last question comes after the last byte: a late Ctrl-C is still a cancel.
        for (int from = 1; from <= asked; ++from) {
            int n = 0;
            // The n-th question and every later one answer yes; with asked = 4 the runs cancel at
            // the 1st, 2nd, 3rd and 4th question.
            EXPECT_FALSE(kind.write(path, [&] { return ++n >= from; }, &problem)) << kind.name << " cancelled at " << from;
            // A cancel must not be reported as a failure.
            EXPECT_FALSE(problem.failed()) << kind.name;
            EXPECT_EQ(contents(path), "old") << kind.name << " cancelled at " << from;
            EXPECT_EQ(namesIn(dir.path()), QStringList{"target"}) << kind.name << " cancelled at " << from;
        }
        QFile::remove(path);
    }
}

TEST_F(OutputKinds, SpecialTargetsAreRefusedAndLinksWrittenThrough)
{
    const std::vector<SpecialFile> specials = makeSpecialFiles(dir.path(), QStringLiteral("s"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
    for (const OutputKind& kind : kinds()) {
        FileProblem problem;
        for (const SpecialFile& special : specials) {
            // The file type is recorded first to prove the write neither replaced nor changed the
            // special file.
            const unsigned type = fileTypeOf(special.path);
            EXPECT_FALSE(kind.write(special.path, never, &problem)) << kind.name << " to a " << special.kind;
            EXPECT_EQ(fileTypeOf(special.path), type) << kind.name << " replaced a " << special.kind;
        }
        const QString real = at(QStringLiteral("real/") + QString::fromLatin1(kind.name));
        const QString link = at(QStringLiteral("link-") + QString::fromLatin1(kind.name));
        QFile::remove(link);
        // The link target is relative and resolves against the link's folder; real/<kind> does not
        // exist yet, so the write must create it through the link.
        ASSERT_TRUE(QFile::link(QStringLiteral("real/") + QString::fromLatin1(kind.name), link));
        EXPECT_TRUE(kind.write(link, never, &problem)) << kind.name;
        // The link itself stays a symbolic link and is not replaced by a regular file.
        EXPECT_EQ(fileTypeOf(link), unsigned(S_IFLNK)) << kind.name;
        EXPECT_GT(QFileInfo(real).size(), 0) << kind.name;
    }
}

TEST_F(OutputKinds, ARealFullDiskFailsEveryKind)
{
    const QByteArray mountPoint = QFile::encodeName(at(QStringLiteral("disk")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("disk")));
    // A 64 KiB tmpfs gives a real full disk; mounting needs root, so the test is skipped
    // otherwise.
    const QByteArray mount = "mount -t tmpfs -o size=64k dorvat-test " + mountPoint + " 2>/dev/null";
    if (::geteuid() != 0 || std::system(mount.constData()) != 0)
        GTEST_SKIP() << "a tmpfs cannot be mounted here";
    const QString path = at(QStringLiteral("disk/target"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        QFile filler(at(QStringLiteral("disk/filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        // Unbuffered 4096-byte writes go on until one comes up short, which leaves the tmpfs full;
        // the block scope closes both files before the writers run.
        while (filler.write(block) == block.size()) {
        }
    }
    for (const OutputKind& kind : kinds()) {
        FileProblem problem;
        EXPECT_FALSE(kind.write(path, never, &problem)) << kind.name;
        EXPECT_EQ(problem.cause, FileCause::NoSpace) << kind.name;
        EXPECT_EQ(contents(path), "old") << kind.name;
        // Only the filler and the old target may remain on the full disk.
        EXPECT_EQ(namesIn(at(QStringLiteral("disk"))), (QStringList{"filler", "target"})) << kind.name;
    }
    const QByteArray unmount = "umount " + mountPoint;
    EXPECT_EQ(std::system(unmount.constData()), 0);
}
