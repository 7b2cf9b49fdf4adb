/*
 * Derives the adjustment block warnings from a model code and a block image, choosing per model
 * which checks apply. Coefficients are decoded through `measure::decodeAdjustment`; the checksum
 * is compared against the model's block length from `adj::length`.
 */
#include "core/calibration/AdjustmentState.h"

#include "core/device/AdjustmentLayout.h"
#include "core/device/Checksum.h"
#include "core/device/LittleEndian.h"
#include "core/device/ModelCode.h"
#include "core/measure/AdjustmentCoefficients.h"

namespace calib {

namespace {

// The checksum covers the first length - 2 bytes and is compared with the little-endian 16-bit
// value stored in the last two. An image shorter than the block fails.
bool checksumMatches(std::span<const std::uint8_t> image, std::size_t length)
{
    if (image.size() < length)
        return false;
    return checksum(image.data(), length - 2) == le::u16(image.data() + length - 2);
}

// Exactly neutral: any other stored value, however close, is somebody's adjustment.
bool neutral(float offset, float slope)
{
    return offset == 0.0f && slope == 1.0f;
}

} // namespace

AdjustmentWarnings adjustmentWarnings(std::uint8_t typeCode, std::span<const std::uint8_t> image)
{
    AdjustmentWarnings w;
    const std::size_t length = adj::length(typeCode);
    switch (typeCode) {
    case model::k2Pt: {
        // A warning is raised if either channel's user coefficients differ from neutral.
        const auto c = measure::decodeAdjustment(typeCode, image).rtd;
        w.userAdjustment = !neutral(c.channel[0].userOffset, c.channel[0].userSlope)
                           || !neutral(c.channel[1].userOffset, c.channel[1].userSlope);
        w.checksumFailed = !checksumMatches(image, length);
        break;
    }
    case model::kK: {
        const auto c = measure::decodeAdjustment(typeCode, image).thermocouple;
        w.userAdjustment = !neutral(c.userOffset, c.userSlope);
        w.checksumFailed = !checksumMatches(image, length);
        break;
    }
    case model::kT:
    case model::kRHT:
        w.checksumFailed = !checksumMatches(image, length);
        break;
    // Any other type code leaves both warnings false.
    default:
        break;
    }
    return w;
}

} // namespace calib
