/*
 * Implements archive history and archive excursions. Both parse their arguments with one parser,
 * which is given the option names each action accepts, and then query ArchiveHistory over the
 * store. history downloads one logger's readings as a data-file image and passes it to the export
 * path through DataFileInput, so the output file is written as export writes one. excursions asks
 * for the runs of readings beyond a bound and prints them as a JSON array or as a fixed-width
 * table. Moments on input become the logger's wall-clock seconds, and clockText prints those same
 * seconds back.
 */
#include "cli/ArchiveReadings.h"

#include "cli/CliDictionary.h"
#include "cli/Commands.h"
#include "cli/DataFileInput.h"
#include "cli/IsoMoment.h"
#include "cli/JsonNumber.h"
#include "cli/OutputTarget.h"
#include "cli/StandardStreams.h"
#include "core/archive/ArchiveHistory.h"
#include "core/files/CsvWriter.h"
#include "core/text/Dictionary.h"
#include "core/text/ClockSeconds.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>

namespace {

// The options both actions read; each says which it takes.
struct ReadingOptions
{
    // Every --serial given, in order; history insists on exactly one, and excursions passes all of
    // them to the query.
    QList<std::uint32_t> serials;
    ClockRange range;
    QString output;
    bool json = false;
    // Set by the first --above or --below; unset means neither was given, which excursions
    // refuses.
    std::optional<ExcursionQuery::Side> side;
    double bound = 0;
    // Zero-based: the user's --channel 1 is stored as 0.
    int channel = 0;
    // In seconds, as parseDuration returns them; 0 when --min-duration is absent.
    std::int64_t minDuration = 0;
};

// "90" or "90s", "15m", "2h", "1d": seconds.
std::optional<std::int64_t> parseDuration(const QString& text)
{
    // One to nine digits and an optional unit, so "1.5h", "15 m" or "-5" do not match; nine digits
    // times 86400 still fits in 64 bits.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,9})([smhd]?)$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // An empty unit counts as seconds: "90" gives 90, and "15m" gives 15 × 60 = 900.
    const std::int64_t unit = match.captured(2) == QLatin1String("m")   ? 60
                            : match.captured(2) == QLatin1String("h")   ? 3600
                            : match.captured(2) == QLatin1String("d")   ? 86400
                                                                        : 1;
    return match.captured(1).toLongLong() * unit;
}

std::optional<ReadingOptions> parseOptions(const QString& action, const QStringList& arguments,
                                           const QStringList& taken, QString* error)
{
    const Dictionary& dict = cliDictionary();
    ReadingOptions o;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Both spellings of the output option are checked and handled as "-o", so a taken list
        // names only "-o".
        const QString name = a == QLatin1String("--output") ? QStringLiteral("-o") : a;
        // The per-action list decides what is accepted: --json given to history is refused here as
        // an unknown argument.
        if (!taken.contains(name)) {
            *error = dict.archive_unknown_argument.arg(action, a);
            return std::nullopt;
        }
        if (name == QLatin1String("--json")) {
            o.json = true;
            continue;
        }
        // Every option but --json takes the next argument as its value, whatever that argument
        // looks like.
        if (i + 1 >= arguments.size()) {
            *error = dict.archive_needs_value.arg(a);
            return std::nullopt;
        }
        const QString value = arguments[++i];
        bool ok = true;
        if (name == QLatin1String("--serial")) {
            const uint serial = value.toUInt(&ok);
            if (ok)
                o.serials << serial;
            else
                *error = dict.archive_serial_number.arg(value);
        } else if (name == QLatin1String("--from") || name == QLatin1String("--to")) {
            const bool to = name == QLatin1String("--to");
            // The second argument tells the parser whether the moment is an upper bound.
            const std::optional<QDateTime> when = isomoment::parse(value, to);
            ok = when.has_value();
            if (ok)
                (to ? o.range.to : o.range.from) = clockseconds::fromDateTime(when->toLocalTime());
            else
                *error = dict.archive_date_time.arg(a, value);
        } else if (name == QLatin1String("-o")) {
            o.output = value;
        } else if (name == QLatin1String("--above") || name == QLatin1String("--below")) {
            o.bound = value.toDouble(&ok);
            // Infinite and NaN bounds are refused, and so is a second bound: "--above 5 --below 2"
            // fails on --below because a side is already set.
            ok = ok && std::isfinite(o.bound) && !o.side;
            if (ok)
                o.side = name == QLatin1String("--above") ? ExcursionQuery::Side::Above : ExcursionQuery::Side::Below;
            else
                *error = dict.archive_one_bound.arg(value);
        } else if (name == QLatin1String("--channel")) {
            // Example: "--channel 3" stores 2; "--channel 0" gives -1 and fails the range check.
            o.channel = value.toInt(&ok) - 1;
            ok = ok && o.channel >= 0 && o.channel < HistorySegment::kMaxChannels;
            if (!ok)
                *error = dict.archive_channel_number.arg(value);
        } else if (name == QLatin1String("--min-duration")) {
            const std::optional<std::int64_t> seconds = parseDuration(value);
            ok = seconds.has_value();
            if (ok)
                o.minDuration = *seconds;
            else
                *error = dict.archive_min_duration.arg(value);
        }
        // Each branch above has set the error text whenever it left ok false.
        if (!ok)
            return std::nullopt;
    }
    return o;
}

