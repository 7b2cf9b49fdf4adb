#pragma once
// A virtual Dorvat logger: the device side of every command of the 65-byte report protocol, with
// its configuration block (in the layout its identification selects), session table, 1 MiB data
// ring, adjustment block, clock and recording. Tests drive its clock with advance(); the demo lets
// it follow the PC clock. Reads never block: with no answer pending a read returns Timeout.
//
// Not modelled: the named-mutex lock of the HID link (the program side's business), daily cycles
// and the battery. The clock correction byte drifts the clock in advance() only.
#include "core/device/HidBackend.h"
#include "core/text/ClockSeconds.h"
#include "sim/AdjustmentImage.h"
#include "sim/ClockDrift.h"
#include "sim/ConfigImage.h"
#include "sim/DataRing.h"
#include "sim/FaultSwitches.h"
#include "sim/LoggerModel.h"
#include "sim/ProbeReading.h"
#include "sim/Recorder.h"
#include "sim/SessionTable.h"
#include "sim/SignalModel.h"

#include <QString>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct VirtualLoggerSetup
{
    std::uint8_t typeCode = 1;  // 1 T, 2 RHT, 3 2Pt, 4 K, 5 MA, 6 PT, 7 2MV, 9 RHTP
    std::uint8_t idFlags = 0;   // bit 3: extended identification; high nibble 6: 16-bit RH sensor
    std::uint8_t extFlags = 0;  // bit 0 alarm variant, bit 1 "-C", bit 2 start delay
    std::uint8_t extByte = 0;
    int valueCount = 0;         // only for unknown codes; 0 = 3
    std::uint16_t serial = 0x1234;                         // sent as four hex digit characters
    std::array<std::uint8_t, 4> firmware {'3', '2', 0, 0}; // shown by the program as E2.3
    std::uint32_t manufactureDate = 1552608000;            // 2019-03-15 00:00 (17-bit period)
    QString name = QStringLiteral("Dorvat");               // stored in cp1251
    std::uint32_t period = 10;
    std::uint8_t recordType = 0; // 0 cyclic, 1 until full
    std::uint8_t startType = 1;  // 0 by time, 1 by button
    std::uint32_t startTime = 0;
    std::uint32_t endTime = 0;
    std::uint8_t startDelayMinutes = 0; // layout D only
    std::uint32_t clock = 1705320000;   // 2024-01-15 12:00:00
    std::uint64_t seed = 1;
    std::u16string productString = u"Dorvat 2.0";
};

class VirtualLogger
{
public:
    using Report = std::array<std::uint8_t, kReportSize>;

    explicit VirtualLogger(const VirtualLoggerSetup& setup = {});
    VirtualLogger(const VirtualLogger&) = delete;
    VirtualLogger& operator=(const VirtualLogger&) = delete;

    const sim::LoggerModel& model() const { return model_; }
    const VirtualLoggerSetup& setup() const { return setup_; }
    std::u16string productString() const { return setup_.productString; }

    // --- the wire, as seen from the host (the HID handle calls these) ---
    // Takes one request report (byte 0 report ID, byte 1 command) and queues its answer.
    IoStatus receive(const std::uint8_t* report, std::size_t length);
    // Hands out the oldest queued answer; Timeout at once when none is queued (a late answer
    // is queued right after that time-out). A short answer gives Unexpected, its missing bytes 0.
    IoStatus send(std::uint8_t* report, std::size_t length);

    // --- plugging: an unplugged logger is not enumerated and its handles fail for good ---
    void plug();
    void unplug();
    bool plugged() const { return plugged_; }
    std::uint64_t plugGeneration() const { return plugGeneration_; }

    // --- clock ---
    std::uint32_t clock();
    // Moves the logger's clock on, taking every record and scheduled start/stop on the way.
    void advance(std::uint32_t seconds);
    // As command 5: the clock jumps; records the jump passes over are not made up.
    void setClock(std::uint32_t clockSeconds);
    // From now on the clock runs with `source` (the PC clock when null), keeping its current
    // difference to it; advance() and setClock() shift that difference.
    void followClock(std::shared_ptr<const Clock> source = nullptr);
    void stopFollowingClock();

