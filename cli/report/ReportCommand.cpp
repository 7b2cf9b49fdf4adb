#include "cli/report/ReportCommand.h"

#include "cli/DataFileInput.h"
#include "cli/Interrupt.h"
#include "cli/OutputTarget.h"
#include "cli/StandardStreams.h"
#include "core/reports/ReportInputs.h"
#include "core/reports/ReportLabels.h"
#include "core/reports/ReportLimits.h"
#include "core/reports/ReportSettingsStore.h"
#include "core/text/Dictionary.h"
#include "core/text/TranslationFile.h"
#include "report/ReportContent.h"
#include "report/ReportDocument.h"
#include "report/ReportOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A ticked limit or time window end that the report cannot read: after the options have
// replaced theirs, one that report.ini gave. Named by its key, so the user knows which line to
// mend. Nothing when everything the report uses converts.
std::optional<QString> unreadableIniValue(const reports::ReportSettings& s)
{
    using reports::ReportSettingsStore;
    for (int slot = 0; slot < reports::kLimitSlots; ++slot) {
        const QString& text = s.limits[static_cast<std::size_t>(slot)];
        if (s.limitOn(slot) && !reports::parseLimitNumber(text))
            return QStringLiteral("%1 is not a number: %2").arg(ReportSettingsStore::limitKeyName(slot), text);
    }
    if (!s.timeWindowOn())
        return std::nullopt;
    for (const auto& [text, end] : {std::pair{s.timeFrom, false}, std::pair{s.timeTo, true}}) {
        if (!reports::parseWindowTime(text))
            return QStringLiteral("%1 is not a date and time: %2").arg(ReportSettingsStore::timeKeyName(end), text);
    }
    return std::nullopt;
}

// The settings the window's report would be built with from report.ini and this data file (see
// reportSettingsOver), with the command line's limits and time window over them. Nothing (after
// printing why) when report.ini cannot be read, a value it holds and the report uses does not
// convert, an option's value is not a number or a date and time, or limits are given for a logger
// that judges by its own.
std::optional<reports::ReportSettings> settingsFor(const CliOptions& options, const DataFileInput& input,
                                                   QString* pressureSymbol, int* code)
{
    const QString path = options.reportIni.isEmpty() ? reports::ReportSettingsStore::defaultPath() : options.reportIni;
    QString error;
    const std::optional<reports::IniReportSettings> ini = reports::readReportIni(path, &error);
    if (!ini || (!options.reportIni.isEmpty() && !ini->exists)) {
        *code = fail(ExitFailure, ini ? QStringLiteral("cannot read %1: no such file").arg(path) : error);
        return std::nullopt;
    }
    *pressureSymbol = ini->pressureSymbol;
    const reports::DataReportInputs data = reports::dataReportInputs(input.dorvat(), input.store());
    if (data.alarmLogger && !options.reportLimits.isEmpty()) {
        *code = fail(ExitUsage, QStringLiteral("%1: a logger with alarm limits is judged by its own limits and times; "
                                               "leave out --upperN/--lowerN")
                                    .arg(cliLimitOption(options.reportLimits.front().first)));
        return std::nullopt;
    }
    reports::ReportSettings s = reports::reportSettingsOver(ini->settings, data);
    for (const auto& [slot, value] : options.reportLimits) {
        if (!reports::parseLimitNumber(value)) {
            *code = fail(ExitUsage, QStringLiteral("limit %1 is not a number: %2").arg(cliLimitOption(slot), value));
            return std::nullopt;
        }
        s.limits[static_cast<std::size_t>(slot)] = value;
        s.checks[static_cast<std::size_t>(slot)] = true;
    }
    // Each option replaces its end of the window; the other end stays report.ini's when its window
    // is ticked, else it is the data's.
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
    if (const std::optional<QString> unreadable = unreadableIniValue(s)) {
        *code = fail(ExitUsage, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), *unreadable));
        return std::nullopt;
    }
    return s;
}

// The report's texts in the chosen language: English comes from eng.xml, as in the window.
bool chooseLanguage(const CliOptions& options, Dictionary& dict, std::array<QString, 5>& ptCaptions)
{
    if (options.reportLanguage != QLatin1String("en"))
        return true;
    TranslationFile english;
    if (!english.load(TranslationFile::findEnglishFile()))
        return false;
    english.applyTexts(dict);
    const char* const labels[] = {"lbMeas", "lbUnits", "lbFrom", "lbTo", "lbSymbol"};
    for (std::size_t i = 0; i < ptCaptions.size(); ++i) {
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
    if (!reports::writeReportPdf(document, out, [](int, int) { return !Interrupt::requested(); }) || !out.flush()) {
        if (Interrupt::requested())
            return fail(ExitCancelled, QStringLiteral("cancelled"));
        return fail(ExitFailure, QStringLiteral("cannot write to standard output: %1").arg(out.errorString()));
    }
    return ExitOk;
}

} // namespace

int writeReport(const CliOptions& options)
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
    QString pressureSymbol;
    std::optional<reports::ReportSettings> settings = settingsFor(options, input, &pressureSymbol, &code);
    if (!settings)
        return code;

    Dictionary dict;
    std::array<QString, 5> ptCaptions = reports::ReportInput{dorvat, input.store(), dict, {}, {}}.ptCaptions;
    if (!chooseLanguage(options, dict, ptCaptions))
        return fail(ExitFailure, QStringLiteral("--lang en: eng.xml (the English translation) not found or unreadable"));
    const reports::PtOutput pt = reports::ptOutputOf(reports::ptImage(dorvat));
    reports::ReportInput in{dorvat, input.store(), dict, *settings, reports::limitRowLabels(dorvat.typeCode, dict, pt),
                            pressureSymbol, ptCaptions};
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
    if (const int code = isStandardStream(options.output) ? writePdfOut(document) : writePdf(options.output);
        code != ExitOk)
        return code;
    Interrupt::outputKept();
    const int pages = document.pageCount();
    printWritten(options.output, QStringLiteral("%1: %2 %3, %4 %5 outside the limits")
                                     .arg(writtenName(options.output))
                                     .arg(pages)
                                     .arg(pages == 1 ? QStringLiteral("page") : QStringLiteral("pages"))
                                     .arg(listed)
                                     .arg(listed == 1 ? QStringLiteral("record") : QStringLiteral("records")));
    return ExitOk;
}
