#pragma once
// The logger's recording: the off/on/waiting states, one record per period at the ring's write
// address, the session table (the running session's last address is stale until recording
// stops; the record counter tells its end), cyclic overwrite of the oldest data or a stop when
// the ring is full.
//
// Record k of a session is taken at its start time + k * period; record 0 at the start itself.
// When the cyclic ring overwrites a session's first records, that session's first address and
// start time move on by whole records, so the timestamp rule stays true for what is left.
#include "sim/AlarmWatch.h"
#include "sim/ConfigImage.h"
#include "sim/DataRing.h"
#include "sim/LoggerModel.h"
#include "sim/SessionTable.h"
#include "sim/SignalModel.h"

#include <cstdint>
#include <array>
#include <optional>
#include <vector>

namespace sim {

class Recorder
{
public:
    enum State : std::uint8_t { Off = 1, On = 2, Waiting = 3 };

    Recorder(const LoggerModel& model, ConfigImage& config, SessionTable& table, DataRing& ring,
             const SignalModel& signal);
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    std::uint8_t state() const { return state_; }
    // Records of the running (or last) session that the memory holds.
    std::uint32_t recordCounter() const { return recordCounter_; }
    std::uint32_t writeAddress() const { return writeAddress_; }
    void setWriteAddress(std::uint32_t address) { writeAddress_ = address & DataRing::kMask; }
    const std::vector<std::uint16_t>& currentRaw() const { return current_; }

    // A fresh measurement at clock second t (what readCurrent answers until the next record).
    void measure(std::uint32_t t);
    // setState command: 1 off, 2 on (start now), 3 waiting (for the scheduled start time, or for
    // the button when the start type is "by button"). Other values are ignored.
    void setState(std::uint8_t state, std::uint32_t now);
    // The logger's own button: starts a waiting "by button" logger, after the start delay of the
    // delay variant.
    void pressButton(std::uint32_t now);
    // Command 8: ends a running session; a "by time" logger is armed again for its schedule.
    void restart(std::uint32_t now);
    // The clock was set to `now` (command 5): records and a scheduled start that the jump passed
    // over are not made up; sampling goes on at the first instant of its grid from `now` on.
    void clockSet(std::uint32_t now);
    // Takes every record and scheduled start/stop that falls at or before `target`.
    void runUntil(std::uint32_t target);
    // Stores a finished session of `records` records from startTime on (not while recording).
    // Returns the records kept (fewer when an until-full ring fills up).
    std::uint32_t addSession(std::uint32_t startTime, std::uint32_t records);

    // Everything of the recording the images do not hold, for keeping a logger between runs.
    struct Memo
    {
        std::uint8_t state = Off;
        std::optional<std::uint64_t> startAt;
        std::uint64_t stopAtPending = 0;
        std::uint64_t stopAt = 0;
        bool sessionOpen = false;
        std::uint32_t sessionFirst = 0;
        std::uint32_t sessionStartTime = 0;
        std::uint32_t lastStart = 0;
        std::uint64_t recordsTaken = 0;
        std::uint32_t recordCounter = 0;
        std::uint32_t writeAddress = 0;
        std::vector<std::uint16_t> current;
        std::array<unsigned, 4> alarmRuns{};
    };
    Memo memo() const;
    void restore(const Memo& memo);

private:
    bool beginSession(std::uint32_t t);
    void startSession(std::uint32_t t, std::uint64_t stopAt);
    bool appendRecord(std::uint32_t t);
    bool makeRoom();
    int activeIndex() const;
    void updateActiveEntry();
    void stop();
    bool untilFull() const { return config_.recordType() == 1; }

    LoggerModel model_;
    ConfigImage& config_;
    SessionTable& table_;
    DataRing& ring_;
    const SignalModel& signal_;
    AlarmWatch alarms_;

    std::uint8_t state_ = Off;
    std::optional<std::uint64_t> startAt_; // scheduled start while waiting
    std::uint64_t stopAtPending_ = 0;      // stop time the scheduled start will carry
    std::uint64_t stopAt_ = 0;             // 0: no scheduled stop
    bool sessionOpen_ = false;
    std::uint32_t sessionFirst_ = 0;
    std::uint32_t sessionStartTime_ = 0;
    std::uint32_t lastStart_ = 0;
    std::uint64_t recordsTaken_ = 0;
    std::uint32_t recordCounter_ = 0;
    std::uint32_t writeAddress_ = 0;
    std::vector<std::uint16_t> current_;
};

} // namespace sim
