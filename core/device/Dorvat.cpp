/*
 * Implements every command of the logger device object over its HID link. Each command fills its
 * request bytes into the shared `report` buffer and calls exchange. exchange runs the hooks,
 * writes the buffer and reads the answer into a side buffer, which is copied back only when it
 * matches the request. Any failure sets drainPending_, so queued answers are thrown away before
 * the next request. Blocks travel in chunks of at most kMaxChunk bytes, and writeVerifiedBlock
 * reads each written block back to compare it. On top of this sit identification, configuration
 * layouts, the session table, ring memory reads and erase.
 */
#include "core/device/Dorvat.h"

#include "core/device/AnswerCheck.h"
#include "core/device/Checksum.h"
#include "core/device/HeldIdentity.h"
#include "core/device/IdentityText.h"
#include "core/device/LittleEndian.h"
#include "core/device/ModelCode.h"
#include "core/measure/LimitCodes.h"
#include "core/text/MessageSeam.h"

#include <QJsonObject>
#include <algorithm>
#include <cstring>

namespace {

// Report bytes.
constexpr std::size_t kReportId = 0;
// exchangeOnce writes the command byte into every request; the caller fills the sub-code and
// parameter bytes first.
constexpr std::size_t kCommandByte = 1;
constexpr std::size_t kSubCode = 2;
constexpr std::size_t kParam = 3;
// Block framing: offset and count in the request, data from byte 4 (answers) or 5 (writes).
constexpr std::size_t kBlockOffset = 3;
// An answer carries its data from byte 4, over the request's count byte, because the matched
// answer replaces the request in `report`.
constexpr std::size_t kBlockCount = 4;
constexpr std::size_t kBlockReadData = 4;
constexpr std::size_t kBlockWriteData = 5;
// Memory read: 4-byte address, then the count.
constexpr std::size_t kMemoryAddress = 3;
// The address fills bytes 3..6, so the chunk length follows at byte 7.
constexpr std::size_t kMemoryCount = 7;
constexpr std::size_t kMemoryData = 4;
// Identification answer.
constexpr std::size_t kTypeCode = 3;
// Bytes 5 and 6 are read only when idFlags has kIdExtended; otherwise extFlags and extByte are
// zero.
constexpr std::size_t kIdFlags = 4;
constexpr std::size_t kExtFlags = 5;
constexpr std::size_t kExtByte = 6;
constexpr std::uint8_t kIdExtended = 0x08;
constexpr std::uint8_t kExtAlarm = 0x01;
constexpr std::uint8_t kExtSuffixC = 0x02;
constexpr std::uint8_t kExtDelay = 0x04;
// State answer.
constexpr std::uint8_t kStateSubCode = 3;
// readState accepts an answer only if byte 2 holds this marker.
constexpr std::uint8_t kStateMarker = 64;
constexpr std::size_t kStateMarkerByte = 2;
constexpr std::size_t kStateByte = 3;
// Serial digits sit in every other byte.
constexpr std::size_t kSerialDigits[] = {3, 5, 7, 9};
// More than the answers the HID driver queues: draining always ends.
constexpr int kMaxStaleAnswers = 256;

} // namespace

// Only the link is set up here; identification and configuration stay at their defaults until
// identificationSequence runs.
Dorvat::Dorvat(HidBackend& backend, QString lockDirectory)
    : link(backend, std::move(lockDirectory))
{
}

int Dorvat::openLink()
{
    // The result of link.open is passed on unchanged (0 opened, 2 not found, 3 busy).
    return link.open(QByteArray(kProductString));
}

IoStatus Dorvat::exchange(std::uint8_t commandCode)
{
    if (beforeExchange)
        beforeExchange();
    // IoError is the result when the link holds no device; both hooks still run, so whatever
    // beforeExchange stopped is started again.
    IoStatus status = IoStatus::IoError;
    if (HidDevice* device = link.device()) {
        status = exchangeOnce(*device, commandCode);
        // A wrong answer is a glitch or a leftover; the request is still in `report`, so it is
        // asked once more. A restart is not repeated: the logger may be restarting already.
        if (status == IoStatus::Unexpected && commandCode != CmdRestart)
            status = exchangeOnce(*device, commandCode);
    }
    if (afterExchange)
        afterExchange();
    return status;
}

