#include "sim/VirtualLogger.h"

#include <QStringEncoder>
#include <algorithm>

namespace {

// Command codes of the report protocol.
enum Command : std::uint8_t {
    ReadClock = 4,
    SetClock = 5,
    MeasureNow = 6,
    Restart = 8,
    ReadCurrent = 9,
    SetState = 10,
    ReadState = 11,
    Identify = 17,
    ReadFirmware = 18,
    ReadSerial = 19,
    ReadConfig = 21,
    WriteConfig = 22,
    ReadAdjustment = 23,
    WriteAdjustment = 24,
    ReadSessionTable = 25,
    WriteSessionTable = 26,
    ReadMemory = 27,
};

constexpr std::size_t kMaxChunk = 56;
constexpr std::uint8_t kStateMarker = 64;
constexpr std::uint8_t kSetStateSubCode = 3;
constexpr std::uint8_t kWrongLength = 200;
// hidraw keeps a bounded queue of input reports; older ones are dropped.
constexpr std::size_t kAnswerQueueLimit = 64;

std::uint32_t get32(const VirtualLogger::Report& r, std::size_t at)
{
    return static_cast<std::uint32_t>(r[at]) | static_cast<std::uint32_t>(r[at + 1]) << 8 |
           static_cast<std::uint32_t>(r[at + 2]) << 16 | static_cast<std::uint32_t>(r[at + 3]) << 24;
}

void put32(VirtualLogger::Report& r, std::size_t at, std::uint32_t v)
{
    for (std::size_t b = 0; b < 4; ++b)
        r[at + b] = static_cast<std::uint8_t>(v >> (8 * b));
}

char hexDigit(unsigned v)
{
    return static_cast<char>(v < 10 ? '0' + v : 'A' + (v - 10));
}

QByteArray toCp1251(const QString& text)
{
    QStringEncoder encoder("windows-1251");
    if (!encoder.isValid())
        return text.toLatin1();
    return encoder.encode(text);
}

bool readsPastRing(const std::array<std::uint8_t, kReportSize>& request)
{
    if (request[1] != 27)
        return false;
    const std::uint32_t address = std::uint32_t {request[3]} | std::uint32_t {request[4]} << 8 |
                                  std::uint32_t {request[5]} << 16 | std::uint32_t {request[6]} << 24;
    const std::size_t count = std::min<std::size_t>(request[7], 56);
    return std::uint64_t {address} + count > sim::DataRing::kSize;
}

std::uint32_t clampClock(std::int64_t s)
{
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(s, 0, 0xFFFFFFFFLL));
}

} // namespace

VirtualLogger::VirtualLogger(const VirtualLoggerSetup& setup)
    : setup_(setup),
      model_(setup.typeCode, setup.idFlags, setup.extFlags, setup.valueCount),
      config_(model_),
      adjustment_(model_),
      signal_(model_, setup.seed),
      recorder_(model_, config_, table_, ring_, signal_),
      clock_(setup.clock),
      garbleState_(setup.seed * 0x9E3779B97F4A7C15ull + 1)
{
    config_.setU32(sim::ConfigImage::kManufactureDate, setup.manufactureDate);
    config_.setPeriod(setup.period);
    config_.setByte(sim::ConfigImage::kRecordType, setup.recordType);
    config_.setByte(sim::ConfigImage::kStartType, setup.startType);
    config_.setU32(sim::ConfigImage::kStartTime, setup.startTime);
    config_.setU32(sim::ConfigImage::kEndTime, setup.endTime);
    config_.setName(toCp1251(setup.name));
    if (model_.layout() == sim::ConfigLayout::D)
        config_.setByte(sim::ConfigImage::kStartDelay, setup.startDelayMinutes);
    recorder_.measure(clock_);
}

// --- wire ---

IoStatus VirtualLogger::receive(const std::uint8_t* report, std::size_t length)
{
    const std::uint64_t sequence = faults_.nextRequest();
    lastSequence_ = sequence;
    if (plugged_ && faults_.active(Fault::Unplug, sequence))
        unplug();
    if (!plugged_ || faults_.active(Fault::IoError, sequence))
        return IoStatus::IoError;
    Report request {};
    std::copy_n(report, std::min(length, kReportSize), request.begin());
    if (logging_)
        requests_.push_back(request);
    syncClock();
    // An answer still on its way arrives before this request's.
    if (late_) {
        queueAnswer(*late_);
        late_.reset();
    }
    Report a = answer(request, sequence);
    // The memory ends at 0xFFFFF: a read reaching past it gets no answer at all, so a host that
    // splits a wrapped range wrongly fails instead of passing for one that splits it right.
    if (faults_.active(Fault::Silent, sequence) || readsPastRing(request))
        return IoStatus::Ok;
    applyFaults(sequence, request[1], a);
    Queued queued {a, kReportSize};
    if (faults_.active(Fault::ShortAnswer, sequence))
        queued.length = std::min(shortLength_, kReportSize);
    if (faults_.active(Fault::Late, sequence))
        late_ = queued;
    else
        queueAnswer(queued);
    return IoStatus::Ok;
}

