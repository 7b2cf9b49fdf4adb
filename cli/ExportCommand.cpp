#include "cli/Commands.h"
#include "cli/DataFileInput.h"
#include "cli/Interrupt.h"
#include "cli/ProgressBar.h"
#include "core/device/ModelCode.h"
#include "core/files/CsvWriter.h"
#include "core/files/DeviceFileMapping.h"
#include "core/files/WorkbookTexts.h"
#include "core/files/XlsxWriter.h"
#include "core/measure/Conversions.h"
#include "core/reports/ReportHeaderTexts.h"
#include "core/reports/ReportSettingsStore.h"
#include "core/text/Dictionary.h"

#include <QFileInfo>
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

bool wantsWorkbook(const CliOptions& options)
{
    if (!options.exportFormat.isEmpty())
        return options.exportFormat == QLatin1String("xlsx");
    return QFileInfo(options.output).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0;
}

int exportWorkbook(const CliOptions& options, const DataFileInput& input)
{
    const Dorvat& dorvat = input.dorvat();
    if (!devicefile::hasRecords(dorvat, input.store()))
        return fail(ExitNoData, QStringLiteral("the file holds no records: nothing written"));
    const QString iniPath = options.reportIni.isEmpty() ? reports::ReportSettingsStore::defaultPath() : options.reportIni;
    if (!options.reportIni.isEmpty() && !QFileInfo(iniPath).isFile())
        return fail(ExitFailure, QStringLiteral("cannot read %1").arg(iniPath));
    const Dictionary dict;
    const WorkbookTexts texts =
        workbookTexts(dorvat, dict, readReportHeaderTexts(iniPath), readPressureSymbol(iniPath));

    Interrupt interrupt;
    XlsxWriter writer;
    XlsxWriter::Result result;
    {
        ProgressBar bar;
        XlsxWriter::Callbacks callbacks;
        callbacks.progress = [&bar](std::size_t done, std::size_t total) {
            bar.show(done, total, QStringLiteral("export"));
        };
        callbacks.cancelled = [] { return Interrupt::requested(); };
        result = writer.write(options.output, texts, measure::SessionRecords(dorvat, input.store()), callbacks);
    }
    switch (result) {
    case XlsxWriter::Result::Written:
        return ExitOk;
    case XlsxWriter::Result::Cancelled:
        return fail(ExitCancelled, QStringLiteral("cancelled; nothing written"));
    case XlsxWriter::Result::Failed:
        break;
    }
    return fail(ExitFailure, QStringLiteral("cannot write %1: %2").arg(options.output, writer.errorString()));
}

} // namespace

int runExport(const CliOptions& options)
{
    DataFileInput input;
    if (const int code = input.open(options.files.front()); code != ExitOk)
        return code;
    if (wantsWorkbook(options))
        return exportWorkbook(options, input);
    if (!options.reportIni.isEmpty())
        return fail(ExitUsage, QStringLiteral("--report-ini applies to xlsx only"));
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
