/*
 * Exports a data file's sessions as CSV or as an xlsx workbook, to a file or to standard output.
 * runExport checks the target and opens the file, then hands over to exportHeldData, which works
 * on data that is already open. The format comes from --format, or else from the output's
 * extension. CSV gets an English header row: session, number, time, and one title per output
 * channel. The workbook takes its title texts from the report settings ini. Both formats report a
 * Ctrl-C as a cancellation, and only a finished output prints the summary of what was written.
 */
#include "cli/Commands.h"
#include "cli/CountText.h"
#include "cli/DataFileInput.h"
#include "cli/Interrupt.h"
#include "cli/OutputTarget.h"
#include "cli/ProgressBar.h"
#include "cli/StandardStreams.h"
#include "core/device/ModelCode.h"
#include "core/files/CsvWriter.h"
#include "core/files/DeviceFileMapping.h"
#include "core/files/OutputFile.h"
#include "core/files/WorkbookTexts.h"
#include "core/files/XlsxWriter.h"
#include "core/measure/Conversions.h"
#include "core/reports/ReportInputs.h"
#include "core/reports/ReportSettingsStore.h"
#include "core/text/Dictionary.h"

#include <QFile>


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
    // The list is cut to the channel count, so a type that names more quantities than the model
    // outputs shows only the first ones.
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
    // Overwrites just these keys in the given dictionary, so the header row reads the same
    // whatever else the dictionary holds.
    for (const auto& e : english)
        dict.translate(QString::fromLatin1(e.key), QString::fromLatin1(e.text));
}

bool wantsWorkbook(const CliOptions& options)
{
    // An explicit format wins over the name: --format csv with out.xlsx writes CSV.
    if (!options.exportFormat.isEmpty())
        return options.exportFormat == QLatin1String("xlsx");
    return outputExtension(options.output) == QLatin1String("xlsx");
}

// --format decides whatever the name; without it the name must say csv or xlsx (or nothing, which
// means csv).
int checkExportTarget(const CliOptions& options)
{
    const bool byName = options.exportFormat.isEmpty();
    const QStringList formats = byName ? QStringList{QStringLiteral("csv"), QStringLiteral("xlsx")} : QStringList{};
    return checkOutputTarget(options.output, formats, byName,
                             QStringLiteral("name it .csv or .xlsx, or give --format csv|xlsx"));
}

// What was written, on stdout unless the output itself went there.
int reportWritten(const CliOptions& options, const DataFileInput& input)
{
    Interrupt::outputKept();
    printWritten(options.output,
                 QStringLiteral("%1: %2, %3")
                     .arg(writtenName(options.output),
                          counted(qint64(input.store().size()), "session", "sessions"),
                          counted(qint64(input.store().totalRecords(input.dorvat().valueCount)), "record", "records")));
    return ExitOk;
}