// Wall-clock time of the logger, as the data's own times are printed.
QString clockText(std::int64_t seconds)
{
    // The seconds are formatted in UTC so that no time-zone shift is added to them; 0 prints as
    // 1970-01-01T00:00:00.
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QString durationText(std::int64_t seconds)
{
    // Hours do not wrap at a day: 3725 gives "1:02:05", and 90000 gives "25:00:00".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

int archiveHistory(ArchiveStore& archive, const QStringList& arguments)
{
    QString error;
    const std::optional<ReadingOptions> o =
        parseOptions(QStringLiteral("history"), arguments,
                     {QStringLiteral("--serial"), QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("-o")},
                     &error);
    if (!o)
        return fail(ExitUsage, error);
    // One usage text covers both missing pieces: no --serial or several of them, or no -o.
    if (o->serials.size() != 1 || o->output.isEmpty())
        return fail(ExitUsage, cliDictionary().archive_history_usage);
    // The name is checked before the archive is read, as export checks it before the file.
    if (const int code = checkOutputTarget(o->output, {QStringLiteral("csv"), QStringLiteral("xlsx")}, true,
                                           cliDictionary().archive_history_name);
        code != ExitOk)
        return code;
    // Only the output field is set; the other fields that exportHeldData receives keep their
    // defaults.
    CliOptions output;
    output.output = o->output;
    ArchiveProblem problem;
    const std::optional<HistoryDownload> history = ArchiveHistory(archive).download(o->serials.front(), o->range, &problem);
    if (!history) {
        // NotFound means the logger has no archived readings in the range and gets its own exit
        // code; any other problem is a general failure.
        if (problem.kind == ArchiveError::NotFound)
            return fail(ExitNoData, cliDictionary().archive_no_readings.arg(o->serials.front()));
        return fail(ExitFailure, problem.detail);
    }
    // Left-out sessions only earn a warning, and the rest of the history is still written.
    if (history->sessionsLeftOut > 0)
        printErr(cliDictionary().archive_sessions_left_out.arg(history->sessionsLeftOut));
    DataFileInput input;
    // The image goes through the data-file reader, and any code other than ExitOk ends the command
    // here.
    if (const int code = input.open(history->image, QStringLiteral("the archived history")); code != ExitOk)
        return code;
    return exportHeldData(output, input);
}

int archiveExcursions(ArchiveStore& archive, const QStringList& arguments)
{
    QString error;
    const std::optional<ReadingOptions> o = parseOptions(
        QStringLiteral("excursions"), arguments,
        {QStringLiteral("--above"), QStringLiteral("--below"), QStringLiteral("--channel"), QStringLiteral("--serial"),
         QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("--min-duration"), QStringLiteral("--json")},
        &error);
    if (!o)
        return fail(ExitUsage, error);
    // A query without a side has nothing to compare the bound with, so --above or --below is
    // required.
    if (!o->side)
        return fail(ExitUsage, cliDictionary().archive_excursions_usage);
    ExcursionQuery query;
    query.side = *o->side;
    query.bound = o->bound;
    query.channel = o->channel;
    query.serialNumbers = o->serials;
    query.range = o->range;
    query.minDuration = o->minDuration;
    ArchiveProblem problem;
    const std::optional<QList<Excursion>> runs = ArchiveHistory(archive).excursions(query, &problem);
    if (!runs)
        return fail(ExitFailure, problem.detail);
    if (o->json) {
        QJsonArray array;
        // The channel is shown 1-based, as it was typed; the serial goes out as qint64, which
        // holds any 32-bit serial.
        for (const Excursion& e : *runs)
            array.append(QJsonObject{
                {QStringLiteral("serial"), qint64(e.serialNumber)},
                {QStringLiteral("name"), e.loggerName},
                {QStringLiteral("channel"), e.channel + 1},
                {QStringLiteral("start"), clockText(e.start)},
                {QStringLiteral("end"), clockText(e.end)},
                {QStringLiteral("duration"), qint64(e.duration())},
                {QStringLiteral("readings"), qint64(e.readings)},
                {QStringLiteral("extreme"), jsonNumber(e.extreme)},
                {QStringLiteral("entry"), e.entryId},
            });
        // toJson ends with a newline; trimming it leaves printOut to add the only one. An empty
        // result prints [].
        printOut(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)).trimmed());
        return ExitOk;
    }
    // A positive width right-aligns and a negative one left-aligns; NAME comes last and is
    // unpadded because names vary in length. With no excursions only this header line is printed.
    printOut(QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8")
                 .arg(QStringLiteral("SERIAL"), 10)
                 .arg(QStringLiteral("CH"), 2)
                 .arg(QStringLiteral("START"), -19)
                 .arg(QStringLiteral("END"), -19)
                 .arg(QStringLiteral("DURATION"), 10)
                 .arg(QStringLiteral("EXTREME"), 10)
                 .arg(QStringLiteral("ENTRY"), 6)
                 .arg(QStringLiteral("NAME")));
    for (const Excursion& e : *runs)
        printOut(QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8")
                     .arg(qint64(e.serialNumber), 10)
                     .arg(e.channel + 1, 2)
                     .arg(clockText(e.start), -19)
                     .arg(clockText(e.end), -19)
                     .arg(durationText(e.duration()), 10)
                     .arg(CsvWriter::plainNumber(e.extreme), 10)
                     .arg(e.entryId, 6)
                     .arg(e.loggerName));
    return ExitOk;
}
