#pragma once
// The configuration block in its four layouts. The working copy has layout A; the alarm variants
// (B for types 1 and 3, C for type 2) and the start-delay variant (D) keep their own images and
// share the common fields with the working copy through copyToWorking / copyFromWorking.
#include "core/device/ImageField.h"

#include <QByteArray>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace cfg {

enum class Layout { A, B, C, D };

constexpr std::size_t kLengthA = 69;
constexpr std::size_t kLengthB = 77;
constexpr std::size_t kLengthC = 81;
constexpr std::size_t kLengthD = 69;

using ImageA = std::array<std::uint8_t, kLengthA>;
using ImageB = std::array<std::uint8_t, kLengthB>;
using ImageC = std::array<std::uint8_t, kLengthC>;
using ImageD = std::array<std::uint8_t, kLengthD>;

std::size_t length(Layout layout);

// Layout A, the working copy. Offsets 0..53 are the same in every layout.
constexpr field::Byte cfgByte0{0};
constexpr field::U32 startTime{1};
constexpr field::U16 periodLow{5};
constexpr field::U32 lastStart{7};
constexpr field::U32 endTime{11};
constexpr field::U32 manufactureDate{15};
constexpr field::U32 batteryDischargeTime{19};
constexpr field::Byte recordType{23};
constexpr field::Byte startType{24};
constexpr std::size_t kNameOffset = 25;
constexpr std::size_t kNameLength = 20;
constexpr field::Byte clockCorrection{45};
constexpr field::U16 cfgWord46{46};
constexpr field::Byte cfgByte48{48};
constexpr field::Byte dailyCycles{49};
constexpr field::U32 periodHigh{50};
constexpr field::Byte indication{54};
constexpr field::U32 cfgWord55{55};
constexpr field::U32 cfgWord59{59};
constexpr field::U32 cfgWord63{63};

// Layout B: alarm variant of types 1 ("T") and 3 ("2Pt").
namespace b {
constexpr field::Byte alarmFlags{54};
constexpr field::I16 lowLimit{55};
constexpr field::I16 highLimit{57};
constexpr field::U16 lowLimitTime{59};
constexpr field::U16 highLimitTime{61};
} // namespace b

// Layout C: alarm variant of type 2 ("RHT").
namespace c {
constexpr field::Byte alarmFlags{54};
constexpr field::U16 tempLowLimit{55};
constexpr field::U16 tempHighLimit{57};
constexpr field::U16 humLowLimit{59};
constexpr field::U16 humHighLimit{61};
constexpr field::U16 lowLimitTime{63};
constexpr field::U16 highLimitTime{65};
} // namespace c

// Layout D: start-delay variant; byte 50 holds the period's bit 16 in bit 0 only.
namespace d {
constexpr field::Byte periodBits{50};
constexpr field::Byte startDelay{51};
} // namespace d

// alarmFlags bits of layouts B and C.
constexpr std::uint8_t kFlagIndication = 0x01;
constexpr std::uint8_t kFlagsViolations = 0x3C; // bits 2..5, set by the logger

// The device name: exactly 20 bytes, zero-padded, no terminator when full.
QByteArray name(std::span<const std::uint8_t> image);
// Stores the first 20 bytes of `text`, zero-padding the rest; never touches clockCorrection.
void setName(std::span<std::uint8_t> image, const QByteArray& text);
void clearName(std::span<std::uint8_t> image);

// Loggers made up to this moment (1 July 2018 00:00:00, clock seconds) keep a 16-bit period and
// leave the high word undefined.
constexpr std::uint32_t kPeriodHighSince = 1530403200;
std::uint32_t periodOf(std::uint32_t manufactureDate, std::uint16_t periodLow, bool bit16);

// Shared fields, variant image -> working copy (after reading the variant image).
void copyToWorking(Layout layout, std::span<const std::uint8_t> image, ImageA& working);
// Shared fields, working copy -> variant image (before writing it).
void copyFromWorking(Layout layout, const ImageA& working, std::span<std::uint8_t> image);

// A logger that is both an alarm and a start-delay variant keeps its block in layout D, which has
// no room for limits, while its data file carries the alarm layout (B or C). These two move such a
// block between the layouts without losing what the logger holds: the shared fields, the
// indication bit and D's bytes 50..53 (period bit 16, start delay, two carried bytes), which sit in
// the alarm layout's period word. The limits are written as not set (`unsetTemperature` for B and
// for C's temperature pair, `unsetHumidity` for C's humidity pair), their times 0, no violation
// flag; the result is sealed.
void alarmImageFromDelay(Layout alarm, const ImageD& delay, std::uint16_t unsetTemperature,
                         std::uint16_t unsetHumidity, std::span<std::uint8_t> alarmImage);
void delayImageFromAlarm(Layout alarm, std::span<const std::uint8_t> alarmImage, ImageD& delay);

} // namespace cfg