IoStatus Dorvat::exchangeOnce(HidDevice& device, std::uint8_t commandCode)
{
    // An answer that came after its time-out, or the rest of a wrong one, would otherwise be
    // taken by this request as its own, and every later answer would be one behind.
    if (drainPending_)
        drainStaleAnswers(device);
    // Report id 0 goes in the first byte of every request.
    report[kReportId] = 0;
    report[kCommandByte] = commandCode;
    IoStatus status = device.write(report.data(), report.size());
    if (status == IoStatus::Ok) {
        // The logger needs time to measure before it can answer, so the read waits
        // kMeasureDelayMs.
        if (commandCode == CmdMeasureNow)
            pause_->pause(kMeasureDelayMs);
        // Read into a separate buffer so a failed read cannot leave half an answer behind.
        std::array<std::uint8_t, kReportSize> received{};
        status = device.read(received.data(), received.size(), kReadTimeoutMs);
        // An answer that arrives but does not fit the request becomes Unexpected; exchange then
        // asks once more.
        if (status == IoStatus::Ok && !answer::matches(report, received))
            status = IoStatus::Unexpected;
        if (status == IoStatus::Ok)
            report = received;
    }
    // Every failed exchange, including a time-out or Unexpected, sets this flag. The retry in
    // exchange therefore drains the queue before it sends the request again.
    drainPending_ = status != IoStatus::Ok;
    return status;
}

void Dorvat::drainStaleAnswers(HidDevice& device)
{
    std::array<std::uint8_t, kReportSize> stale{};
    for (int i = 0; i < kMaxStaleAnswers; ++i) {
        // A zero time-out keeps each read from waiting. An Ok or Unexpected read means an answer
        // was queued, so draining goes on; any other status ends the loop.
        const IoStatus status = device.read(stale.data(), stale.size(), 0);
        if (status != IoStatus::Ok && status != IoStatus::Unexpected)
            break;
    }
    drainPending_ = false;
}

IoStatus Dorvat::readClock()
{
    const IoStatus status = exchange(CmdReadClock);
    if (status == IoStatus::Ok)
        loggerClock = le::u32(report.data() + kParam);
    return status;
}

IoStatus Dorvat::setClock(std::uint32_t clockSeconds)
{
    IoStatus status = IoStatus::IoError;
    // Setting the same time again is harmless, so a lost answer is asked for again.
    for (int attempt = 0; attempt < kChunkAttempts && status != IoStatus::Ok; ++attempt) {
        // The seconds are stored again on each attempt. Each exchange may itself send twice on
        // Unexpected, so 3 attempts can make up to 6 requests.
        le::putU32(report.data() + kParam, clockSeconds);
        status = exchange(CmdSetClock);
    }
    if (status == IoStatus::Ok)
        loggerClock = clockSeconds;
    return status;
}

IoStatus Dorvat::measureNow()
{
    return exchange(CmdMeasureNow);
}

IoStatus Dorvat::restart()
{
    return exchange(CmdRestart);
}

IoStatus Dorvat::readCurrent()
{
    const IoStatus status = exchange(CmdReadCurrent);
    if (status != IoStatus::Ok)
        return status;
    // The count is capped at kMaxValues so currentRaw is never indexed past its end.
    const std::size_t n = boundedValueCount();
    for (std::size_t i = 0; i < n; ++i)
        currentRaw[i] = le::u16(report.data() + kParam + 2 * i);
    // The counter follows the values. With 3 values at bytes 3, 5 and 7, it sits at bytes 9..12.
    recordCounter = le::u32(report.data() + kParam + 2 * n);
    return status;
}

