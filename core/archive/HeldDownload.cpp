/*
 * Builds a Dorvat with no devices and a session store from a parsed data file image, and derives
 * what channel conversions and session loops need from both.
 */
#include "core/archive/HeldDownload.h"

#include "core/files/DeviceFileMapping.h"

#include <algorithm>

std::unique_ptr<HeldDownload> HeldDownload::fromImage(const DataFileImage& image)
{
    std::unique_ptr<HeldDownload> held(new HeldDownload);
    // On failure the partly filled object is freed with the unique_ptr.
    if (!devicefile::applyImageToDevice(image, held->dorvat_, held->store_))
        return nullptr;
    return held;
}

measure::ModelContext HeldDownload::context() const
{
    const std::span<const std::uint8_t> adjustment = std::span<const std::uint8_t>(dorvat_.adjustment)
                                                         .subspan(adj::areaOffset(dorvat_.typeCode),
                                                                  adj::length(dorvat_.typeCode));
    return measure::makeModelContext(dorvat_.typeCode, dorvat_.idFlags, dorvat_.channelCount, dorvat_.valueCount,
                                     adjustment);
}

std::size_t HeldDownload::sessionCount() const
{
    // The smallest of the three counts, so an index below it is valid in store_.sessions and
    // dorvat_.sessionInfo alike.
    return std::min({store_.size(), std::size_t(dorvat_.sessionCount), dorvat_.sessionInfo.size()});
}