int exportWorkbook(const CliOptions& options, const DataFileInput& input)
{
    const Dorvat& dorvat = input.dorvat();
    if (!devicefile::hasRecords(dorvat, input.store()))
        return fail(ExitNoData, QStringLiteral("the file holds no records: nothing written"));
    // The title texts as the report command reads them, with the same refusals: a file given but
    // missing, or one that cannot be read.
    const QString iniPath = options.reportIni.isEmpty() ? reports::ReportSettingsStore::defaultPath() : options.reportIni;
    QString error;
    const std::optional<reports::IniReportSettings> ini = reports::readReportIni(iniPath, &error);
    // A missing default ini is let through, and its settings are used as they come. A --report-ini
    // naming a missing file is refused with "no such file". A read error passes on the reader's
    // own message.
    if (!ini || (!options.reportIni.isEmpty() && !ini->exists))
        return fail(ExitFailure, ini ? QStringLiteral("cannot read %1: no such file").arg(iniPath) : error);
    const Dictionary dict;
    const reports::ReportSettings& s = ini->settings;
    const WorkbookTexts texts = workbookTexts(dorvat, dict, {s.docName, s.object, s.organization, s.performer},
                                              ini->pressureSymbol);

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
        const measure::SessionRecords records(dorvat, input.store());
        if (isStandardStream(options.output)) {
            // Straight onto standard output: a killed export leaves no folder or file behind.
            QFile out;
            out.open(stdout, QIODevice::WriteOnly);
            result = writer.writeTo(out, streamName(options.output), texts, records, callbacks);
            // The flush runs only after a complete write; a cancelled or failed export goes to the
            // switch below.
            if (result == XlsxWriter::Result::Written && !out.flush())
                return fail(ExitFailure, QStringLiteral("cannot write to standard output: %1").arg(out.errorString()));
        } else {
            result = writer.write(options.output, texts, records, callbacks);
        }
    }
    switch (result) {
    case XlsxWriter::Result::Written:
        Interrupt::outputKept();
        return ExitOk;
    case XlsxWriter::Result::Cancelled:
        return fail(ExitCancelled, QStringLiteral("cancelled; nothing written"));
    case XlsxWriter::Result::Failed:
        break;
    }
    // Failed falls through the switch to here, carrying the writer's own reason.
    return fail(ExitFailure, writer.errorString());
}

} // namespace

int runExport(const CliOptions& options)
{
    if (const int code = checkExportTarget(options); code != ExitOk)
        return code;
    DataFileInput input;
    if (const int code = input.open(options.files.front()); code != ExitOk)
        return code;
    return exportHeldData(options, input);
}

int exportHeldData(const CliOptions& options, const DataFileInput& input)
{
    if (const int code = checkExportTarget(options); code != ExitOk)
        return code;
    if (wantsWorkbook(options)) {
        const int code = exportWorkbook(options, input);
        // On success exportWorkbook prints nothing itself, so the summary line is printed here.
        return code == ExitOk ? reportWritten(options, input) : code;
    }
    // The ini only feeds the workbook's titles, so with CSV the option is refused rather than
    // quietly ignored.
    if (!options.reportIni.isEmpty())
        return fail(ExitUsage, QStringLiteral("--report-ini applies to xlsx only"));
    const Dorvat& dorvat = input.dorvat();
    Dictionary dict;
    useEnglishHeaders(dict);
    CsvWriter writer(CsvWriter::Style::Spreadsheet);
    // The number of value columns in the header is worked out from the model's type, flags and
    // counts together.
    const measure::ModelContext ctx{dorvat.typeCode, dorvat.idFlags, dorvat.channelCount, dorvat.valueCount, {}};
    writer.setHeader(QStringList{dict.session, dict.number, dict._time}
                     + channelTitles(dict, dorvat.typeCode, measure::outputChannels(ctx)));

    Interrupt interrupt;
    const auto cancelled = [] { return Interrupt::requested(); };
    if (isStandardStream(options.output)) {
        QFile out;
        // Open, write and flush run in order, and the first failure stops the chain. A Ctrl-C is
        // checked first, so it is reported as a cancellation rather than as a write error.
        if (!out.open(stdout, QIODevice::WriteOnly) || !writer.write(dorvat, input.store(), out, cancelled)
            || !out.flush()) {
            if (Interrupt::requested())
                return fail(ExitCancelled, QStringLiteral("cancelled"));
            return fail(ExitFailure, QStringLiteral("cannot write to standard output: %1").arg(out.errorString()));
        }
        return reportWritten(options, input);
    }
    OutputFile out(options.output);
    // The file counts as written only when open, write and commit all succeed; the commit also
    // takes the cancel check.
    if (out.open() && writer.write(dorvat, input.store(), out.device(), cancelled) && out.commit(cancelled))
        return reportWritten(options, input);
    if (Interrupt::requested())
        return fail(ExitCancelled, QStringLiteral("cancelled; nothing written"));
    return fail(ExitFailure, out.errorString());
}