IoStatus Dorvat::setState(std::uint8_t state)
{
    // Sub-code 3 at byte 2 and the new state at byte 3 form the request.
    report[kSubCode] = kStateSubCode;
    report[kParam] = state;
    return exchange(CmdSetState);
}

bool Dorvat::readState(IoStatus* status)
{
    const IoStatus result = exchange(CmdReadState);
    if (status)
        *status = result;
    if (result != IoStatus::Ok)
        return false;
    // The state byte is stored before the checks, so loggerState may hold a value above StateError
    // even when false is returned.
    loggerState = report[kStateByte];
    return report[kCommandByte] == CmdReadState && report[kStateMarkerByte] == kStateMarker
        && loggerState <= StateError;
}

IoStatus Dorvat::identify()
{
    const IoStatus status = exchange(CmdIdentify);
    if (status != IoStatus::Ok)
        return status;
    // Type code and flags are kept raw; identifyLogger derives channels and variants from them.
    typeCode = report[kTypeCode];
    idFlags = report[kIdFlags];
    const bool extended = idFlags & kIdExtended;
    extFlags = extended ? report[kExtFlags] : 0;
    extByte = extended ? report[kExtByte] : 0;
    return status;
}

IoStatus Dorvat::readFirmware()
{
    const IoStatus status = exchange(CmdReadFirmware);
    // firmwareBytes.size() bytes, 4, are copied from byte 3 for firmwareText.
    if (status == IoStatus::Ok)
        std::copy_n(report.begin() + kParam, firmwareBytes.size(), firmwareBytes.begin());
    return status;
}

IoStatus Dorvat::readSerial()
{
    const IoStatus status = exchange(CmdReadSerial);
    if (status == IoStatus::Ok) {
        // The four serial bytes sit at every other position, 3, 5, 7 and 9.
        serialNumber = identity::serialNumber(report[kSerialDigits[0]], report[kSerialDigits[1]],
                                              report[kSerialDigits[2]], report[kSerialDigits[3]]);
    }
    return status;
}

IoStatus Dorvat::readBlock(std::uint8_t readCommand, std::size_t length, std::uint8_t* destination)
{
    // Offsets travel in one byte, so the length is capped at 256. A 256-byte block goes as chunks
    // of 56, 56, 56, 56 and 32 at offsets 0, 56, 112, 168 and 224.
    length = std::min(length, kMaxBlockLength);
    for (std::size_t offset = 0; offset < length; offset += kMaxChunk) {
        const std::size_t count = std::min(kMaxChunk, length - offset);
        report[kBlockOffset] = static_cast<std::uint8_t>(offset);
        report[kBlockCount] = static_cast<std::uint8_t>(count);
        const IoStatus status = exchange(readCommand);
        // The first failed chunk ends the read; earlier chunks are already in `destination`.
        if (status != IoStatus::Ok)
            return status;
        std::memcpy(destination + offset, report.data() + kBlockReadData, count);
    }
    return IoStatus::Ok;
}

IoStatus Dorvat::writeBlock(std::uint8_t writeCommand, std::size_t length, const std::uint8_t* source)
{
    length = std::min(length, kMaxBlockLength);
    for (std::size_t offset = 0; offset < length; offset += kMaxChunk) {
        const std::size_t count = std::min(kMaxChunk, length - offset);
        IoStatus status = IoStatus::IoError;
        // A chunk whose answer was lost may have been written or not; the same bytes at the same
        // offset are right either way. The request is set up anew: a failed exchange may leave a
        // stale answer's bytes behind.
        for (int attempt = 0; attempt < kChunkAttempts && status != IoStatus::Ok; ++attempt) {
            // Offset, count and data are all set again before each attempt, since a failed
            // exchange may have left other bytes in `report`.
            report[kBlockOffset] = static_cast<std::uint8_t>(offset);
            report[kBlockCount] = static_cast<std::uint8_t>(count);
            std::memcpy(report.data() + kBlockWriteData, source + offset, count);
            status = exchange(writeCommand);
        }
        if (status != IoStatus::Ok)
            return status;
    }
    return IoStatus::Ok;
}