    // --- recording ---
    std::uint8_t state() const { return recorder_.state(); }
    std::uint32_t recordCounter() const { return recorder_.recordCounter(); }
    void setState(std::uint8_t state);
    void pressButton();
    // Preloads a finished session at the write address (see Recorder::addSession); addSessionAt
    // first moves the write address, e.g. close to the ring's end for a wrapping session.
    std::uint32_t addSession(std::uint32_t startTime, std::uint32_t records);
    std::uint32_t addSessionAt(std::uint32_t firstAddress, std::uint32_t startTime,
                               std::uint32_t records);
    // `count` sessions of `recordsEach` records, the first at firstStart, each next one
    // gapSeconds after the end of the one before.
    void fillSessions(int count, std::uint32_t recordsEach, std::uint32_t firstStart,
                      std::uint32_t gapSeconds);
    std::uint32_t writeAddress() const { return recorder_.writeAddress(); }

    // --- direct access for tests and the demo ---
    sim::ConfigImage& config() { return config_; }
    sim::SessionTable& sessionTable() { return table_; }
    sim::DataRing& ring() { return ring_; }
    sim::AdjustmentImage& adjustment() { return adjustment_; }
    sim::SignalModel& signal() { return signal_; }
    const sim::ConfigImage& config() const { return config_; }
    const sim::SessionTable& sessionTable() const { return table_; }
    const sim::DataRing& ring() const { return ring_; }
    const sim::AdjustmentImage& adjustment() const { return adjustment_; }
    const sim::SignalModel& signal() const { return signal_; }
    const std::vector<std::uint16_t>& currentRaw() const { return recorder_.currentRaw(); }

    // --- adjustment probe and clock drift ---
    // Fresh measurements answer with the probe until it is cleared.
    void setProbe(const sim::ProbeReading& probe) { probe_ = probe; }
    void clearProbe() { probe_ = {}; }
    const sim::ProbeReading& probe() const { return probe_; }
    // The crystal's own drift, s/day; advance() adds it and the configuration's correction byte.
    void setCrystalDrift(double secondsPerDay) { drift_.setCrystal(secondsPerDay); }

    // --- faults ---
    void setFault(Fault fault, bool on) { faults_.set(fault, on); }
    void scheduleFault(Fault fault, std::uint64_t afterRequests, std::uint64_t forRequests)
    {
        faults_.schedule(fault, afterRequests, forRequests);
    }
    void clearFaults() { faults_.clear(); }
    // Requests received so far (fault windows count from these).
    std::uint64_t requestsSeen() const { return faults_.requestsSeen(); }
    // Report bytes 0 .. length-1 of a short answer arrive (default 5: ID, echo and 3 bytes).
    void setShortAnswerLength(std::size_t length) { shortLength_ = length; }

    // --- keeping a logger between runs (the demo's state files) ---
    // Images, memory, recording and the clock's difference to the PC clock.
    QByteArray saveState();
    // Takes such bytes back from a logger of the same model and serial number only; false, with
    // the logger left as it was, for bytes of another logger or damaged ones.
    bool restoreState(const QByteArray& bytes);

    // --- request log: every request as received, 65 bytes ---
    const std::vector<Report>& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }
    void setRequestLogging(bool on) { logging_ = on; }

private:
    struct Queued
    {
        Report report;
        std::size_t length = kReportSize; // bytes that arrive
    };

    Report answer(const Report& request, std::uint64_t sequence);
    void readBlock(const std::uint8_t* block, std::size_t length, const Report& request,
                   Report& answer) const;
    void writeBlock(std::uint8_t* block, std::size_t length, const Report& request) const;
    void applyFaults(std::uint64_t sequence, std::uint8_t command, Report& answer);
    void queueAnswer(const Queued& answer);
    void syncClock();
    void runTo(std::uint32_t target);
    std::vector<std::uint16_t> freshRaw() const;

    VirtualLoggerSetup setup_;
    sim::LoggerModel model_;
    sim::ConfigImage config_;
    sim::SessionTable table_;
    sim::DataRing ring_;
    sim::AdjustmentImage adjustment_;
    sim::SignalModel signal_;
    sim::Recorder recorder_;
    sim::FaultSwitches faults_;
    sim::ProbeReading probe_;
    sim::ClockDrift drift_;

    std::uint32_t clock_;
    std::shared_ptr<const Clock> clockSource_;
    std::int64_t clockOffset_ = 0; // logger clock minus source clock while following

    bool plugged_ = true;
    std::uint64_t plugGeneration_ = 0;
    std::deque<Queued> answers_;
    std::optional<Queued> late_; // answered after the host stopped waiting
    std::vector<Report> requests_;
    bool logging_ = true;
    std::size_t shortLength_ = 5;
    std::uint64_t garbleState_;
    std::uint64_t lastSequence_ = 0;
};