void VirtualLogger::queueAnswer(const Queued& answer)
{
    if (answers_.size() >= kAnswerQueueLimit)
        answers_.pop_front();
    answers_.push_back(answer);
}

IoStatus VirtualLogger::send(std::uint8_t* report, std::size_t length)
{
    if (!plugged_ || faults_.active(Fault::IoError, lastSequence_))
        return IoStatus::IoError;
    if (answers_.empty()) {
        // The host has given up waiting; now the late answer comes.
        if (late_) {
            queueAnswer(*late_);
            late_.reset();
        }
        return IoStatus::Timeout;
    }
    const Queued a = answers_.front();
    answers_.pop_front();
    std::fill_n(report, length, 0);
    std::copy_n(a.report.begin(), std::min({length, a.length, kReportSize}), report);
    return a.length < kReportSize ? IoStatus::Unexpected : IoStatus::Ok;
}

VirtualLogger::Report VirtualLogger::answer(const Report& request, std::uint64_t sequence)
{
    Report a {};
    const std::uint8_t command = request[1];
    a[1] = command;
    switch (command) {
    case ReadClock:
        put32(a, 3, clock_);
        break;
    case SetClock:
        setClock(get32(request, 3));
        break;
    case MeasureNow:
        recorder_.measure(clock_);
        break;
    case Restart:
        recorder_.restart(clock_);
        break;
    case ReadCurrent: {
        const std::vector<std::uint16_t> raw = freshRaw();
        std::size_t at = 3;
        for (int i = 0; i < model_.valueCount(); ++i, at += 2) {
            const std::uint16_t v = static_cast<std::size_t>(i) < raw.size() ? raw[static_cast<std::size_t>(i)] : 0;
            a[at] = static_cast<std::uint8_t>(v & 0xFF);
            a[at + 1] = static_cast<std::uint8_t>(v >> 8);
        }
        put32(a, at, recorder_.recordCounter());
        break;
    }
    case SetState:
        a[2] = request[2];
        a[3] = request[3];
        if (request[2] == kSetStateSubCode)
            recorder_.setState(request[3], clock_);
        break;
    case ReadState:
        a[2] = kStateMarker;
        a[3] = recorder_.state();
        break;
    case Identify:
        a[3] = setup_.typeCode;
        a[4] = setup_.idFlags;
        a[5] = setup_.extFlags;
        a[6] = setup_.extByte;
        break;
    case ReadFirmware:
        std::copy(setup_.firmware.begin(), setup_.firmware.end(), a.begin() + 3);
        break;
    case ReadSerial: // UTF-16 text of four hex digits, most significant first
        for (unsigned i = 0; i < 4; ++i)
            a[3 + 2 * i] = static_cast<std::uint8_t>(hexDigit((setup_.serial >> (12 - 4 * i)) & 0xF));
        break;
    case ReadConfig:
        readBlock(config_.bytes().data(), config_.length(), request, a);
        break;
    case WriteConfig:
        writeBlock(config_.rawBytes().data(), config_.length(), request);
        break;
    case ReadAdjustment:
        readBlock(adjustment_.bytes().data(), adjustment_.length(), request, a);
        if (faults_.active(Fault::WrongLengths, sequence) && request[3] == 0)
            a[4] = kWrongLength;
        break;
    case WriteAdjustment:
        writeBlock(adjustment_.rawBytes().data(), adjustment_.length(), request);
        break;
    case ReadSessionTable:
        readBlock(table_.bytes().data(), sim::SessionTable::kSize, request, a);
        if (faults_.active(Fault::WrongLengths, sequence) && request[3] <= 1 &&
            request[3] + std::min<std::size_t>(request[4], kMaxChunk) > 1)
            a[4 + 1 - request[3]] = kWrongLength;
        break;
    case WriteSessionTable:
        writeBlock(table_.rawBytes().data(), sim::SessionTable::kSize, request);
        break;
    case ReadMemory: {
        const std::uint32_t address = get32(request, 3);
        const std::size_t count = std::min<std::size_t>(request[7], kMaxChunk);
        if (readsPastRing(request))
            break; // never answered: see receive()
        a[3] = static_cast<std::uint8_t>(count);
        ring_.read(address, a.data() + 4, count);
        break;
    }
    default: // unknown commands get their echo and nothing else
        break;
    }
    return a;
}

void VirtualLogger::readBlock(const std::uint8_t* block, std::size_t length, const Report& request,
                              Report& answer) const
{
    const std::size_t offset = request[3];
    const std::size_t count = std::min<std::size_t>(request[4], kMaxChunk);
    answer[3] = static_cast<std::uint8_t>(offset);
    for (std::size_t i = 0; i < count; ++i)
        answer[4 + i] = offset + i < length ? block[offset + i] : 0;
}

