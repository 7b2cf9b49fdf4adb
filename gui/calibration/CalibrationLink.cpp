/*
 * Routes a device object's adjustment-block exchanges through a busy guard. run executes a page's
 * work while holding a DeviceActivity::Operation, and refuses when there is no connection or while
 * another operation is busy; refusedWhileBusy is the message form of that refusal. writeImage puts
 * an edited image into the device's image, seals it, journals the change, and passes it to
 * writeSent, which decides from the write and a read-back what the logger now holds. readBlock and
 * writeSent report through reportStateChange, which calls adjustmentStateChanged only when the
 * unknown flag differs from the last value it reported.
 */
#include "gui/calibration/CalibrationLink.h"

#include "core/device/Dorvat.h"
#include "core/device/JournaledCommands.h"
#include "core/text/MessageSeam.h"
#include "gui/monitor/DeviceActivity.h"

#include <algorithm>

bool CalibrationLink::refusedWhileBusy(MessageSeam& messages, const QString& text) const
{
    if (!activity_.busy())
        return false;
    messages.information(text);
    return true;
}

bool CalibrationLink::run(const std::function<void()>& work)
{
    if (!dorvat_.connected || activity_.busy())
        return false;
    // The operation object holds the guard for the whole of work and gives it up when it leaves
    // scope.
    const DeviceActivity::Operation operation(activity_);
    work();
    return true;
}

bool CalibrationLink::recording() const
{
    return dorvat_.loggerState == Dorvat::StateOn;
}

bool CalibrationLink::measure()
{
    // The && means readCurrent is not tried when measureNow fails.
    return dorvat_.measureNow() == IoStatus::Ok && dorvat_.readCurrent() == IoStatus::Ok;
}

bool CalibrationLink::readBlock()
{
    const bool read = dorvat_.readAdjustmentBlock() == IoStatus::Ok;
    // The unknown flag is checked after every read, whether it failed or not.
    reportStateChange();
    return read;
}

void CalibrationLink::reportStateChange()
{
    // Only a change calls the callback: two failed writes in a row give one call, not two.
    if (dorvat_.adjustmentUnknown == reportedUnknown_)
        return;
    reportedUnknown_ = dorvat_.adjustmentUnknown;
    if (adjustmentStateChanged)
        adjustmentStateChanged();
}

std::vector<std::uint8_t> CalibrationLink::imageCopy() const
{
    const std::span<const std::uint8_t> image = dorvat_.adjustmentImage();
    return {image.begin(), image.end()};
}

CalibrationLink::WriteOutcome CalibrationLink::writeImage(const std::vector<std::uint8_t>& edited, const QString& kind)
{
    const std::span<std::uint8_t> image = dorvat_.adjustmentImage();
    // Refused when the model has no block (an empty image) or the lengths differ; nothing is
    // copied, sent or journaled.
    if (image.empty() || edited.size() != image.size())
        return WriteOutcome::Refused;
    const std::vector<std::uint8_t> before(image.begin(), image.end());
    std::copy(edited.begin(), edited.end(), image.begin());
    dorvat_.sealAdjustmentBlock();
    // sent is copied after sealing, so it holds the bytes sealing changed. Both before and sent
    // feed the journal's diff and writeSent's comparisons.
    const std::vector<std::uint8_t> sent(image.begin(), image.end());
    JournaledWrite write(dorvat_.writeJournal, {kind, dorvat_.serialNumber, blockChange(before, sent)});
    const WriteOutcome outcome = writeSent(before, sent);
    // Written maps to Done, Unchanged to Failed, and Other and Unknown to Incomplete.
    write.finish(outcome == WriteOutcome::Written   ? LoggerWriteResult::Done
                 : outcome == WriteOutcome::Unchanged ? LoggerWriteResult::Failed
                                                      : LoggerWriteResult::Incomplete);
    return outcome;
}

CalibrationLink::WriteOutcome CalibrationLink::writeSent(const std::vector<std::uint8_t>& before,
                                                         const std::vector<std::uint8_t>& sent)
{
    const std::span<std::uint8_t> image = dorvat_.adjustmentImage();
    // Written and read back as a whole; when that fails, a chunk may have been taken or not and
    // one that was answered stays written: only reading the block tells what the logger holds.
    if (dorvat_.writeAdjustmentBlock() == IoStatus::Ok) {
        dorvat_.adjustmentUnknown = false;
        reportStateChange();
        return WriteOutcome::Written;
    }
    // When the read-back also fails, the old bytes are put back and marked unknown.
    if (!readBlock()) {
        std::copy(before.begin(), before.end(), image.begin());
        dorvat_.adjustmentUnknown = true;
        reportStateChange();
        return WriteOutcome::Unknown;
    }
    // A read-back equal to sent counts as Written even though the write reported failure. Equal to
    // before means Unchanged; anything else is Other, and the image now holds the bytes that were
    // read.
    if (std::equal(image.begin(), image.end(), sent.begin()))
        return WriteOutcome::Written;
    if (std::equal(image.begin(), image.end(), before.begin()))
        return WriteOutcome::Unchanged;
    return WriteOutcome::Other;
}
