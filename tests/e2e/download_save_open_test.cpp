// Logger → download → data file → open → the same records, times and configuration.
#include "tests/core/session/LoggerRig.h"

#include "core/device/ModelCode.h"
#include "core/files/CsvWriter.h"
#include "core/files/DataFileLayout.h"
#include "core/files/DataFileReader.h"
#include "core/files/DataFileWriter.h"
#include "core/files/DeviceFileMapping.h"
#include "core/measure/LimitCodes.h"
#include "core/measure/SessionDownload.h"
#include "core/measure/SessionSummary.h"
#include "tests/support/SavedDataFile.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray dumpOf(const Dorvat& dorvat, const SessionStore& store)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_TRUE(CsvWriter(CsvWriter::Style::Dump, QLocale::c()).write(dorvat, store, out));
    return out.data();
}

QByteArray nameOf(const cfg::ImageA& config)
{
    return QByteArray(reinterpret_cast<const char*>(config.data()) + cfg::kNameOffset, cfg::kNameLength);
}

// A file opened into a fresh device object, as the open command does.
struct Opened
{
    VirtualHidBackend none{false};
    Dorvat dorvat{none};
    SessionStore store;
};

class RoundTrip : public ::testing::Test
{
protected:
    // Downloads from `rig`, saves, opens the file into `opened`; returns the file's bytes.
    QByteArray saveAndOpen(LoggerRig& rig, SessionStore& store, Opened& opened)
    {
        EXPECT_TRUE(rig.connect());
        EXPECT_EQ(measure::downloadSessions(*rig.dorvat, store), measure::DownloadResult::Done);
        DataFileProblem problem;
        const std::optional<DataFileImage> image = devicefile::imageFromDevice(*rig.dorvat, store, &problem);
        EXPECT_TRUE(image) << problem.detail.toStdString();
        if (!image)
            return {};
        const QString path = dir.filePath(QStringLiteral("data.dvt"));
        EXPECT_TRUE(writeDataFile(path, *image, &problem)) << problem.detail.toStdString();
        const std::optional<DataFileImage> read = readDataFile(path, &problem);
        EXPECT_TRUE(read) << problem.detail.toStdString();
        if (!read)
            return {};
        EXPECT_TRUE(devicefile::applyImageToDevice(*read, opened.dorvat, opened.store));
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(RoundTrip, TwoSessionsOneWrappedComeBackRecordForRecord)
{
    LoggerRig rig(rhtSetup());
    addTwoSessions(*rig.logger);
    SessionStore store;
    Opened opened;
    const QByteArray fileBytes = saveAndOpen(rig, store, opened);
    ASSERT_FALSE(fileBytes.isEmpty());

    EXPECT_EQ(opened.store, store);
    EXPECT_EQ(opened.store.sessions[0].bytes, rig.ringBytes(kWrappedFirst, 400));
    EXPECT_EQ(opened.dorvat.sessionCount, 2);
    for (std::size_t s = 0; s < 2; ++s) {
        EXPECT_EQ(opened.dorvat.sessionInfo[s].startTime, rig.dorvat->sessionInfo[s].startTime);
        EXPECT_EQ(opened.dorvat.sessionInfo[s].startAddress, rig.dorvat->sessionInfo[s].startAddress);
        EXPECT_EQ(opened.dorvat.sessionInfo[s].endAddress, rig.dorvat->sessionInfo[s].endAddress);
    }
    EXPECT_EQ(opened.dorvat.period, 10u);
    EXPECT_EQ(opened.dorvat.config, rig.dorvat->config);
    EXPECT_EQ(opened.dorvat.serialNumber, rig.dorvat->serialNumber);
    EXPECT_EQ(opened.dorvat.valueCount, 2u);
    EXPECT_EQ(opened.dorvat.channelCount, 2u);

    const QByteArray dump = dumpOf(opened.dorvat, opened.store);
    EXPECT_EQ(dump, dumpOf(*rig.dorvat, store));
    EXPECT_EQ(dump.count('\n'), 150);
    EXPECT_TRUE(dump.startsWith("0,0,2024-01-11T19:06:40,")) << dump.left(40).toStdString();

    // The summary of the opened file matches the download's.
    const auto rowsLive = measure::summarizeSessions(*rig.dorvat, store);
    const auto rowsFile = measure::summarizeSessions(opened.dorvat, opened.store);
    ASSERT_EQ(rowsFile.size(), rowsLive.size());
    for (std::size_t s = 0; s < rowsLive.size(); ++s) {
        EXPECT_EQ(rowsFile[s].endTime, rowsLive[s].endTime);
        EXPECT_EQ(rowsFile[s].records, rowsLive[s].records);
    }

    // Saving what was opened gives the same file again.
    EXPECT_EQ(savedFileBytes(opened.dorvat, opened.store), fileBytes);
}

TEST_F(RoundTrip, EveryConfigurationLayoutAndAdjustmentBlock)
{
    struct Case
    {
        const char* name;
        std::uint8_t typeCode, idFlags, extFlags;
        std::uint32_t period;
        int configLength;
    };
    const Case cases[] = {
        {"T plain", 1, 0x00, 0, 10, 69},
        {"T alarm (B)", 1, 0x08, 0x01, 10, 77},
        {"2Pt alarm (B)", 3, 0x08, 0x01, 10, 77},
        {"RHT alarm (C)", 2, 0x68, 0x01, 10, 81},
        {"K delay (D), 17-bit period", 4, 0x08, 0x04, 70000, 69},
        {"T alarm and delay, 17-bit period", 1, 0x08, 0x05, 70000, 77},
        {"RHT alarm and delay", 2, 0x68, 0x05, 20, 81},
        {"PT", 6, 0x00, 0, 10, 69},
        {"RHTP", 9, 0x60, 0, 10, 69},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualLoggerSetup setup;
        setup.typeCode = c.typeCode;
        setup.idFlags = c.idFlags;
        setup.extFlags = c.extFlags;
        setup.period = c.period;
        setup.name = QStringLiteral("Склад 7");
        LoggerRig rig(setup);
        rig.logger->addSession(1700000000, 12);
        SessionStore store;
        Opened opened;
        const QByteArray fileBytes = saveAndOpen(rig, store, opened);
        ASSERT_FALSE(fileBytes.isEmpty());

        EXPECT_EQ(datafile::configImageLength(c.typeCode, c.idFlags, c.extFlags), c.configLength);
        EXPECT_EQ(opened.dorvat.period, c.period);
        EXPECT_EQ(nameOf(opened.dorvat.config), nameOf(rig.dorvat->config));
        for (const field::U32 f : {cfg::startTime, cfg::endTime, cfg::manufactureDate})
            EXPECT_EQ(field::get(opened.dorvat.config, f), field::get(rig.dorvat->config, f));
        EXPECT_EQ(field::get(opened.dorvat.config, cfg::recordType), field::get(rig.dorvat->config, cfg::recordType));
        // The file puts back the layout the logger was read in (D for alarm and delay together).
        EXPECT_EQ(opened.dorvat.layout(), rig.dorvat->layout());
        EXPECT_EQ(opened.dorvat.alarmLayout(), rig.dorvat->alarmLayout());
        EXPECT_EQ(opened.store, store);
        EXPECT_EQ(dumpOf(opened.dorvat, opened.store), dumpOf(*rig.dorvat, store));
        const int adjustment = datafile::adjustmentLength(c.typeCode);
        if (adjustment > 0) {
            const auto at = opened.dorvat.adjustment.begin() + adj::areaOffset(c.typeCode);
            EXPECT_TRUE(std::equal(at, at + adjustment,
                                   rig.dorvat->adjustment.begin() + adj::areaOffset(c.typeCode)));
        }
    }
}

TEST_F(RoundTrip, RecordsTheFormatCannotHoldAreRefused)
{
    VirtualLoggerSetup setup;
    setup.typeCode = 8; // unknown: three values per record on this logger, two in a file
    LoggerRig rig(setup);
    rig.logger->addSession(1700000000, 12);
    ASSERT_TRUE(rig.connect());
    SessionStore store;
    ASSERT_EQ(measure::downloadSessions(*rig.dorvat, store), measure::DownloadResult::Done);
    DataFileProblem problem;
    EXPECT_FALSE(devicefile::imageFromDevice(*rig.dorvat, store, &problem));
    EXPECT_EQ(problem.kind, DataFileError::RecordSizeMismatch);
    EXPECT_EQ(problem.held, 3);
    EXPECT_EQ(problem.expected, 2);

    // A store that does not match its table is refused too.
    rig.dorvat->valueCount = 2;
    store.sessions.pop_back();
    EXPECT_FALSE(devicefile::imageFromDevice(*rig.dorvat, store, &problem));
    EXPECT_EQ(problem.kind, DataFileError::SessionsMismatch);
}

// "MA" and "2MV" download, save, reopen and dump alike, whatever logger the device object knew
// before (a fresh one starts with three channels, as after an "RHTP").
TEST_F(RoundTrip, UnconvertedModelsSaveAndReopen)
{
    for (const std::uint8_t type : {model::kMA, model::k2MV}) {
        SCOPED_TRACE(int(type));
        VirtualLoggerSetup setup;
        setup.typeCode = type;
        LoggerRig rig(setup);
        rig.logger->addSession(1700000000, 12);
        rig.logger->addSession(1700100000, 5);
        rig.dorvat->channelCount = rig.dorvat->valueCount = 3;
        SessionStore store;
        Opened opened;
        const QByteArray fileBytes = saveAndOpen(rig, store, opened);
        ASSERT_FALSE(fileBytes.isEmpty());
        EXPECT_EQ(rig.dorvat->channelCount, 2u);
        EXPECT_EQ(rig.dorvat->valueCount, 2u);
        EXPECT_EQ(store.totalRecords(2), 17u);
        EXPECT_EQ(opened.dorvat.channelCount, 2u);
        EXPECT_EQ(opened.store, store);
        const QByteArray dump = dumpOf(opened.dorvat, opened.store);
        EXPECT_EQ(dump, dumpOf(*rig.dorvat, store));
        EXPECT_EQ(dump.count('\n'), 17);
        EXPECT_EQ(dump.left(dump.indexOf('\n')).count(','), 4) << "session,record,time,ch1,ch2";
        EXPECT_EQ(savedFileBytes(opened.dorvat, opened.store), fileBytes);
    }
}

// A logger that is both an alarm and a start-delay variant: its file keeps the delay and shows no
// limits, since the logger holds none.
TEST_F(RoundTrip, AlarmAndDelayVariantKeepsItsDelayAndNoLimits)
{
    struct Case
    {
        const char* name;
        std::uint8_t typeCode, idFlags;
    };
    const Case cases[] = {{"T-A-D", 1, 0x08}, {"2Pt-A-D", 3, 0x08}, {"RHT-A-D", 2, 0x68}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualLoggerSetup setup;
        setup.typeCode = c.typeCode;
        setup.idFlags = c.idFlags;
        setup.extFlags = 0x05;
        setup.startDelayMinutes = 7;
        setup.period = 70000;
        LoggerRig rig(setup);
        rig.logger->addSession(1700000000, 12);
        SessionStore store;
        Opened opened;
        const QByteArray fileBytes = saveAndOpen(rig, store, opened);
        ASSERT_FALSE(fileBytes.isEmpty());

        for (const Dorvat* d : {rig.dorvat.get(), &opened.dorvat}) {
            EXPECT_TRUE(d->delayVariant);
            EXPECT_EQ(d->layout(), cfg::Layout::D);
            EXPECT_EQ(field::get(d->configDelay, cfg::d::startDelay), 7);
            EXPECT_EQ(d->period, 70000u);
            if (d->alarmVariantRHT) {
                EXPECT_FALSE(measure::isLimitSet(measure::LimitKind::RhtTemperature,
                                                 field::get(d->configRHT, cfg::c::tempLowLimit)));
                EXPECT_FALSE(measure::isLimitSet(measure::LimitKind::RhtTemperature,
                                                 field::get(d->configRHT, cfg::c::tempHighLimit)));
                EXPECT_FALSE(measure::isLimitSet(measure::LimitKind::RhtHumidity,
                                                 field::get(d->configRHT, cfg::c::humLowLimit)));
                EXPECT_FALSE(measure::isLimitSet(measure::LimitKind::RhtHumidity,
                                                 field::get(d->configRHT, cfg::c::humHighLimit)));
            } else {
                ASSERT_TRUE(d->alarmVariantT || d->alarmVariant2Pt);
                const auto kind = d->alarmVariantT ? measure::LimitKind::T : measure::LimitKind::TwoPt;
                for (const field::I16 f : {cfg::b::lowLimit, cfg::b::highLimit})
                    EXPECT_FALSE(measure::isLimitSet(kind, std::uint16_t(field::get(d->configT, f))));
            }
        }
        EXPECT_EQ(opened.dorvat.configDelay, rig.dorvat->configDelay);
        EXPECT_EQ(opened.dorvat.config, rig.dorvat->config);
        EXPECT_EQ(savedFileBytes(opened.dorvat, opened.store), fileBytes);
    }
}

// Logger A downloaded and unplugged; logger B fails part-way through its identification. What is
// saved then is still A's data under A's model and period.
TEST_F(RoundTrip, AFailedIdentificationKeepsTheHeldDataWithItsIdentity)
{
    VirtualLoggerSetup setupA;
    setupA.period = 10;
    LoggerRig rig(setupA);
    rig.logger->addSession(1700000000, 30);
    ASSERT_TRUE(rig.connect());
    SessionStore store;
    ASSERT_EQ(measure::downloadSessions(*rig.dorvat, store), measure::DownloadResult::Done);
    const QByteArray fileBefore = savedFileBytes(*rig.dorvat, store);
    ASSERT_FALSE(fileBefore.isEmpty());

    rig.logger->unplug();
    VirtualLoggerSetup setupB = rhtSetup();
    setupB.period = 60;
    setupB.serial = 0x4321;
    auto loggerB = std::make_shared<VirtualLogger>(setupB);
    loggerB->setRequestLogging(false);
    rig.backend.addLogger(loggerB);
    for (const std::uint64_t after : {1u, 2u, 5u}) {
        SCOPED_TRACE(after);
        loggerB->scheduleFault(Fault::IoError, after, 1000000);
        ASSERT_EQ(rig.dorvat->openLink(), VUSB::kOpened);
        EXPECT_NE(rig.dorvat->identificationSequence(), IoStatus::Ok);
        EXPECT_EQ(savedFileBytes(*rig.dorvat, store), fileBefore);
        EXPECT_EQ(rig.dorvat->typeCode, 1);
        EXPECT_EQ(rig.dorvat->period, 10u);
    }
}

TEST(OpenFile, ResetsTheRecordingStateAndRefusesInconsistentImages)
{
    VirtualHidBackend none(false);
    Dorvat dorvat(none);
    SessionStore store;
    store.sessions.emplace_back(QByteArray("held"));
    dorvat.loggerState = Dorvat::StateOn;
    dorvat.recordCounter = 99;

    DataFileImage image;
    image.typeCode = model::kT;
    image.configImage = QByteArray(69, '\0');
    image.sessionTableImage = QByteArray(256, '\0');
    image.sessionTableImage[1] = 1;
    image.sessions = {QByteArray(6, '\x10')};

    DataFileImage bad = image;
    bad.configImage.chop(1);
    EXPECT_FALSE(devicefile::applyImageToDevice(bad, dorvat, store));
    EXPECT_EQ(store.sessions[0].bytes, QByteArray("held"));
    EXPECT_EQ(dorvat.loggerState, Dorvat::StateOn);

    ASSERT_TRUE(devicefile::applyImageToDevice(image, dorvat, store));
    EXPECT_EQ(dorvat.loggerState, Dorvat::StateUnknown); // no session of a file is running
    EXPECT_EQ(dorvat.recordCounter, 0u);
    EXPECT_EQ(dorvat.valueCount, 1u);
    EXPECT_EQ(dorvat.channelCount, 1u);
    EXPECT_EQ(store.sessions[0].recordCount(dorvat.valueCount), 3u);
}
