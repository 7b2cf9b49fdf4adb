#pragma once
// What each channel of a model is called and in which unit it is shown: the chart side table, the
// spreadsheet headers and the report all name channels through here.
#include <QList>
#include <QString>
#include <cstdint>
#include <span>

class Dictionary;

namespace measure {

struct ChannelLabel
{
    QString parameter; // "T", "RH", "T.1", the pressure symbol, ...
    QString unit;      // "°C", "  %", " мм.рт.ст.", ...
};

// One entry per channel of the model; empty for the models shown unconverted ("MA", "2MV") and
// unknown codes. `pressureSymbol` names the "PT" pressure channel, `ptUnit` is the unit text of the
// "PT" adjustment block.
QList<ChannelLabel> channelLabels(std::uint8_t typeCode, const Dictionary& dict,
                                  const QString& pressureSymbol, const QString& ptUnit);

// The unit text stored in a "PT" adjustment block image (cp1251, up to its first zero byte).
QString ptUnitText(std::span<const std::uint8_t> ptAdjustmentImage);

} // namespace measure
