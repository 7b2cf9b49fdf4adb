/*
 * Builds a PDF report from one data file and writes it to a file or straight to standard output.
 * First it checks the -o target and opens the file. It then merges report.ini with what the data
 * says and with the command line's limits and time window, chooses the texts' language, and builds
 * the content. Each failing step prints its reason through fail and returns its exit code. Ctrl-C
 * while writing is seen through the writer's progress callback and ends with ExitCancelled. A
 * written report is followed by one summary line counting pages and listed records.
 */
#include "cli/Commands.h"
#include "cli/DataFileInput.h"
#include "cli/Interrupt.h"
#include "cli/OutputTarget.h"
#include "cli/StandardStreams.h"
#include "core/reports/ReportLabels.h"
#include "core/reports/ReportLimits.h"
#include "core/reports/ReportSettingsStore.h"
#include "core/text/Dictionary.h"
#include "gui/app/Translator.h"
#include "gui/reports/ReportContent.h"
#include "gui/reports/ReportDocument.h"
#include "gui/reports/ReportInputs.h"
#include "gui/reports/ReportOutput.h"

#include <QFile>
#include <QFileInfo>

namespace {

std::span<const std::uint8_t> ptImage(const Dorvat& d)
{
    constexpr std::uint8_t kPT = 6;
    // A view of the bytes of area kPT within the adjustment image, at the offset and length adj
    // gives for that area.
    return std::span<const std::uint8_t>(d.adjustment).subspan(adj::areaOffset(kPT), adj::length(kPT));
}

// The settings as the window's grid holds them after opening the file (report.ini, then what the
// data says), with the command line's limits and time window over them. Nothing (after printing
// why) when report.ini cannot be read or an option's value is not a number or a date and time.
std::optional<reports::ReportSettings> settingsFor(const CliOptions& options, const DataFileInput& input,
                                                   QString* pressureSymbol, int* code)
{
    const QString path = options.reportIni.isEmpty() ? reports::ReportSettingsStore::defaultPath() : options.reportIni;
    QString error;
    const std::optional<reports::IniReportSettings> ini = reports::readReportIni(path, &error);
    // When no report.ini is named, the default path is read and may be missing (ini->exists
    // false). Only a file named on the command line must exist.
    if (!ini || (!options.reportIni.isEmpty() && !ini->exists)) {
        *code = fail(ExitFailure, ini ? QStringLiteral("cannot read %1: no such file").arg(path) : error);
        return std::nullopt;
    }
    *pressureSymbol = ini->pressureSymbol;
    reports::ReportSettings s = ini->settings;
    reports::applyDataInputs(s, reports::dataReportInputs(input.dorvat(), input.store()));
    // A command-line limit replaces the ini's value and ticks its check, so a limit given there is
    // always enabled. The text is stored as given, once parseLimitNumber accepts it.
    for (const auto& [slot, value] : options.reportLimits) {
        if (!reports::parseLimitNumber(value)) {
            *code = fail(ExitUsage, QStringLiteral("limit %1 is not a number: %2").arg(cliLimitOption(slot), value));
            return std::nullopt;
        }
        s.limits[static_cast<std::size_t>(slot)] = value;
        s.checks[static_cast<std::size_t>(slot)] = true;
    }
    // A window given at one end only reaches to the other end of the data.
    for (const auto& [text, target] : {std::pair{options.reportFrom, &s.timeFrom}, std::pair{options.reportTo, &s.timeTo}}) {
        if (text.isEmpty())
            continue;
        if (!reports::parseWindowTime(text)) {
            *code = fail(ExitUsage, QStringLiteral("not a date and time (use ISO 8601, 2024-05-01T08:00:00): %1").arg(text));
            return std::nullopt;
        }
        *target = text;
        // Both ends share one check, the slot just after the limit slots, so --from or --to alone
        // enables the window.
        s.checks[reports::kLimitSlots] = true;
    }
    return s;
}

// The report's texts in the chosen language: English comes from eng.xml, as in the window.
bool chooseLanguage(const CliOptions& options, Dictionary& dict, std::array<QString, 5>& ptCaptions)
{
    // Any language but "en" keeps the dictionary and captions as they are. Only English loads
    // eng.xml, and failing to load it makes the caller fail.
    if (options.reportLanguage != QLatin1String("en"))
        return true;
    Translator english;
    if (!english.load(Translator::findEnglishFile()))
        return false;
    english.applyTexts(dict);
    const char* const labels[] = {"lbMeas", "lbUnits", "lbFrom", "lbTo", "lbSymbol"};
    for (std::size_t i = 0; i < ptCaptions.size(); ++i) {
        // Each caption takes pUserForm's caption for the label at the same index; an empty text
        // keeps the caption it had.
        const QString text = english.componentText(u"pUserForm", QString::fromLatin1(labels[i]), u"Caption");
        if (!text.isEmpty())
            ptCaptions[i] = text;
    }
    return true;
}

// Straight onto standard output: a killed report leaves no folder or file behind.
int writePdfOut(const reports::ReportDocument& document)
{
    QFile out;
    out.open(stdout, QIODevice::WriteOnly);
    // The callback returns false once Ctrl-C is requested, which stops the writer. The flush must
    // succeed too, so a failure after the last page is still reported.
    if (!reports::writeReportPdf(document, out, [](int, int) { return !Interrupt::requested(); }) || !out.flush()) {
        // A stop caused by Ctrl-C is reported as cancelled rather than as a write error.
        if (Interrupt::requested())
            return fail(ExitCancelled, QStringLiteral("cancelled"));
        return fail(ExitFailure, QStringLiteral("cannot write to standard output: %1").arg(out.errorString()));
    }
    return ExitOk;
}

} // namespace

