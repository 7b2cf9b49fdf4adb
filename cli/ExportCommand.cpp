#include "cli/Commands.h"
#include "cli/DataFileInput.h"
#include "cli/Interrupt.h"
#include "core/device/ModelCode.h"
#include "core/files/CsvWriter.h"
#include "core/measure/Conversions.h"
#include "core/text/Dictionary.h"

#include <QSaveFile>

namespace {

QStringList channelTitles(const Dictionary& dict, std::uint8_t typeCode, std::size_t channels)
{
    QStringList titles;
    switch (typeCode) {
    case model::kT: titles = {dict._temperature}; break;
    case model::kRHT: titles = {dict._temperature, dict._humidity}; break;
    case model::kRHTP: titles = {dict._temperature, dict._humidity, dict.pressure}; break;
    case model::kPT: titles = {dict._temperature, dict.pressure}; break;
    default: titles = {dict._channel1, dict._channel2}; break;
    }
    // "Channel N" for any channel the model has no name for.
    for (qsizetype i = titles.size(); i < static_cast<qsizetype>(channels); ++i)
        titles << dict._channel1.chopped(1) + QString::number(i + 1);
    return titles.mid(0, static_cast<qsizetype>(channels));
}

// The command line speaks English, so does the header row.
void useEnglishHeaders(Dictionary& dict)
{
    static const struct { const char* key; const char* text; } english[] = {
        {"session", "Session"},         {"number", "Number"},     {"_time", "Time"},
        {"_temperature", "Temperature"}, {"_humidity", "Humidity"}, {"pressure", "Pressure"},
        {"_channel1", "Channel 1"},     {"_channel2", "Channel 2"},
    };
    for (const auto& e : english)
        dict.translate(QString::fromLatin1(e.key), QString::fromLatin1(e.text));
}

} // namespace

int runExport(const CliOptions& options)
{
    DataFileInput input;
    if (const int code = input.open(options.files.front()); code != ExitOk)
        return code;
    const Dorvat& dorvat = input.dorvat();
    Dictionary dict;
    useEnglishHeaders(dict);
    CsvWriter writer(CsvWriter::Style::Spreadsheet);
    const measure::ModelContext ctx{dorvat.typeCode, dorvat.idFlags, dorvat.channelCount, dorvat.valueCount, {}};
    writer.setHeader(QStringList{dict.session, dict.number, dict._time}
                     + channelTitles(dict, dorvat.typeCode, measure::outputChannels(ctx)));

    Interrupt interrupt;
    QSaveFile out(options.output);
    if (!out.open(QIODevice::WriteOnly))
        return fail(ExitFailure, QStringLiteral("cannot write %1: %2").arg(options.output, out.errorString()));
    if (!writer.write(dorvat, input.store(), out, [] { return Interrupt::requested(); })) {
        out.cancelWriting();
        if (Interrupt::requested())
            return fail(ExitCancelled, QStringLiteral("cancelled; nothing written"));
        return fail(ExitFailure, QStringLiteral("cannot write %1: %2").arg(options.output, out.errorString()));
    }
    if (!out.commit())
        return fail(ExitFailure, QStringLiteral("cannot write %1: %2").arg(options.output, out.errorString()));
    return ExitOk;
}
