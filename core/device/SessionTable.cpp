#include "core/device/SessionTable.h"

#include "core/device/Checksum.h"

#include <algorithm>

namespace sessiontable {

SessionInfo entry(std::span<const std::uint8_t> image, std::size_t i)
{
    const std::size_t base = kFirstEntry + std::min(i, kMaxSessions - 1) * kEntrySize;
    SessionInfo info;
    info.startAddress = field::get(image, field::U32{base + kEntryStartAddress});
    info.endAddress = field::get(image, field::U32{base + kEntryEndAddress});
    info.startTime = field::get(image, field::U32{base + kEntryStartTime});
    return info;
}

Image emptyImage()
{
    Image image{};
    image[entryAreaLength.offset] = kEntryAreaLength;
    image[sessionCount.offset] = 0;
    sealWithChecksum(image.data(), image.size());
    return image;
}

} // namespace sessiontable

namespace ring {

std::uint32_t activeSessionEnd(std::uint32_t startAddress, std::uint32_t recordCounter,
                               std::uint32_t valueCount)
{
    // 64-bit so a large counter cannot wrap the product; a session never holds more than the ring.
    const std::uint64_t bytes =
        std::min<std::uint64_t>(std::uint64_t{recordCounter} * 2 * valueCount, kSize);
    if (bytes == 0)
        return startAddress;
    const std::uint64_t end = std::uint64_t{startAddress} + bytes - 1;
    // The ring ends at kSize - 1: an end at kSize or beyond continues from 0.
    return end >= kSize ? static_cast<std::uint32_t>(end & kAddressMask)
                       : static_cast<std::uint32_t>(end);
}

} // namespace ring
