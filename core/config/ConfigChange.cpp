#include "core/config/ConfigChange.h"

#include "core/device/Dorvat.h"
#include "core/text/ClockSeconds.h"
#include "core/text/Cp1251.h"

#include <QJsonArray>
#include <vector>

namespace {

enum class Shown { Number, Signed, Time, Text };

struct NamedField
{
    const char* name;
    std::size_t offset;
    std::size_t size;
    Shown shown;
};

constexpr NamedField kCommon[] = {
    {"startTime", 1, 4, Shown::Time},           {"lastStart", 7, 4, Shown::Time},
    {"endTime", 11, 4, Shown::Time},            {"manufactureDate", 15, 4, Shown::Time},
    {"batteryDischargeTime", 19, 4, Shown::Time}, {"recordType", 23, 1, Shown::Number},
    {"startType", 24, 1, Shown::Number},        {"name", cfg::kNameOffset, cfg::kNameLength, Shown::Text},
    {"clockCorrection", 45, 1, Shown::Number},  {"dailyCycles", 49, 1, Shown::Number},
};
constexpr NamedField kLayoutA[] = {{"indication", 54, 1, Shown::Number}};
constexpr NamedField kLayoutB[] = {
    {"alarmFlags", 54, 1, Shown::Number},   {"lowLimit", 55, 2, Shown::Signed},
    {"highLimit", 57, 2, Shown::Signed},    {"lowLimitPeriods", 59, 2, Shown::Number},
    {"highLimitPeriods", 61, 2, Shown::Number},
};
constexpr NamedField kLayoutC[] = {
    {"alarmFlags", 54, 1, Shown::Number},         {"lowLimit", 55, 2, Shown::Number},
    {"highLimit", 57, 2, Shown::Number},          {"humidityLowLimit", 59, 2, Shown::Number},
    {"humidityHighLimit", 61, 2, Shown::Number},  {"lowLimitPeriods", 63, 2, Shown::Number},
    {"highLimitPeriods", 65, 2, Shown::Number},
};
constexpr NamedField kLayoutD[] = {{"startDelay", 51, 1, Shown::Number}};

std::span<const NamedField> layoutFields(cfg::Layout layout)
{
    switch (layout) {
    case cfg::Layout::B: return kLayoutB;
    case cfg::Layout::C: return kLayoutC;
    case cfg::Layout::D: return kLayoutD;
    case cfg::Layout::A: break;
    }
    return kLayoutA;
}

std::uint32_t unsignedAt(std::span<const std::uint8_t> image, std::size_t offset, std::size_t size)
{
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;)
        value = (value << 8) | image[offset + i];
    return value;
}

QJsonValue valueOf(const NamedField& f, std::span<const std::uint8_t> image)
{
    const std::uint32_t raw = unsignedAt(image, f.offset, f.size);
    switch (f.shown) {
    case Shown::Signed: return int(std::int16_t(std::uint16_t(raw)));
    case Shown::Time: return clockseconds::isoText(raw);
    case Shown::Text:
        return Cp1251::decodeField(QByteArrayView(reinterpret_cast<const char*>(image.data()) + f.offset,
                                                  qsizetype(f.size)),
                                   qsizetype(f.size))
            .trimmed();
    case Shown::Number: break;
    }
    return qint64(raw);
}

std::uint32_t periodIn(cfg::Layout layout, std::span<const std::uint8_t> image)
{
    const bool bit16 = (layout == cfg::Layout::D ? image[50] : unsignedAt(image, 50, 4)) & 0x01;
    return cfg::periodOf(unsignedAt(image, 15, 4), std::uint16_t(unsignedAt(image, 5, 2)), bit16);
}

std::span<const std::uint8_t> heldBytes(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

std::span<const std::uint8_t> heldImage(const Dorvat& dorvat, cfg::Layout layout)
{
    switch (layout) {
    case cfg::Layout::B: return dorvat.configT;
    case cfg::Layout::C: return dorvat.configRHT;
    case cfg::Layout::D: return dorvat.configDelay;
    case cfg::Layout::A: break;
    }
    return dorvat.config;
}

} // namespace

QJsonObject configChange(cfg::Layout layout, std::span<const std::uint8_t> before, std::span<const std::uint8_t> after)
{
    QJsonObject change;
    const std::size_t length = cfg::length(layout);
    // Nothing held to compare with (a block never read): the whole block is new.
    if (before.size() != length || after.size() != length) {
        if (after.size() == length)
            change.insert(QStringLiteral("block"), QString::fromLatin1(
                QByteArray(reinterpret_cast<const char*>(after.data()), qsizetype(length)).toHex()));
        return change;
    }
    // The checksum follows the rest; the period's bytes are told as the period.
    std::vector<bool> told(length, false);
    told[length - 2] = told[length - 1] = true;
    for (std::size_t i : {5, 6, 50})
        told[i] = true;
    if (layout != cfg::Layout::D)
        told[51] = told[52] = told[53] = true;
    if (periodIn(layout, before) != periodIn(layout, after))
        change.insert(QStringLiteral("period"), QJsonArray{qint64(periodIn(layout, before)), qint64(periodIn(layout, after))});
    for (const auto fields : {std::span<const NamedField>(kCommon), layoutFields(layout)}) {
        for (const NamedField& f : fields) {
            for (std::size_t i = 0; i < f.size; ++i)
                told[f.offset + i] = true;
            if (!std::equal(before.begin() + f.offset, before.begin() + f.offset + f.size, after.begin() + f.offset))
                change.insert(QLatin1String(f.name), QJsonArray{valueOf(f, before), valueOf(f, after)});
        }
    }
    for (std::size_t i = 0; i < length; ++i) {
        if (!told[i] && before[i] != after[i])
            change.insert(QStringLiteral("byte %1").arg(i), QJsonArray{int(before[i]), int(after[i])});
    }
    return change;
}

QJsonObject pendingConfigChange(const Dorvat& dorvat)
{
    const cfg::Layout layout = dorvat.layout();
    cfg::ImageA working = dorvat.config;
    field::set(working, cfg::periodLow, static_cast<std::uint16_t>(dorvat.period & 0xFFFF));
    field::set(working, cfg::periodHigh, (dorvat.period >> 16) & 0x01);
    std::vector<std::uint8_t> image(cfg::length(layout));
    const std::span<const std::uint8_t> held = heldImage(dorvat, layout);
    std::copy(held.begin(), held.end(), image.begin());
    if (layout == cfg::Layout::A)
        std::copy(working.begin(), working.end(), image.begin());
    else
        cfg::copyFromWorking(layout, working, image);
    return configChange(layout, heldBytes(dorvat.configHeld), image);
}

QJsonObject writtenConfigChange(const Dorvat& dorvat, const QByteArray& held)
{
    return configChange(dorvat.layout(), heldBytes(held), heldBytes(dorvat.configHeld));
}
