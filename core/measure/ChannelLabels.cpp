#include "core/measure/ChannelLabels.h"

#include "core/device/AdjustmentLayout.h"
#include "core/text/Cp1251.h"
#include "core/text/Dictionary.h"

namespace measure {

QList<ChannelLabel> channelLabels(std::uint8_t typeCode, const Dictionary& dict,
                                  const QString& pressureSymbol, const QString& ptUnit)
{
    const QString degrees = QStringLiteral("°C");
    const QString percent = QStringLiteral("  %");
    switch (typeCode) {
    case 1:
        return {{QStringLiteral("T"), degrees}};
    case 2:
        return {{QStringLiteral("T"), degrees}, {QStringLiteral("RH"), percent}};
    case 3:
        return {{QStringLiteral("T.1"), degrees}, {QStringLiteral("T.2"), degrees}};
    case 4:
        return {{dict.t_hot, degrees}, {dict.t_cold, degrees}};
    case 6:
        return {{QStringLiteral("T"), degrees}, {pressureSymbol, QLatin1Char(' ') + ptUnit}};
    case 9:
        return {{QStringLiteral("T"), degrees},
                {QStringLiteral("RH"), percent},
                {QStringLiteral("P"), QLatin1Char(' ') + dict.p_units}};
    default:
        return {};
    }
}

QString ptUnitText(std::span<const std::uint8_t> image)
{
    if (image.size() < adj::pt::kUnitOffset + adj::pt::kUnitLength)
        return {};
    const auto* field = reinterpret_cast<const char*>(image.data() + adj::pt::kUnitOffset);
    return Cp1251::decodeField(QByteArrayView(field, adj::pt::kUnitLength), adj::pt::kUnitLength);
}

} // namespace measure