IoStatus Dorvat::writeVerifiedBlock(std::uint8_t writeCommand, std::uint8_t readCommand, std::size_t length,
                                    const std::uint8_t* source)
{
    length = std::min(length, kMaxBlockLength);
    // The read-back buffer holds the largest block, so any capped length fits.
    std::array<std::uint8_t, kMaxBlockLength> readBack{};
    IoStatus status = writeBlock(writeCommand, length, source);
    if (status != IoStatus::Ok)
        return status;
    // Each attempt reads the block back. A read that fails uses up the attempt without a new
    // write. A mismatch sets drainPending_ and writes the whole block again.
    for (int attempt = 0; attempt < kVerifyAttempts; ++attempt) {
        status = readBlock(readCommand, length, readBack.data());
        if (status != IoStatus::Ok)
            continue; // a lost answer to the read: read again
        if (std::equal(source, source + length, readBack.begin()))
            return IoStatus::Ok;
        // A wrong read or a chunk the logger did not take: the whole block once more.
        drainPending_ = true;
        status = writeBlock(writeCommand, length, source);
        if (status != IoStatus::Ok)
            return status;
        // After the attempts run out, the result is Unexpected following a mismatch, or the status
        // of the last failed read.
        status = IoStatus::Unexpected;
    }
    return status;
}

std::span<std::uint8_t> Dorvat::adjustmentImage(std::uint8_t model)
{
    // Each model's image is a slice of the shared `adjustment` area, at that model's offset and
    // length.
    return std::span<std::uint8_t>(adjustment).subspan(adj::areaOffset(model), adj::length(model));
}

// One read of the adjustment block: the length the logger reports, the block's bytes, and whether
// both are what the model's layout promises.
struct Dorvat::BlockAnswer
{
    // The outcome of the last exchange; the other fields count only when it is Ok.
    IoStatus status = IoStatus::Ok;
    // The block's first byte as answered to a one-byte probe at offset 0.
    std::uint8_t reported = 0;
    // True only when the probe, the block's length byte and its checksum all agree with the
    // model's length.
    bool sound = false;
};

Dorvat::BlockAnswer Dorvat::readAdjustmentOnce(std::span<std::uint8_t> into)
{
    BlockAnswer answer;
    // A one-byte read at offset 0 probes the length the logger reports.
    report[kBlockOffset] = 0;
    report[kBlockCount] = 1;
    answer.status = exchange(CmdReadAdjustmentChunk);
    if (answer.status != IoStatus::Ok)
        return answer;
    answer.reported = report[kBlockReadData];
    // The whole model's length whatever the logger reports, so a damaged block can be shown and
    // re-sealed with every byte it holds.
    answer.status = readBlock(CmdReadAdjustmentChunk, into.size(), into.data());
    if (answer.status != IoStatus::Ok)
        return answer;
    const std::size_t length = into.size();
    // With a length of 20, the checksum covers bytes 0..17 and is compared with the little-endian
    // word at bytes 18..19.
    answer.sound = answer.reported == length && into[adj::blockLength.offset] == length
                   && checksum(into.data(), length - 2) == le::u16(into.data() + length - 2);
    return answer;
}

