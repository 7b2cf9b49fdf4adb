// Every write to the logger against one fault of each kind at each of its requests, for every
// configuration layout and a one- and a two-chunk adjustment block: afterwards the logger holds the
// old block or the new one, sealed; only a lost link may leave a block cut off, and then the write
// is not reported done, nothing follows it and the next identification finds the broken seal.
#include "core/config/ConfigurationSave.h"
#include "core/device/Checksum.h"
#include "core/device/Dorvat.h"
#include "core/text/MessageSeam.h"
#include "sim/VirtualHidBackend.h"
#include "sim/VirtualLogger.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

class SweepPause : public PauseSeam
{
public:
    int pause(int) override { return 0; }
    void processEvents() override {}
};

class SweepYes : public MessageSeam
{
public:
    void information(const QString&) override {}
    void warning(const QString&) override {}
    void error(const QString&) override {}
    bool confirm(const QString&) override { return true; }
};

struct SweptModel
{
    const char* name;
    std::uint8_t typeCode;
    std::uint8_t idFlags;
    std::uint8_t extFlags;
};

// Layouts A, B, C and D; 2Pt and PT for adjustment blocks of one and of two chunks.
const SweptModel kLayouts[] = {
    {"T", 1, 0x00, 0x00}, {"T-A", 1, 0x08, 0x01}, {"RHT-A", 2, 0x68, 0x01}, {"T-D", 1, 0x08, 0x04},
};
const SweptModel kAdjusted[] = {{"2Pt", 3, 0x00, 0x00}, {"PT", 6, 0x00, 0x00}};

enum class Block { Config, SessionTable, Adjustment };

// A logger with a session, recording unless told otherwise, identified by the program.
struct SweepRig
{
    explicit SweepRig(const SweptModel& m, bool recording = true)
    {
        VirtualLoggerSetup setup;
        setup.typeCode = m.typeCode;
        setup.idFlags = m.idFlags;
        setup.extFlags = m.extFlags;
        logger = std::make_shared<VirtualLogger>(setup);
        logger->addSession(setup.clock - 20000, 50);
        if (recording)
            logger->setState(2);
        backend.addLogger(logger);
        dorvat.setPauseSeam(pause);
        EXPECT_EQ(dorvat.openLink(), 0);
        EXPECT_EQ(dorvat.identificationSequence(), IoStatus::Ok);
    }

    Bytes held(Block block) const
    {
        switch (block) {
        case Block::Config: return logger->config().bytes();
        case Block::SessionTable: return {logger->sessionTable().bytes().begin(), logger->sessionTable().bytes().end()};
        case Block::Adjustment: return logger->adjustment().bytes();
        }
        return {};
    }

    bool sealed(Block block) const
    {
        const Bytes b = held(block);
        return b.size() >= 2 && checksum(b.data(), b.size() - 2) == (b[b.size() - 2] | b[b.size() - 1] << 8);
    }

    VirtualHidBackend backend{false};
    std::shared_ptr<VirtualLogger> logger;
    QTemporaryDir lockDir;
    Dorvat dorvat{backend, lockDir.path()};
    SweepPause pause;
    SweepYes yes;
};

struct Operation
{
    const char* name;
    Block block;
    bool restarts; // a verified block is followed by setClock / restart
    // Stopping a recording closes its session in the table: the erase starts from a stopped logger
    // so that the table it finds is the one it replaces.
    bool recording;
    // Runs the write on an identified logger; true when it reports success.
    std::function<bool(SweepRig&)> run;
};

constexpr std::uint32_t kNewClock = 1705400000;

ConfigSettings newSettings()
{
    ConfigSettings s;
    s.period = 20;
    QByteArray name("Swept");
    name.resize(20, '\0');
    s.name = name;
    return s;
}

const Operation kConfigOperations[] = {
    {"configure", Block::Config, true, true,
     [](SweepRig& rig) {
         configsave::store(rig.dorvat, newSettings());
         return configsave::writeSequence(rig.dorvat, newSettings(), kNewClock) == configsave::WriteResult::Written;
     }},
    {"clock correction", Block::Config, true, true,
     [](SweepRig& rig) {
         field::set(rig.dorvat.config, cfg::clockCorrection, std::uint8_t{12});
         return configsave::writeConfiguration(rig.dorvat, QStringLiteral("clock-correction")) == configsave::WriteResult::Written;
     }},
    {"erase", Block::SessionTable, false, false,
     [](SweepRig& rig) { return rig.dorvat.eraseLogger(rig.yes, QStringLiteral("?")) == Dorvat::EraseResult::Erased; }},
    {"set clock", Block::Config, false, true,
     [](SweepRig& rig) {
         return rig.dorvat.setClock(kNewClock) == IoStatus::Ok && rig.dorvat.readClock() == IoStatus::Ok
                && rig.dorvat.loggerClock == kNewClock;
     }},
};

