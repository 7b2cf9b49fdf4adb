#include "sim/Recorder.h"

#include <algorithm>

namespace sim {

namespace {

constexpr std::uint32_t kMask = DataRing::kMask;
constexpr std::uint64_t kLastClockSecond = 0xFFFFFFFFull;

// Bytes a table entry covers; first == last marks a session without records.
std::uint32_t sessionLength(const SessionEntry& e)
{
    if (e.first == e.last)
        return 0;
    return ((e.last - e.first) & kMask) + 1;
}

bool overlaps(std::uint32_t writeAt, std::uint32_t writeLength, std::uint32_t first,
              std::uint32_t length)
{
    return length > 0 &&
           (((writeAt - first) & kMask) < length || ((first - writeAt) & kMask) < writeLength);
}

} // namespace

Recorder::Recorder(const LoggerModel& model, ConfigImage& config, SessionTable& table,
                   DataRing& ring, const SignalModel& signal)
    : model_(model), config_(config), table_(table), ring_(ring), signal_(signal), alarms_(model)
{
}

Recorder::Memo Recorder::memo() const
{
    return {state_,       startAt_,   stopAtPending_, stopAt_,        sessionOpen_,       sessionFirst_, sessionStartTime_,
            lastStart_,   recordsTaken_, recordCounter_, writeAddress_ & kMask, current_, alarms_.counters()};
}

void Recorder::restore(const Memo& m)
{
    state_ = m.state;
    startAt_ = m.startAt;
    stopAtPending_ = m.stopAtPending;
    stopAt_ = m.stopAt;
    sessionOpen_ = m.sessionOpen;
    sessionFirst_ = m.sessionFirst & kMask;
    sessionStartTime_ = m.sessionStartTime;
    lastStart_ = m.lastStart;
    recordsTaken_ = m.recordsTaken;
    recordCounter_ = m.recordCounter;
    writeAddress_ = m.writeAddress & kMask;
    current_ = m.current;
    alarms_.setCounters(m.alarmRuns);
}

void Recorder::measure(std::uint32_t t)
{
    current_ = signal_.rawAt(t);
}

void Recorder::setState(std::uint8_t state, std::uint32_t now)
{
    switch (state) {
    case Off:
        stop();
        break;
    case On:
        if (state_ != On)
            startSession(now, 0);
        break;
    case Waiting: {
        if (state_ == On)
            stop();
        state_ = Waiting;
        startAt_.reset();
        stopAtPending_ = 0;
        if (config_.startType() != 0)
            break; // waits for the button
        const std::uint64_t start = std::max(config_.startTime(), now);
        const std::uint32_t end = config_.endTime();
        if (end != 0 && end <= start) {
            state_ = Off; // the schedule is over or empty
            break;
        }
        startAt_ = start;
        stopAtPending_ = end;
        break;
    }
    default:
        break;
    }
}

void Recorder::pressButton(std::uint32_t now)
{
    if (state_ != Waiting || config_.startType() == 0 || startAt_)
        return;
    const std::uint32_t delay = config_.startDelayMinutes();
    if (delay > 0) {
        startAt_ = static_cast<std::uint64_t>(now) + delay * 60u;
        stopAtPending_ = 0;
        return;
    }
    startSession(now, 0);
}

void Recorder::restart(std::uint32_t now)
{
    stop();
    measure(now);
    if (config_.startType() == 0 && config_.startTime() != 0)
        setState(Waiting, now);
}

void Recorder::clockSet(std::uint32_t now)
{
    if (state_ == Waiting && startAt_ && *startAt_ < now)
        startAt_ = now;
    const std::uint32_t period = config_.period();
    if (state_ != On || period == 0 || now <= lastStart_)
        return;
    const std::uint64_t due = (static_cast<std::uint64_t>(now - lastStart_) + period - 1) / period;
    recordsTaken_ = std::max(recordsTaken_, due);
}

void Recorder::runUntil(std::uint32_t target)
{
    for (;;) {
        if (state_ == Waiting && startAt_) {
            if (*startAt_ > target)
                return;
            startSession(static_cast<std::uint32_t>(*startAt_), stopAtPending_);
            continue;
        }
        if (state_ != On)
            return;
        const std::uint32_t period = config_.period();
        const std::uint64_t nextRecord =
            period == 0 ? kLastClockSecond + 1 : lastStart_ + recordsTaken_ * period;
        if (stopAt_ != 0 && stopAt_ <= nextRecord) {
            if (stopAt_ > target)
                return;
            stop();
            return;
        }
        if (nextRecord > target)
            return;
        if (!appendRecord(static_cast<std::uint32_t>(nextRecord)))
            stop(); // until-full ring is full
    }
}

std::uint32_t Recorder::addSession(std::uint32_t startTime, std::uint32_t records)
{
    if (state_ == On || !beginSession(startTime))
        return 0;
    const std::uint64_t period = config_.period();
    std::uint32_t kept = 0;
    for (std::uint32_t k = 0; k < records; ++k) {
        const std::uint64_t t = startTime + k * period;
        if (t > kLastClockSecond || !appendRecord(static_cast<std::uint32_t>(t)))
            break;
        ++kept;
    }
    sessionOpen_ = false;
    return std::min(kept, recordCounter_);
}

bool Recorder::beginSession(std::uint32_t t)
{
    if (table_.count() >= SessionTable::kMaxSessions) {
        if (untilFull())
            return false;
        table_.removeOldest();
    }
    sessionFirst_ = writeAddress_;
    sessionStartTime_ = t;
    table_.append({sessionFirst_, sessionFirst_, t});
    config_.setU32(ConfigImage::kLastStart, t);
    lastStart_ = t;
    recordsTaken_ = 0;
    recordCounter_ = 0;
    sessionOpen_ = true;
    alarms_.reset();
    return true;
}

void Recorder::startSession(std::uint32_t t, std::uint64_t stopAt)
{
    startAt_.reset();
    if (!beginSession(t)) {
        state_ = Off;
        return;
    }
    state_ = On;
    stopAt_ = stopAt;
    if (!appendRecord(t))
        stop();
}

bool Recorder::appendRecord(std::uint32_t t)
{
    const std::uint32_t size = static_cast<std::uint32_t>(model_.recordSize());
    if (!makeRoom())
        return false;
    const std::vector<double> physical = signal_.physicalAt(t);
    current_ = signal_.rawFor(physical);
    std::uint8_t bytes[64] = {};
    for (std::size_t i = 0; i < current_.size() && 2 * i + 1 < sizeof bytes; ++i) {
        bytes[2 * i] = static_cast<std::uint8_t>(current_[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(current_[i] >> 8);
    }
    ring_.write(writeAddress_, bytes, size);
    writeAddress_ = (writeAddress_ + size) & kMask;
    ++recordCounter_;
    ++recordsTaken_;
    // While recording, the table's last address of the running session stays where it was at
    // the start: only the record counter tells how far it has come. It is set when it stops.
    if (state_ != On)
        updateActiveEntry();
    alarms_.update(config_, physical);
    return true;
}

bool Recorder::makeRoom()
{
    const std::uint32_t size = static_cast<std::uint32_t>(model_.recordSize());
    const std::uint32_t period = config_.period();
    int active = activeIndex();
    // The running session would meet its own first record.
    if (static_cast<std::uint64_t>(recordCounter_ + 1) * size > DataRing::kSize) {
        if (untilFull())
            return false;
        sessionFirst_ = (sessionFirst_ + size) & kMask;
        sessionStartTime_ += period;
        --recordCounter_;
        if (active >= 0)
            table_.setEntry(active, {sessionFirst_, table_.entry(active).last, sessionStartTime_});
    }
    // Older sessions in the way lose their oldest records, or go when nothing is left.
    const int older = active >= 0 ? active : table_.count();
    for (int i = older - 1; i >= 0; --i) {
        SessionEntry e = table_.entry(i);
        std::uint32_t length = sessionLength(e);
        if (!overlaps(writeAddress_, size, e.first, length))
            continue;
        if (untilFull())
            return false;
        while (length >= size && overlaps(writeAddress_, size, e.first, length)) {
            e.first = (e.first + size) & kMask;
            e.startTime += period;
            length -= size;
        }
        if (length < size)
            table_.remove(i);
        else
            table_.setEntry(i, e);
    }
    return true;
}

int Recorder::activeIndex() const
{
    if (!sessionOpen_)
        return -1;
    const int last = table_.count() - 1;
    if (last < 0)
        return -1;
    const SessionEntry e = table_.entry(last);
    // The program may have emptied or rewritten the table meanwhile: then the running session
    // records on without an entry.
    return e.first == sessionFirst_ && e.startTime == sessionStartTime_ ? last : -1;
}

void Recorder::updateActiveEntry()
{
    const int active = activeIndex();
    if (active < 0)
        return;
    const std::uint32_t bytes = recordCounter_ * static_cast<std::uint32_t>(model_.recordSize());
    const std::uint32_t last = bytes == 0 ? sessionFirst_ : (sessionFirst_ + bytes - 1) & kMask;
    table_.setEntry(active, {sessionFirst_, last, sessionStartTime_});
}

void Recorder::stop()
{
    updateActiveEntry();
    sessionOpen_ = false;
    state_ = Off;
    startAt_.reset();
    stopAt_ = 0;
}

} // namespace sim