IoStatus Dorvat::readAdjustmentBlock()
{
    const std::span<std::uint8_t> image = adjustmentImage();
    // A model without an adjustment block has an empty image; that counts as success and clears
    // adjustmentUnknown.
    if (image.empty()) {
        adjustmentUnknown = false;
        return IoStatus::Ok;
    }
    // Read aside: a failed or refused read keeps the held image.
    std::array<std::uint8_t, adj::kAreaSize> first{};
    std::array<std::uint8_t, adj::kAreaSize> second{};
    const std::span<std::uint8_t> firstBlock = std::span(first).first(image.size());
    const std::span<std::uint8_t> secondBlock = std::span(second).first(image.size());
    const BlockAnswer a = readAdjustmentOnce(firstBlock);
    if (a.status != IoStatus::Ok)
        return a.status;
    std::span<std::uint8_t> taken = firstBlock;
    if (!a.sound) {
        // A glitch on the line, or a leftover answer: asked once more after the queue is emptied.
        drainPending_ = true;
        // The second read goes into its own buffer so it can be compared with the first.
        const BlockAnswer b = readAdjustmentOnce(secondBlock);
        if (b.status != IoStatus::Ok)
            return b.status;
        const bool same = b.reported == a.reported && std::equal(firstBlock.begin(), firstBlock.end(), secondBlock.begin());
        // The second read is taken if it is sound, or if it came back exactly like the first (same
        // reported length and bytes). Otherwise the held image is left as it was.
        if (!b.sound && !same) {
            drainPending_ = true;
            return IoStatus::Unexpected;
        }
        taken = secondBlock;
    }
    std::copy(taken.begin(), taken.end(), image.begin());
    adjustmentUnknown = false;
    return IoStatus::Ok;
}

IoStatus Dorvat::writeAdjustmentBlock()
{
    const std::span<std::uint8_t> image = adjustmentImage();
    return writeVerifiedBlock(CmdWriteAdjustmentChunk, CmdReadAdjustmentChunk, image.size(), image.data());
}

void Dorvat::sealAdjustmentBlock()
{
    const std::span<std::uint8_t> image = adjustmentImage();
    if (image.empty())
        return;
    // readAdjustmentOnce calls a block sound only when this length byte equals the image size.
    image[adj::blockLength.offset] = static_cast<std::uint8_t>(image.size());
    sealWithChecksum(image.data(), image.size());
}

IoStatus Dorvat::identifyLogger()
{
    const IoStatus status = identify();
    if (status != IoStatus::Ok)
        return status;
    // A model code that gives no channel count (0) keeps the count already held.
    if (const std::uint32_t channels = model::channelCount(typeCode))
        channelCount = channels;
    valueCount = model::valueCount(typeCode, channelCount);

    const bool extended = idFlags & kIdExtended;
    // The alarm flag gives an alarm variant only for T, 2Pt or RHT; each selector tests its own
    // type code. The delay flag is independent, so one logger can be both.
    const bool alarm = extended && (extFlags & kExtAlarm);
    alarmVariantT = alarm && typeCode == model::kT;
    alarmVariant2Pt = alarm && typeCode == model::k2Pt;
    alarmVariantRHT = alarm && typeCode == model::kRHT;
    delayVariant = extended && (extFlags & kExtDelay);
    return status;
}

// Delay comes first: a logger that is both alarm and delay variant reads its block in layout D.
cfg::Layout Dorvat::layout() const
{
    // The alarm selectors test different type codes, so B and C never compete.
    if (delayVariant)
        return cfg::Layout::D;
    if (alarmVariantT || alarmVariant2Pt)
        return cfg::Layout::B;
    if (alarmVariantRHT)
        return cfg::Layout::C;
    return cfg::Layout::A;
}

cfg::Layout Dorvat::alarmLayout() const
{
    if (alarmVariantT || alarmVariant2Pt)
        return cfg::Layout::B;
    if (alarmVariantRHT)
        return cfg::Layout::C;
    return cfg::Layout::A;
}

void Dorvat::alarmImageFromDelay(std::span<std::uint8_t> out) const
{
    using measure::LimitKind;
    const cfg::Layout alarm = alarmLayout();
    // Nothing is written for a non-alarm logger or for an `out` whose size is not the alarm
    // layout's length.
    if (alarm == cfg::Layout::A || out.size() != cfg::length(alarm))
        return;
    // The unset code for temperature depends on the model; RHT also needs the humidity one.
    const LimitKind temperature = alarmVariantRHT ? LimitKind::RhtTemperature
                                : alarmVariant2Pt ? LimitKind::TwoPt
                                                  : LimitKind::T;
    cfg::alarmImageFromDelay(alarm, configDelay, measure::unsetLimitCode(temperature),
                             measure::unsetLimitCode(LimitKind::RhtHumidity), out);
}