const Operation kAdjustmentWrite = {"adjustment write", Block::Adjustment, false, true, [](SweepRig& rig) {
                                        const std::span<std::uint8_t> image = rig.dorvat.adjustmentImage();
                                        image[4] ^= 0x5A;
                                        image[image.size() - 3] ^= 0x33;
                                        rig.dorvat.sealAdjustmentBlock();
                                        return rig.dorvat.writeAdjustmentBlock() == IoStatus::Ok;
                                    }};

const Fault kFaults[] = {Fault::IoError, Fault::Silent,   Fault::ShortAnswer, Fault::Garbled,
                         Fault::WrongLengths, Fault::Late, Fault::Unplug};

bool restartSent(const SweepRig& rig, std::size_t from)
{
    const auto& log = rig.logger->requests();
    for (std::size_t i = from; i < log.size(); ++i)
        if (log[i][1] == Dorvat::CmdRestart || log[i][1] == Dorvat::CmdSetClock)
            return true;
    return false;
}

// Returns the number of faulted runs.
int sweep(const SweptModel& model, const Operation& op)
{
    // The fault-free run: its requests, and the block before and after.
    Bytes before;
    Bytes after;
    std::vector<std::uint8_t> commands;
    {
        SweepRig rig(model, op.recording);
        before = rig.held(op.block);
        const std::size_t start = rig.logger->requests().size();
        EXPECT_TRUE(op.run(rig)) << model.name << " " << op.name;
        for (std::size_t i = start; i < rig.logger->requests().size(); ++i)
            commands.push_back(rig.logger->requests()[i][1]);
        after = rig.held(op.block);
        EXPECT_TRUE(rig.sealed(op.block));
    }
    const bool clockOnly = std::string(op.name) == "set clock";
    if (!clockOnly) {
        EXPECT_NE(before, after) << model.name << " " << op.name;
    }

    int runs = 0;
    for (const Fault fault : kFaults) {
        for (std::uint64_t at = 0; at < commands.size(); ++at, ++runs) {
            SCOPED_TRACE(testing::Message() << model.name << ", " << op.name << ", fault "
                                            << static_cast<int>(fault) << " at request " << at + 1);
            SweepRig rig(model, op.recording);
            const std::size_t logStart = rig.logger->requests().size();
            rig.logger->scheduleFault(fault, at, 1);
            const bool reported = op.run(rig);

            const Bytes held = rig.held(op.block);
            const bool sealed = rig.sealed(op.block);
            if (fault == Fault::Unplug) {
                EXPECT_TRUE(held == before || held == after || !sealed);
            } else {
                EXPECT_TRUE(held == before || held == after);
                EXPECT_TRUE(sealed);
            }
            if (reported) {
                EXPECT_EQ(held, after) << "success is reported only for the new block";
            }
            const std::uint8_t command = commands[at];
            const bool written = command == Dorvat::CmdWriteConfigChunk || command == Dorvat::CmdWriteSessionTableChunk
                                 || command == Dorvat::CmdWriteAdjustmentChunk || command == Dorvat::CmdSetClock;
            if (written && fault != Fault::Unplug) {
                EXPECT_TRUE(reported) << "a chunk or clock whose answer was lost or wrong is sent again";
            }
            if (op.restarts && held != after) {
                EXPECT_FALSE(restartSent(rig, logStart)) << "nothing follows a block not written";
            }
            if (clockOnly && reported) {
                EXPECT_EQ(rig.logger->clock(), kNewClock);
            }

            if (op.block == Block::Config && fault == Fault::Unplug) {
                // Plugged in again: the identification finds what the logger holds.
                rig.logger->plug();
                EXPECT_EQ(rig.dorvat.openLink(), 0);
                EXPECT_EQ(rig.dorvat.identificationSequence(), IoStatus::Ok);
                EXPECT_EQ(rig.dorvat.configSealBroken, !sealed);
            }
        }
    }
    return runs;
}

} // namespace

TEST(WriteFaultSweep, EveryWriteEndsWithTheOldOrTheNewBlock)
{
    int runs = 0;
    for (const SweptModel& model : kLayouts)
        for (const Operation& op : kConfigOperations)
            runs += sweep(model, op);
    for (const SweptModel& model : kAdjusted)
        runs += sweep(model, kAdjustmentWrite);
    RecordProperty("faulted_runs", runs);
    std::printf("faulted runs: %d\n", runs);
    EXPECT_GT(runs, 500);
}
