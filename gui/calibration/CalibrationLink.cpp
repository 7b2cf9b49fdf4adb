#include "gui/calibration/CalibrationLink.h"

#include "core/device/Dorvat.h"
#include "gui/monitor/DeviceActivity.h"

#include <algorithm>

bool CalibrationLink::run(const std::function<void()>& work)
{
    if (!dorvat_.connected || activity_.busy())
        return false;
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
    return dorvat_.measureNow() == IoStatus::Ok && dorvat_.readCurrent() == IoStatus::Ok;
}

bool CalibrationLink::readBlock()
{
    if (dorvat_.readAdjustmentBlock() != IoStatus::Ok)
        return false;
    const std::span<std::uint8_t> image = dorvat_.adjustmentImage();
    if (image.empty() || image[0] == image.size())
        return true;
    return dorvat_.readBlock(Dorvat::CmdReadAdjustmentChunk, image.size(), image.data()) == IoStatus::Ok;
}

std::vector<std::uint8_t> CalibrationLink::imageCopy() const
{
    const std::span<const std::uint8_t> image = dorvat_.adjustmentImage();
    return {image.begin(), image.end()};
}

bool CalibrationLink::writeImage(const std::vector<std::uint8_t>& edited)
{
    const std::span<std::uint8_t> image = dorvat_.adjustmentImage();
    if (image.empty() || edited.size() != image.size())
        return false;
    const std::vector<std::uint8_t> before(image.begin(), image.end());
    std::copy(edited.begin(), edited.end(), image.begin());
    dorvat_.sealAdjustmentBlock();
    const bool ok = dorvat_.writeAdjustmentBlock() == IoStatus::Ok
                    && readBlock();
    if (!ok)
        std::copy(before.begin(), before.end(), image.begin());
    return ok;
}