std::span<std::uint8_t> Dorvat::layoutImage(cfg::Layout which)
{
    switch (which) {
    // Type 2Pt uses configT as well, since B serves types 1 and 3.
    case cfg::Layout::B: return configT;
    case cfg::Layout::C: return configRHT;
    case cfg::Layout::D: return configDelay;
    case cfg::Layout::A: break;
    }
    return config;
}

IoStatus Dorvat::readConfig()
{
    const cfg::Layout which = layout();
    const std::span<std::uint8_t> image = layoutImage(which);
    cfg::clearName(image);
    const IoStatus status = readBlock(CmdReadConfigChunk, image.size(), image.data());
    if (status != IoStatus::Ok)
        return status;
    // The seal covers all but the last two bytes, which hold the little-endian checksum.
    configSealBroken = checksum(image.data(), image.size() - 2) != le::u16(image.data() + image.size() - 2);
    configHeld = QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
    // The variant images pass their shared fields into the working copy, which every later field
    // read uses.
    if (which != cfg::Layout::A)
        cfg::copyToWorking(which, image, config);
    if (which == cfg::Layout::D && alarmLayout() != cfg::Layout::A)
        alarmImageFromDelay(layoutImage(alarmLayout()));

    // Layout D keeps period bit 16 in bit 0 of its own byte 50; other layouts take it from the
    // working copy's period word.
    const bool bit16 = which == cfg::Layout::D
                           ? (field::get(configDelay, cfg::d::periodBits) & 0x01)
                           : (field::get(config, cfg::periodHigh) & 0x01);
    period = cfg::periodOf(field::get(config, cfg::manufactureDate),
                           field::get(config, cfg::periodLow), bit16);
    return status;
}

IoStatus Dorvat::rereadConfig()
{
    // A snapshot of identity and images is taken first so a failed read can put them back.
    const HeldIdentity before(*this);
    const IoStatus status = readConfig();
    if (status != IoStatus::Ok)
        before.restore(*this);
    return status;
}

IoStatus Dorvat::writeConfig()
{
    // The period is split into its low word and bit 16. For 70000 (0x11170), low is 4464 (0x1170)
    // and high is 1; bits above 16 are dropped.
    field::set(config, cfg::periodLow, static_cast<std::uint16_t>(period & 0xFFFF));
    field::set(config, cfg::periodHigh, (period >> 16) & 0x01);

    const cfg::Layout which = layout();
    const std::span<std::uint8_t> image = layoutImage(which);
    // The shared fields go from the working copy into the variant image before it is sealed and
    // written.
    if (which != cfg::Layout::A)
        cfg::copyFromWorking(which, config, image);
    sealWithChecksum(image.data(), image.size());
    const IoStatus status = writeVerifiedBlock(CmdWriteConfigChunk, CmdReadConfigChunk, image.size(), image.data());
    // configHeld changes only after a write the read-back confirmed.
    if (status == IoStatus::Ok)
        configHeld = QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
    return status;
}

QString Dorvat::modelName() const
{
    QString text = model::name(typeCode);
    // "-C" is added only when the extended flags are present and carry that bit.
    if ((idFlags & kIdExtended) && (extFlags & kExtSuffixC))
        text += QStringLiteral("-C");
    return text;
}

QString Dorvat::modelText() const
{
    QString text = QStringLiteral("Dorvat-M-") + modelName();
    // The alarm suffix wins: a logger that is both alarm and delay variant shows "-A".
    if (alarmVariantT || alarmVariant2Pt || alarmVariantRHT)
        text += QStringLiteral("-A");
    else if (delayVariant)
        text += QStringLiteral("-1");
    return text;
}

