#include "cli/Commands.h"
#include "cli/DataFileInput.h"
#include "cli/Interrupt.h"
#include "cli/OutputTarget.h"
#include "cli/StandardStreams.h"
#include "core/reports/ReportLabels.h"
#include "core/reports/ReportLimits.h"
#include "core/reports/ReportSettingsStore.h"
#include "core/text/Dictionary.h"
#include "gui/reports/ReportContent.h"
#include "gui/reports/ReportDocument.h"
#include "gui/reports/ReportOutput.h"

#include <QFileInfo>

namespace {

std::span<const std::uint8_t> ptImage(const Dorvat& d)
{
    constexpr std::uint8_t kPT = 6;
    return std::span<const std::uint8_t>(d.adjustment).subspan(adj::areaOffset(kPT), adj::length(kPT));
}

// The settings of report.ini with the command line's limits and time window over them. Nothing
// (after printing why) when an option's value is not a number or a date and time.
std::optional<reports::ReportSettings> settingsFor(const CliOptions& options, int* code)
{
    const QString path = options.reportIni.isEmpty() ? reports::ReportSettingsStore::defaultPath() : options.reportIni;
    const auto loaded = reports::ReportSettingsStore::load(path);
    if (loaded.failed || (!options.reportIni.isEmpty() && !loaded.exists)) {
        *code = fail(ExitFailure, loaded.error);
        return std::nullopt;
    }
    reports::ReportSettings s = loaded.exists ? loaded.settings : reports::ReportSettings::defaults();
    for (const auto& [slot, value] : options.reportLimits) {
        if (!reports::parseLimitNumber(value)) {
            *code = fail(ExitUsage, QStringLiteral("limit %1 is not a number: %2").arg(cliLimitOption(slot), value));
            return std::nullopt;
        }
        s.limits[static_cast<std::size_t>(slot)] = value;
        s.checks[static_cast<std::size_t>(slot)] = true;
    }
    for (const auto& [text, target] : {std::pair{options.reportFrom, &s.timeFrom}, std::pair{options.reportTo, &s.timeTo}}) {
        if (text.isEmpty())
            continue;
        if (!reports::parseWindowTime(text)) {
            *code = fail(ExitUsage, QStringLiteral("not a date and time (use ISO 8601, 2024-05-01T08:00:00): %1").arg(text));
            return std::nullopt;
        }
        *target = text;
        s.checks[reports::kLimitSlots] = true;
    }
    return s;
}

} // namespace

int runReport(const CliOptions& options)
{
    if (const int code = checkOutputTarget(options.output, {QStringLiteral("pdf")}, false,
                                           QStringLiteral("a report is written as .pdf"));
        code != ExitOk)
        return code;
    DataFileInput input;
    if (const int code = input.open(options.files.front()); code != ExitOk)
        return code;
    const Dorvat& dorvat = input.dorvat();
    int code = ExitOk;
    std::optional<reports::ReportSettings> settings = settingsFor(options, &code);
    if (!settings)
        return code;
    // A window given at one end only reaches to the other end of the data.
    if (settings->timeWindowOn() && (options.reportFrom.isEmpty() != options.reportTo.isEmpty())) {
        if (options.reportFrom.isEmpty())
            settings->timeFrom = QStringLiteral("1970-01-01T00:00:00");
        if (options.reportTo.isEmpty())
            settings->timeTo = QStringLiteral("2106-02-07T06:28:15");
    }

    const Dictionary dict;
    const reports::PtOutput pt = reports::ptOutputOf(ptImage(dorvat));
    reports::ReportInput in{dorvat, input.store(), dict, *settings, reports::limitRowLabels(dorvat.typeCode, dict, pt)};
    reports::BuildResult result = reports::buildReportContent(in);
    if (result.outcome == reports::BuildOutcome::NoData)
        return fail(ExitNoData, QStringLiteral("the file holds no records: no report written"));
    if (result.outcome == reports::BuildOutcome::BadLimits)
        return fail(ExitUsage, QStringLiteral("an enabled limit or the time window in report.ini is not a number or "
                                              "date; fix it or give it with --upperN/--lowerN/--from/--to"));
    if (result.fewPoints)
        printErr(QStringLiteral("dorvat-cli: fewer than 3 records: the report has no chart"));
    const std::size_t listed = result.content.rows.size();
    const reports::ReportDocument document(std::move(result.content));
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
    const bool toStdout = isStandardStream(options.output);
    if (const int code = toStdout ? viaTemporaryFile(QStringLiteral("report.pdf"), writePdf) : writePdf(options.output);
        code != ExitOk)
        return code;
    printWritten(options.output, QStringLiteral("%1: %2 pages, %3 records outside the limits")
                                     .arg(writtenName(options.output))
                                     .arg(document.pageCount())
                                     .arg(listed));
    return ExitOk;
}
