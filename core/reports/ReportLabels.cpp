/*
 * Builds the model-dependent label texts of the report from a type code, the text dictionary and
 * the output data of the "PT" model. ptOutputOf reads that output data from the raw "PT"
 * adjustment image. limitRowLabels takes the six limit-row labels from defaultLimitRowLabels and
 * then replaces them channel by channel for the known type codes. valueColumnHeaders follows the
 * same type codes for the three value columns. Each channel c owns rows 2c (high) and 2c+1 (low),
 * in the order of LimitSlot.
 */
#include "core/reports/ReportLabels.h"

#include "core/device/AdjustmentLayout.h"
#include "core/measure/ChannelLabels.h"
#include "core/text/Cp1251.h"
#include "core/text/Dictionary.h"

namespace reports {

namespace {

// Labels use the Latin C after the degree sign.
const QString kCelsius = QStringLiteral(",°C");

// The high label comes first and the low label second, so index 0 lands on an upper-limit row and
// index 1 on a lower-limit row.
std::array<QString, 2> pair(const QString& stem, const QString& separator, const Dictionary& dict)
{
    return {stem + separator + dict._high, stem + separator + dict._low};
}

// Channel 0 fills rows 0 and 1, and channel 2 fills rows 4 and 5, so `channel` must be 0..2.
void setPair(std::array<QString, 6>& rows, int channel, const std::array<QString, 2>& labels)
{
    rows[static_cast<std::size_t>(2 * channel)] = labels[0];
    rows[static_cast<std::size_t>(2 * channel + 1)] = labels[1];
}

} // namespace

PtOutput ptOutputOf(std::span<const std::uint8_t> image)
{
    PtOutput pt;
    pt.unit = measure::ptUnitText(image);
    // The quantity name is decoded from code page 1251 only when the whole fixed-length field lies
    // inside the image; a shorter image leaves it empty.
    if (image.size() >= adj::pt::kQuantityNameOffset + adj::pt::kQuantityNameLength) {
        const auto* field = reinterpret_cast<const char*>(image.data() + adj::pt::kQuantityNameOffset);
        pt.quantity = Cp1251::decodeField(QByteArrayView(field, adj::pt::kQuantityNameLength),
                                          adj::pt::kQuantityNameLength);
    }
    // Both outputs are read only when the image reaches four bytes past outputHigh's offset;
    // otherwise both stay 0.0.
    if (image.size() >= adj::pt::outputHigh.offset + 4) {
        pt.outputLow = field::get(image, adj::pt::outputLow);
        pt.outputHigh = field::get(image, adj::pt::outputHigh);
    }
    return pt;
}

std::array<QString, 6> defaultLimitRowLabels(const Dictionary& dict)
{
    std::array<QString, 6> rows;
    setPair(rows, 0, pair(dict._channel1, QStringLiteral(", "), dict));
    setPair(rows, 1, pair(dict._channel2, QStringLiteral(", "), dict));
    setPair(rows, 2, pair(QStringLiteral("Канал 3"), QStringLiteral(", "), dict));
    return rows;
}

std::array<QString, 6> limitRowLabels(std::uint8_t typeCode, const Dictionary& dict, const PtOutput& pt)
{
    // Starting from the defaults keeps the channel labels for type codes that the switch does not
    // list.
    std::array<QString, 6> rows = defaultLimitRowLabels(dict);
    const QString sep = QStringLiteral(", ");
    const auto temperature = pair(dict._temperature + kCelsius, sep, dict);
    const auto humidity = pair(dict._humidity + QStringLiteral(",%"), sep, dict);
    const std::array<QString, 2> notUsed{dict._not_used, dict._not_used};
    // Every listed case except 9 ends at the statement after the switch, and so does default,
    // which marks channel 3 as not used; only case 9 returns early and keeps its pressure rows.
    switch (typeCode) {
    case 1:
        setPair(rows, 0, temperature);
        setPair(rows, 1, notUsed);
        break;
    case 2:
        setPair(rows, 0, temperature);
        setPair(rows, 1, humidity);
        break;
    case 3:
        setPair(rows, 0, pair(dict._temperature + QStringLiteral(" 1,°C"), QStringLiteral(","), dict));
        setPair(rows, 1, pair(dict._temperature + QStringLiteral(" 2,°C"), QStringLiteral(","), dict));
        break;
    case 4:
        setPair(rows, 0, pair(dict._temp_hot_junc + kCelsius, sep, dict));
        setPair(rows, 1, pair(dict._temp_cold_junc + kCelsius, sep, dict));
        break;
    case 6:
        setPair(rows, 0, temperature);
        // The second channel's labels come from the adjustment block, not the dictionary; with an
        // empty PtOutput the stem is just ",".
        setPair(rows, 1, pair(pt.quantity + QLatin1Char(',') + pt.unit, sep, dict));
        break;
    case 9:
        setPair(rows, 0, temperature);
        setPair(rows, 1, humidity);
        setPair(rows, 2, pair(dict.pressure + QLatin1Char(',') + dict.p_units, sep, dict));
        // Returning here skips the not-used marking of channel 3.
        return rows;
    default:
        break;
    }
    // Rows 4 and 5 get the not-used text for every type code except 9, including unknown ones.
    setPair(rows, 2, notUsed);
    return rows;
}

// Lists the same type codes as limitRowLabels; only code 9 fills the third header, and an unknown
// code falls back to the channel names.
std::array<QString, 3> valueColumnHeaders(std::uint8_t typeCode, const Dictionary& dict, const PtOutput& pt)
{
    const QString temperature = dict._temperature + kCelsius;
    const QString humidity = dict._humidity + QStringLiteral(",%");
    switch (typeCode) {
    case 1: return {temperature, {}, {}};
    case 2: return {temperature, humidity, {}};
    case 3: return {dict._temperature + QStringLiteral(" 1,°C"), dict._temperature + QStringLiteral(" 2,°C"), {}};
    case 4: return {dict._temp_hot_junc + kCelsius, dict._temp_cold_junc + kCelsius, {}};
    case 6: return {temperature, pt.quantity + QStringLiteral(", ") + pt.unit, {}};
    case 9: return {temperature, humidity, dict.pressure + QLatin1Char(',') + dict.p_units};
    default: return {dict._channel1, dict._channel2, {}};
    }
}

} // namespace reports