QString Dorvat::firmwareText() const
{
    return identity::firmwareText(firmwareBytes.data());
}

IoStatus Dorvat::readSessionTable()
{
    // Read aside: a failed read keeps the table held. A count the table cannot hold is no table of
    // the logger's, so it is asked for once more like any wrong answer.
    sessiontable::Image image{};
    IoStatus status = IoStatus::Ok;
    bool countTooLarge = true;
    // At most two reads are made. A count that still exceeds kMaxSessions after the second read
    // gives Unexpected, and the held table stays untouched.
    for (int attempt = 0; attempt < 2 && status == IoStatus::Ok && countTooLarge; ++attempt) {
        status = readBlock(CmdReadSessionTableChunk, image.size(), image.data());
        countTooLarge = field::get(image, sessiontable::sessionCount) > sessiontable::kMaxSessions;
        // A too-large count counts as a wrong answer, so the queue is drained before the next
        // request.
        drainPending_ = drainPending_ || countTooLarge;
    }
    if (status == IoStatus::Ok && countTooLarge)
        status = IoStatus::Unexpected;
    if (status != IoStatus::Ok)
        return status;
    takeSessionTable(image);
    return status;
}

void Dorvat::takeSessionTable(const sessiontable::Image& image)
{
    sessionTableImage = image;
    sessionCount = field::get(sessionTableImage, sessiontable::sessionCount);
    // All kMaxSessions entries are copied whatever the count; effectiveSessionCount limits which
    // ones are used.
    for (std::size_t i = 0; i < sessionInfo.size(); ++i) {
        const SessionInfo entry = sessiontable::entry(sessionTableImage, i);
        sessionInfo[i].startTime = entry.startTime;
        sessionInfo[i].startAddress = entry.startAddress;
        sessionInfo[i].endAddress = entry.endAddress;
    }
}

IoStatus Dorvat::clearSessionTable()
{
    // The flag is raised only for the duration of the write.
    tableWriting = true;
    const sessiontable::Image image = sessiontable::emptyImage();
    const IoStatus status = writeVerifiedBlock(CmdWriteSessionTableChunk, CmdReadSessionTableChunk,
                                               image.size(), image.data());
    tableWriting = false;
    // Read back and compared: this is the table the logger holds now.
    if (status == IoStatus::Ok)
        takeSessionTable(image);
    return status;
}

std::size_t Dorvat::effectiveSessionCount() const
{
    // sessionCount comes raw from the logger and may exceed the table, so it is capped at
    // kMaxSessions.
    return std::min<std::size_t>(sessionCount, sessiontable::kMaxSessions);
}

std::uint32_t Dorvat::activeSessionEnd() const
{
    const std::size_t count = effectiveSessionCount();
    if (count == 0)
        return 0;
    // The end comes from the last counted session's start address, recordCounter and the bounded
    // value count.
    return ring::activeSessionEnd(sessionInfo[count - 1].startAddress, recordCounter,
                                  static_cast<std::uint32_t>(boundedValueCount()));
}

