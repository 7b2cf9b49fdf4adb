#include "core/files/WorkbookTexts.h"

#include "core/device/Dorvat.h"
#include "core/device/ModelCode.h"
#include "core/measure/ChannelLabels.h"
#include "core/measure/Conversions.h"
#include "core/text/Dictionary.h"

namespace {

QString ptUnit(const Dorvat& dorvat)
{
    const std::span<const std::uint8_t> image =
        std::span<const std::uint8_t>(dorvat.adjustment).subspan(adj::areaOffset(model::kPT), adj::length(model::kPT));
    return measure::ptUnitText(image);
}

} // namespace

WorkbookTexts workbookTexts(const Dorvat& dorvat, const Dictionary& dict, const QStringList& reportTexts,
                            const QString& pressureSymbol)
{
    WorkbookTexts texts;
    for (qsizetype i = 0; i < 4 && i < reportTexts.size(); ++i)
        texts.titles[std::size_t(i)] = reportTexts[i];
    texts.titles[4] = dict.DeviceName + QStringLiteral(": ") + dorvat.deviceName;
    texts.titles[5] = dict.SerialNumber + QStringLiteral(": ") + QString::number(dorvat.serialNumber);
    texts.timeHeader = dict._time + QLatin1Char('.') + dict.session;

    const measure::ModelContext ctx{dorvat.typeCode, dorvat.idFlags, dorvat.channelCount, dorvat.valueCount, {}};
    const std::size_t channels = measure::outputChannels(ctx);
    const QList<measure::ChannelLabel> labels =
        measure::channelLabels(dorvat.typeCode, dict, pressureSymbol, ptUnit(dorvat));
    // "Канал 1" without its digit.
    const QString channelWord = dict._channel1.chopped(1);
    for (std::size_t c = 0; c < channels; ++c) {
        if (qsizetype(c) < labels.size())
            texts.channelHeaders << labels[qsizetype(c)].parameter + QStringLiteral(", ") + labels[qsizetype(c)].unit;
        else
            texts.channelHeaders << channelWord + QString::number(c + 1);
    }
    return texts;
}
