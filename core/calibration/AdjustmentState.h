#pragma once
// What the warning labels of the settings and factory pages say about an adjustment block image.
#include <cstdint>
#include <span>

namespace calib {

struct AdjustmentWarnings
{
    bool userAdjustment = false; // "2Pt"/"K": a user coefficient differs from offset 0, slope 1
    bool checksumFailed = false; // "2Pt", "K", "T", "RHT": the stored checksum does not match
};

// Models without these checks ("PT", "RHTP", others) give no warning; an image shorter than
// its model's block counts as damaged.
AdjustmentWarnings adjustmentWarnings(std::uint8_t typeCode, std::span<const std::uint8_t> image);

} // namespace calib