Dorvat::RangeResult Dorvat::readMemoryRange(std::uint32_t first, std::uint32_t last,
                                            QByteArray& destination,
                                            const std::function<void(int)>& progress,
                                            const std::function<bool()>& cancelled)
{
    struct Pass
    {
        std::uint32_t start;
        std::uint32_t end;
        bool lastIncluded; // false for the pass that runs to the end of the ring
    };
    if (first == last)
        return RangeResult::Done;
    // Both bounds are clamped to the ring size before the passes are planned.
    first = std::min(first, ring::kSize);
    last = std::min(last, ring::kSize);
    std::array<Pass, 2> passes{};
    std::size_t passCount = 0;
    if (first < last) {
        passes[passCount++] = {first, last, true};
    } else if (last < first) {
        passes[passCount++] = {first, ring::kSize, false};
        passes[passCount++] = {0, last, true};
    }

    for (std::size_t p = 0; p < passCount; ++p) {
        const Pass& pass = passes[p];
        int shownPercent = -1;
        for (std::uint32_t a = pass.start; a < pass.end; a += kMaxChunk) {
            if (cancelled && cancelled())
                return RangeResult::Cancelled;
            // Events run before every chunk, so the window stays responsive and `cancelled` can
            // change.
            pause_->processEvents();
            const std::uint32_t remaining = pass.end - a;
            // The last chunk of an inclusive pass takes one byte more. For 10..200, chunks at 10,
            // 66 and 122 take 56 bytes each, and the chunk at 178 takes 23, 191 bytes in all.
            const std::uint32_t length = remaining >= kMaxChunk ? kMaxChunk
                                       : pass.lastIncluded  ? remaining + 1
                                                            : remaining;
            le::putU32(report.data() + kMemoryAddress, a);
            report[kMemoryCount] = static_cast<std::uint8_t>(length);
            const IoStatus status = exchange(CmdReadMemoryChunk);
            // Unexpected here has already been asked twice inside exchange.
            if (status == IoStatus::Unexpected)
                return RangeResult::WrongAnswer;
            if (status != IoStatus::Ok)
                return RangeResult::Failed;
            destination.append(reinterpret_cast<const char*>(report.data() + kMemoryData),
                               static_cast<qsizetype>(length));
            // The percentage is worked out in 64 bits before the chunk counts. At address 178 of
            // pass 10..200 it is 168*100/190 = 88.
            const int percent = static_cast<int>(std::uint64_t{a - pass.start} * 100
                                                 / (pass.end - pass.start));
            if (percent != shownPercent) {
                shownPercent = percent;
                if (progress)
                    progress(percent);
            }
        }
    }
    return RangeResult::Done;
}

IoStatus Dorvat::identificationSequence()
{
    const HeldIdentity before(*this);
    IoStatus status = identifyLogger();
    if (status == IoStatus::Ok)
        status = readConfig();
    // An invalid state answer with Ok exchange status does not stop the sequence; only an exchange
    // failure does.
    if (status == IoStatus::Ok)
        readState(&status);
    if (status == IoStatus::Ok)
        status = readClock();
    if (status == IoStatus::Ok)
        status = readSerial();
    if (status == IoStatus::Ok)
        status = readFirmware();
    if (status == IoStatus::Ok)
        status = readAdjustmentBlock();
    // On any failure the fields held before the sequence are put back.
    if (status != IoStatus::Ok)
        before.restore(*this);
    return status;
}

Dorvat::EraseResult Dorvat::eraseLogger(MessageSeam& messages, const QString& question)
{
    if (!messages.confirm(question))
        return EraseResult::Declined;
    // The session table held may be one never read: what is told is that it is emptied.
    JournaledWrite write(writeJournal, {QStringLiteral("erase"), serialNumber,
                                        QJsonObject{{QStringLiteral("sessions"), QStringLiteral("erased")}}});
    IoStatus status = IoStatus::Ok;
    // A failed read of the state ends the erase as Failed; the journal entry is then left
    // unfinished here.
    readState(&status);
    if (status == IoStatus::Ok && loggerState == StateOn) {
        status = setState(StateOff);
        // The pause gives the logger time to switch off before its table is written.
        pause_->pause(kStateOffPauseMs);
    }
    if (status != IoStatus::Ok)
        return EraseResult::Failed;
    status = clearSessionTable();
    // The journal is told Incomplete whenever the clear fails, since the table may be partly
    // written.
    write.finish(status == IoStatus::Ok ? LoggerWriteResult::Done : LoggerWriteResult::Incomplete);
    if (status == IoStatus::Ok)
        status = identificationSequence();
    return status == IoStatus::Ok ? EraseResult::Erased : EraseResult::Failed;
}

std::size_t Dorvat::boundedValueCount() const
{
    // Caps valueCount at kMaxValues, the size of currentRaw.
    return std::min<std::size_t>(valueCount, kMaxValues);
}
