#include "core/device/ConfigLayout.h"

#include "core/device/Checksum.h"

#include <algorithm>
#include <cstring>

namespace cfg {

namespace {

// Offsets 0..49 (cfgByte0 .. dailyCycles) are one contiguous run at the same place in every layout.
constexpr std::size_t kCommonRun = 50;
// The three carried words of the working copy (55, 59, 63) and where each variant keeps them.
constexpr std::size_t kTailLength = 12;
constexpr std::size_t kTailA = 55;
constexpr std::size_t kTailB = 63;
constexpr std::size_t kTailC = 67;
constexpr std::size_t kTailD = 55;
constexpr std::size_t kPeriodHighLength = 4;

std::size_t tailOffset(Layout layout)
{
    switch (layout) {
    case Layout::B: return kTailB;
    case Layout::C: return kTailC;
    case Layout::D: return kTailD;
    case Layout::A: break;
    }
    return kTailA;
}

} // namespace

std::size_t length(Layout layout)
{
    switch (layout) {
    case Layout::B: return kLengthB;
    case Layout::C: return kLengthC;
    case Layout::D: return kLengthD;
    case Layout::A: break;
    }
    return kLengthA;
}

QByteArray name(std::span<const std::uint8_t> image)
{
    return QByteArray(reinterpret_cast<const char*>(image.data() + kNameOffset), kNameLength);
}

void setName(std::span<std::uint8_t> image, const QByteArray& text)
{
    clearName(image);
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(text.size()), kNameLength);
    std::memcpy(image.data() + kNameOffset, text.constData(), n);
}

void clearName(std::span<std::uint8_t> image)
{
    std::fill_n(image.begin() + kNameOffset, kNameLength, std::uint8_t{0});
}

std::uint32_t periodOf(std::uint32_t manufactureDate, std::uint16_t periodLowValue, bool bit16)
{
    if (manufactureDate <= kPeriodHighSince || !bit16)
        return periodLowValue;
    return periodLowValue + 65536u;
}

void copyToWorking(Layout layout, std::span<const std::uint8_t> image, ImageA& working)
{
    if (layout == Layout::A) {
        std::copy_n(image.begin(), kLengthA, working.begin());
        return;
    }
    std::copy_n(image.begin(), kCommonRun, working.begin());
    std::copy_n(image.begin() + tailOffset(layout), kTailLength, working.begin() + kTailA);
    if (layout == Layout::D) {
        // The delay variant's byte 50 is not a period word: the period reads it directly.
        working[indication.offset] = image[indication.offset];
        return;
    }
    std::copy_n(image.begin() + periodHigh.offset, kPeriodHighLength,
                working.begin() + periodHigh.offset);
    working[indication.offset] = image[b::alarmFlags.offset] & kFlagIndication;
}

void copyFromWorking(Layout layout, const ImageA& working, std::span<std::uint8_t> image)
{
    if (layout == Layout::A) {
        std::copy_n(working.begin(), kLengthA, image.begin());
        return;
    }
    std::copy_n(working.begin(), kCommonRun, image.begin());
    std::copy_n(working.begin() + kTailA, kTailLength, image.begin() + tailOffset(layout));
    if (layout == Layout::D) {
        auto& bits = image[d::periodBits.offset];
        bits = static_cast<std::uint8_t>((bits & 0xFE) | (working[periodHigh.offset] & 0x01));
        image[indication.offset] = working[indication.offset];
        return;
    }
    std::copy_n(working.begin() + periodHigh.offset, kPeriodHighLength,
                image.begin() + periodHigh.offset);
    auto& flags = image[b::alarmFlags.offset];
    flags = static_cast<std::uint8_t>((flags & ~kFlagIndication)
                                      | (working[indication.offset] & kFlagIndication));
}

void alarmImageFromDelay(Layout alarm, const ImageD& delay, std::uint16_t unsetTemperature,
                         std::uint16_t unsetHumidity, std::span<std::uint8_t> alarmImage)
{
    std::fill(alarmImage.begin(), alarmImage.end(), std::uint8_t{0});
    std::copy_n(delay.begin(), kCommonRun + kPeriodHighLength, alarmImage.begin());
    alarmImage[b::alarmFlags.offset] = delay[indication.offset] & kFlagIndication;
    std::copy_n(delay.begin() + kTailD, kTailLength, alarmImage.begin() + tailOffset(alarm));
    if (alarm == Layout::C) {
        field::set(alarmImage, c::tempLowLimit, unsetTemperature);
        field::set(alarmImage, c::tempHighLimit, unsetTemperature);
        field::set(alarmImage, c::humLowLimit, unsetHumidity);
        field::set(alarmImage, c::humHighLimit, unsetHumidity);
    } else {
        field::set(alarmImage, b::lowLimit, static_cast<std::int16_t>(unsetTemperature));
        field::set(alarmImage, b::highLimit, static_cast<std::int16_t>(unsetTemperature));
    }
    sealWithChecksum(alarmImage.data(), alarmImage.size());
}

void delayImageFromAlarm(Layout alarm, std::span<const std::uint8_t> alarmImage, ImageD& delay)
{
    delay.fill(0);
    std::copy_n(alarmImage.begin(), kCommonRun + kPeriodHighLength, delay.begin());
    delay[indication.offset] = alarmImage[b::alarmFlags.offset] & kFlagIndication;
    std::copy_n(alarmImage.begin() + tailOffset(alarm), kTailLength, delay.begin() + kTailD);
    sealWithChecksum(delay.data(), delay.size());
}

} // namespace cfg
