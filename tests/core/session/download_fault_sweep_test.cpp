// One fault of the virtual logger at each request of a small download in turn, through the real
// download and data-file writer: the file is the fault-free one, or there is none.
#include "LoggerRig.h"

#include "core/files/DataFileWriter.h"
#include "core/files/DeviceFileMapping.h"
#include "core/measure/SessionDownload.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct SweepOutcome
{
    measure::DownloadResult result;
    bool fileWritten = false;
    QByteArray file;
};

// A wrapped session, a plain one and a running one: table, counter and a dozen memory chunks.
std::unique_ptr<LoggerRig> smallLogger()
{
    auto rig = std::make_unique<LoggerRig>(rhtSetup());
    rig->logger->addSessionAt(0x100000 - 40, kFirstStart, 30);
    rig->logger->addSession(kSecondStart, 50);
    rig->logger->setState(2);
    rig->logger->advance(200);
    return rig;
}

// Downloads and, only when the download succeeds, saves as the program does.
SweepOutcome downloadAndSave(LoggerRig& rig, const QString& path)
{
    SessionStore store;
    SweepOutcome out;
    out.result = measure::downloadSessions(*rig.dorvat, store);
    if (out.result != measure::DownloadResult::Done)
        return out;
    const std::optional<DataFileImage> image = devicefile::imageFromDevice(*rig.dorvat, store);
    if (!image || !writeDataFile(path, *image))
        return out;
    out.fileWritten = true;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        out.file = file.readAll();
    QFile::remove(path);
    return out;
}

class DownloadFaultSweep : public ::testing::TestWithParam<Fault>
{
};

} // namespace

TEST_P(DownloadFaultSweep, EveryRequestGivesTheRightFileOrNone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sweep.dvt"));

    const std::unique_ptr<LoggerRig> clean = smallLogger();
    ASSERT_TRUE(clean->connect());
    const std::uint64_t before = clean->logger->requestsSeen();
    const SweepOutcome reference = downloadAndSave(*clean, path);
    ASSERT_TRUE(reference.fileWritten);
    const std::uint64_t requests = clean->logger->requestsSeen() - before;
    ASSERT_GE(requests, 15u);

    int failures = 0;
    for (std::uint64_t at = 0; at < requests; ++at) {
        SCOPED_TRACE(at + 1);
        const std::unique_ptr<LoggerRig> rig = smallLogger();
        ASSERT_TRUE(rig->connect());
        rig->logger->scheduleFault(GetParam(), at, 1);
        const SweepOutcome outcome = downloadAndSave(*rig, path);
        if (outcome.fileWritten) {
            EXPECT_EQ(outcome.file, reference.file) << "a file with other records";
        } else {
            EXPECT_NE(outcome.result, measure::DownloadResult::Done);
            EXPECT_FALSE(QFile::exists(path));
            ++failures;
        }
    }
    // The glitches the program overcomes must not cost the download.
    const Fault fault = GetParam();
    if (fault == Fault::ShortAnswer || fault == Fault::Garbled || fault == Fault::WrongLengths) {
        EXPECT_EQ(failures, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, DownloadFaultSweep,
                         ::testing::Values(Fault::Silent, Fault::Unplug, Fault::ShortAnswer, Fault::Garbled,
                                           Fault::Late, Fault::WrongLengths),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             switch (info.param) {
                             case Fault::Silent: return "Silent";
                             case Fault::Unplug: return "Unplug";
                             case Fault::ShortAnswer: return "Short";
                             case Fault::Garbled: return "Garbled";
                             case Fault::Late: return "Late";
                             case Fault::WrongLengths: return "WrongLength";
                             default: return "Other";
                             }
                         });