int runReport(const CliOptions& options)
{
    // Not strict, so .pdf or any extension that is not a data format passes (report.txt does,
    // report.csv does not).
    if (const int code = checkOutputTarget(options.output, {QStringLiteral("pdf")}, false,
                                           QStringLiteral("a report is written as .pdf"));
        code != ExitOk)
        return code;
    DataFileInput input;
    // Only the first file on the command line is read.
    if (const int code = input.open(options.files.front()); code != ExitOk)
        return code;
    const Dorvat& dorvat = input.dorvat();
    int code = ExitOk;
    QString pressureSymbol;
    std::optional<reports::ReportSettings> settings = settingsFor(options, input, &pressureSymbol, &code);
    if (!settings)
        return code;

    Dictionary dict;
    // The default captions come from a ReportInput with empty settings and labels, before
    // chooseLanguage may replace them.
    std::array<QString, 5> ptCaptions = reports::ReportInput{dorvat, input.store(), dict, {}, {}}.ptCaptions;
    if (!chooseLanguage(options, dict, ptCaptions))
        return fail(ExitFailure, QStringLiteral("--lang en: eng.xml (the English translation) not found or unreadable"));
    const reports::PtOutput pt = reports::ptOutputOf(ptImage(dorvat));
    reports::ReportInput in{dorvat, input.store(), dict, *settings, reports::limitRowLabels(dorvat.typeCode, dict, pt),
                            pressureSymbol, ptCaptions};
    reports::BuildResult result = reports::buildReportContent(in);
    if (result.outcome == reports::BuildOutcome::NoData)
        return fail(ExitNoData, QStringLiteral("the file holds no records: no report written"));
    if (result.outcome == reports::BuildOutcome::BadLimits)
        return fail(ExitUsage, QStringLiteral("an enabled limit or the time window in report.ini is not a number or "
                                              "date; fix it or give it with --upperN/--lowerN/--from/--to"));
    // Only a warning: the report is still written, without its chart.
    if (result.fewPoints)
        printErr(QStringLiteral("dorvat-cli: fewer than 3 records: the report has no chart"));
    const std::size_t listed = result.content.rows.size();
    const reports::ReportDocument document(std::move(result.content));
    // Kept alive until the command returns, covering the PDF write whose callback polls
    // Interrupt::requested.
    const Interrupt interrupt;
    const auto writePdf = [&document](const QString& path) {
        QString error;
        if (!reports::writeReportPdf(document, path, &error, [](int, int) { return !Interrupt::requested(); })) {
            if (Interrupt::requested())
                return fail(ExitCancelled, QStringLiteral("cancelled; nothing written"));
            return fail(ExitFailure, QStringLiteral("cannot write %1: %2").arg(path, error));
        }
        return int(ExitOk);
    };
    if (const int code = isStandardStream(options.output) ? writePdfOut(document) : writePdf(options.output);
        code != ExitOk)
        return code;
    // Reached only after the PDF was written completely.
    Interrupt::outputKept();
    const int pages = document.pageCount();
    // When the PDF went to standard output, this line goes to stderr instead, so it never mixes
    // into the PDF; for example "r.pdf: 1 page, 3 records outside the limits".
    printWritten(options.output, QStringLiteral("%1: %2 %3, %4 %5 outside the limits")
                                     .arg(writtenName(options.output))
                                     .arg(pages)
                                     .arg(pages == 1 ? QStringLiteral("page") : QStringLiteral("pages"))
                                     .arg(listed)
                                     .arg(listed == 1 ? QStringLiteral("record") : QStringLiteral("records")));
    return ExitOk;
}