void VirtualLogger::writeBlock(std::uint8_t* block, std::size_t length, const Report& request) const
{
    const std::size_t offset = request[3];
    const std::size_t count = std::min<std::size_t>(request[4], kMaxChunk);
    for (std::size_t i = 0; i < count && offset + i < length; ++i)
        block[offset + i] = request[5 + i];
}

void VirtualLogger::applyFaults(std::uint64_t sequence, std::uint8_t command, Report& a)
{
    if (faults_.active(Fault::Garbled, sequence)) {
        a[1] = static_cast<std::uint8_t>(command ^ 0x5A);
        for (std::size_t i = 2; i < kReportSize; ++i) {
            garbleState_ = garbleState_ * 6364136223846793005ull + 1442695040888963407ull;
            a[i] = static_cast<std::uint8_t>(garbleState_ >> 56);
        }
    }
}

// --- plugging ---

void VirtualLogger::plug()
{
    plugged_ = true;
}

void VirtualLogger::unplug()
{
    if (!plugged_)
        return;
    plugged_ = false;
    ++plugGeneration_;
    answers_.clear();
    late_.reset();
}

// --- clock ---

std::uint32_t VirtualLogger::clock()
{
    syncClock();
    return clock_;
}

void VirtualLogger::advance(std::uint32_t seconds)
{
    syncClock();
    // The clock runs off by its crystal and its correction byte over the seconds that pass.
    const auto correction = static_cast<std::int8_t>(config_.byteAt(sim::ConfigImage::kClockCorrection));
    const std::int64_t drifted = static_cast<std::int64_t>(seconds) + drift_.gain(seconds, correction);
    if (clockSource_)
        clockOffset_ += std::max<std::int64_t>(drifted, 0);
    runTo(clampClock(static_cast<std::int64_t>(clock_) + std::max<std::int64_t>(drifted, 0)));
}

void VirtualLogger::setClock(std::uint32_t clockSeconds)
{
    syncClock();
    if (clockSource_)
        clockOffset_ = static_cast<std::int64_t>(clockSeconds) - clockSource_->nowClockSeconds();
    recorder_.clockSet(clockSeconds);
    clock_ = clockSeconds;
    recorder_.runUntil(clock_);
}

void VirtualLogger::followClock(std::shared_ptr<const Clock> source)
{
    clockSource_ = source ? std::move(source) : std::make_shared<const Clock>();
    clockOffset_ = static_cast<std::int64_t>(clock_) - clockSource_->nowClockSeconds();
}

void VirtualLogger::stopFollowingClock()
{
    syncClock();
    clockSource_.reset();
}

void VirtualLogger::syncClock()
{
    if (!clockSource_)
        return;
    const std::uint32_t target = clampClock(clockSource_->nowClockSeconds() + clockOffset_);
    if (target >= clock_)
        runTo(target);
    else
        clock_ = target; // the PC clock went back
}

void VirtualLogger::runTo(std::uint32_t target)
{
    recorder_.runUntil(target);
    clock_ = target;
}

// --- recording ---

void VirtualLogger::setState(std::uint8_t state)
{
    syncClock();
    recorder_.setState(state, clock_);
    recorder_.runUntil(clock_);
}

void VirtualLogger::pressButton()
{
    syncClock();
    recorder_.pressButton(clock_);
    recorder_.runUntil(clock_);
}

std::uint32_t VirtualLogger::addSession(std::uint32_t startTime, std::uint32_t records)
{
    return recorder_.addSession(startTime, records);
}

std::uint32_t VirtualLogger::addSessionAt(std::uint32_t firstAddress, std::uint32_t startTime,
                                          std::uint32_t records)
{
    if (recorder_.state() == sim::Recorder::On)
        return 0;
    recorder_.setWriteAddress(firstAddress);
    return recorder_.addSession(startTime, records);
}

void VirtualLogger::fillSessions(int count, std::uint32_t recordsEach, std::uint32_t firstStart,
                                 std::uint32_t gapSeconds)
{
    const std::uint64_t span = static_cast<std::uint64_t>(recordsEach) * config_.period() + gapSeconds;
    for (int i = 0; i < count; ++i) {
        const std::uint64_t start = firstStart + span * static_cast<std::uint64_t>(i);
        if (start > 0xFFFFFFFFull)
            break;
        addSession(static_cast<std::uint32_t>(start), recordsEach);
    }
}

// --- adjustment probe ---

std::vector<std::uint16_t> VirtualLogger::freshRaw() const
{
    if (probe_.empty())
        return recorder_.currentRaw();
    return sim::applyProbe(model_, probe_, recorder_.currentRaw());
}
