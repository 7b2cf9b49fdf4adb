#pragma once
// A device object and held sessions for report tests: from a data file of tests/fixtures, or made
// by hand for the "T" model, alarm variant included.
#include "core/device/Dorvat.h"
#include "core/device/ModelCode.h"
#include "core/files/DataFileReader.h"
#include "core/files/DeviceFileMapping.h"
#include "core/measure/LimitCodes.h"
#include "core/measure/SessionStore.h"

#include <QString>
#include <cmath>
#include <vector>

class NoHidBackend : public HidBackend
{
public:
    std::vector<std::string> enumerate() override { return {}; }
    std::unique_ptr<HidDevice> open(const std::string&) override { return nullptr; }
};

struct ReportRig
{
    // 1 December 2014 00:00 in clock seconds.
    static constexpr std::uint32_t kStart = 1417392000;

    NoHidBackend hid;
    Dorvat dorvat{hid};
    SessionStore store;

    bool loadFixture(const char* model)
    {
        const QString path = QStringLiteral(DORVAT_FIXTURES_DIR "/dvt/%1.dvt").arg(QLatin1String(model));
        const std::optional<DataFileImage> image = readDataFile(path, nullptr);
        return image && devicefile::applyImageToDevice(*image, dorvat, store);
    }

    // A "T" logger holding `values` (°C, sixteenths) in one session, one record per `period`.
    void makeT(const std::vector<float>& values, std::uint32_t period = 600)
    {
        dorvat.typeCode = 1;
        dorvat.channelCount = model::channelCount(1);
        dorvat.valueCount = model::valueCount(1, dorvat.channelCount);
        dorvat.period = period;
        dorvat.serialNumber = 4242;
        dorvat.deviceName = QStringLiteral("Склад");
        QByteArray bytes;
        for (float v : values) {
            const auto code = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 16.0f)) & 0xFFFF);
            bytes.append(static_cast<char>(code & 0xFF));
            bytes.append(static_cast<char>(code >> 8));
            for (std::uint32_t extra = 1; extra < dorvat.valueCount; ++extra)
                bytes.append(2, '\0');
        }
        store.sessions = {SESSION(bytes)};
        dorvat.sessionCount = 1;
        dorvat.sessionInfo[0] = {kStart, 0, 0, static_cast<std::uint32_t>(bytes.size())};
    }

    // The "T" alarm variant with an upper limit, its permitted periods and the logger's flags.
    void makeAlarmT(float upper, std::uint16_t permitted, std::uint8_t flags)
    {
        dorvat.alarmVariantT = true;
        field::set(dorvat.configT, cfg::b::alarmFlags, flags);
        field::set(dorvat.configT, cfg::b::highLimit, static_cast<std::int16_t>(measure::encodeLimit(measure::LimitKind::T, upper)));
        field::set(dorvat.configT, cfg::b::lowLimit, static_cast<std::int16_t>(measure::unsetLimitCode(measure::LimitKind::T)));
        field::set(dorvat.configT, cfg::b::highLimitTime, permitted);
        field::set(dorvat.configT, cfg::b::lowLimitTime, std::uint16_t{0});
    }
};

// The loaded model's adjustment with user slopes of `slope`: a huge one gives huge values, an
// infinite one values that come out infinite (or NaN where the reading is exactly at the offset).
#include "core/measure/AdjustmentCoefficients.h"
#include <limits>
#include <span>

inline void setUserSlopes(Dorvat& dorvat, float slope)
{
    const std::uint8_t type = dorvat.typeCode;
    const std::span<std::uint8_t> image =
        std::span<std::uint8_t>(dorvat.adjustment).subspan(adj::areaOffset(type), adj::length(type));
    measure::AdjustmentCoefficients c = measure::decodeAdjustment(type, image);
    for (auto& channel : c.rtd.channel)
        channel.userSlope = slope;
    c.thermocouple.userSlope = slope;
    measure::encodeAdjustment(type, c, image);
    dorvat.sealAdjustmentBlock();
}

inline void makeSlopesInfinite(Dorvat& dorvat)
{
    setUserSlopes(dorvat, std::numeric_limits<float>::infinity());
}
