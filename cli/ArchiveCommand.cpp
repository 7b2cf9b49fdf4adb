// dorvat-cli archive: list, get, import, delete and path of the download archive, and the
// readings across downloads (history, excursions).
#include "cli/ArchiveImport.h"
#include "cli/ArchiveReadings.h"
#include "cli/ArchiveLog.h"
#include "cli/ArchiveVerify.h"
#include "cli/CliArchive.h"
#include "cli/CliDictionary.h"
#include "cli/Commands.h"
#include "cli/IsoMoment.h"
#include "cli/OutputTarget.h"
#include "cli/StandardStreams.h"
#include "cli/TerminalQuestion.h"
#include "core/archive/ArchiveSettings.h"
#include "core/files/DataFileWriter.h"
#include "core/text/Dictionary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

// runArchive prints this on standard output when no action is given or when --help or -h appears.
QString archiveHelpText()
{
    return QStringLiteral(
        "Usage: dorvat-cli archive list [--serial N] [--name TEXT] [--from WHEN] [--to WHEN] [--json]\n"
        "       dorvat-cli archive get ID -o FILE.dvt|-\n"
        "       dorvat-cli archive import FILE.dvt... (- reads standard input)\n"
        "       dorvat-cli archive delete ID [--yes]\n"
        "       dorvat-cli archive path\n"
        "       dorvat-cli archive history --serial N [--from WHEN] [--to WHEN] -o FILE.csv|FILE.xlsx|-\n"
        "       dorvat-cli archive excursions (--above X | --below X) [--channel C] [--serial N]...\n"
        "                  [--from WHEN] [--to WHEN] [--min-duration D] [--json]\n"
        "       dorvat-cli archive log [--serial N] [--from WHEN] [--to WHEN] [--json]\n"
        "       dorvat-cli archive verify\n"
        "\n"
        "The archive keeps every download with the PC's name and the user's account name. It is\n"
        "archive.sqlite in the per-user data folder (~/.local/share/dorvat), or what DORVAT_ARCHIVE\n"
        "or the window's Options name: an SQLite file in a folder that exists, or a shared\n"
        "PostgreSQL database as postgresql://[user@][host][:port][/database][?host=SOCKETDIR&...].\n"
        "Other address kinds (mysql://...) are refused. The password is never part of the\n"
        "address: libpq reads it from ~/.pgpass or PGPASSFILE.\n"
        "\n"
        "  list      the entries by logger, newest first: --serial, --name (part of it) and the\n"
        "            download time choose; --json prints a JSON array. WHEN is ISO 8601: a date\n"
        "            (2026-12-15, the whole day) or a date and time (2026-12-15T08:30[:00]),\n"
        "            local time unless it ends in Z or an offset (+03:00)\n"
        "  get       writes an entry's data file as it was archived (-o - to standard output)\n"
        "  import    archives existing data files; the same sessions are kept once\n"
        "  delete    removes an entry (asks on a terminal; a script gives --yes)\n"
        "  path      prints where the archive is\n"
        "  history   writes a logger's readings across its downloads, each instant once, as export\n"
        "            writes a data file (CSV, or a workbook for .xlsx): a session per block, each\n"
        "            recording's records clipped to --from/--to, taken from the download that holds\n"
        "            most of it; at most 21 sessions of one recording period (the newest)\n"
        "  excursions lists every run of consecutive readings above (or below) X on channel C\n"
        "            (1, 2 or 3; default 1) across the loggers: start and end are the times of the\n"
        "            run's first and last reading (the logger's clock), the duration counts one\n"
        "            recording period per reading; a run ends at a session's end. --min-duration\n"
        "            leaves out shorter runs (seconds, or 15m, 2h, 1d)\n"
        "  log       the writes to loggers (configure, erase, set-clock, start/stop, adjustments,\n"
        "            ...) from the window and the command line, each before and after it, with\n"
        "            the user, PC, program, what changed and how it ended, oldest first\n"
        "  verify    checks that no row of that log was changed or removed and that every\n"
        "            archived data file still has its SHA-256; exit code 1 names what is wrong\n");
}

namespace {

struct ListRequest
{
    // The filter is filled by parseList, from --serial, --name, --from and --to.
    ArchiveFilter filter;
    // When true, listEntries gathers every entry into one JSON array instead of printing table
    // rows.
    bool json = false;
};

// Every option except --json takes the following argument as its value. On failure it returns
// nullopt with `error` set, and runArchive turns that into a usage exit. A repeated --name keeps
// the last value given.
std::optional<ListRequest> parseList(const QStringList& arguments, QString* error)
{
    ListRequest request;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--json")) {
            request.json = true;
            continue;
        }
        if (a != QLatin1String("--serial") && a != QLatin1String("--name") && a != QLatin1String("--from")
            && a != QLatin1String("--to")) {
            *error = QStringLiteral("archive list: unknown argument %1").arg(a);
            return std::nullopt;
        }
        // This check comes before ++i, so an option in last place is reported as missing its value
        // instead of reading past the list.
        if (i + 1 >= arguments.size()) {
            *error = QStringLiteral("%1 needs a value").arg(a);
            return std::nullopt;
        }
        const QString value = arguments[++i];
        // --name is kept as typed. The serial number and the times are parsed by
        // readListingFilterValue, which can refuse a value and fill `error`.
        if (a == QLatin1String("--name"))
            request.filter.name = value;
        else if (!readListingFilterValue(a, value, request.filter.serialNumber, request.filter.from, request.filter.to,
                                         error))
            return std::nullopt;
    }
    return request;
}

// The serial number is widened to qint64 for the JSON number. "extends" becomes JSON null when
// extendsId is 0.
QJsonObject jsonOf(const ArchiveEntry& e)
{
    return QJsonObject{
        {QStringLiteral("id"), e.id},
        {QStringLiteral("serial"), qint64(e.serialNumber)},
        {QStringLiteral("model"), e.model},
        {QStringLiteral("variant"), e.variant},
        {QStringLiteral("name"), e.loggerName},
        {QStringLiteral("downloaded"), isomoment::withOffset(e.downloadedAt)},
        {QStringLiteral("host"), e.hostName},
        {QStringLiteral("user"), e.userName},
        {QStringLiteral("sessions"), e.sessionCount},
        {QStringLiteral("records"), e.recordCount},
        {QStringLiteral("size"), e.fileSize},
        {QStringLiteral("extends"), e.extendsId ? QJsonValue(e.extendsId) : QJsonValue()},
    };
}

int listEntries(ArchiveStore& archive, const ListRequest& request)
{
    // If the query cannot be made, the command exits with ExitFailure and the problem's detail,
    // and prints nothing, not even the header.
    ArchiveProblem problem;
    std::optional<QSqlQuery> query = archive.listQuery(request.filter, &problem, true);
    if (!query)
        return fail(ExitFailure, problem.detail);
    QJsonArray array;
    // In QString::arg, a positive width right-aligns and a negative one left-aligns. ID, SERIAL
    // and the counts line up on the right, MODEL and DOWNLOADED on the left, and NAME is left
    // unpadded as the last column.
    if (!request.json)
        printOut(QStringLiteral("%1  %2  %3  %4  %5  %6  %7")
                     .arg(QStringLiteral("ID"), 6)
                     .arg(QStringLiteral("SERIAL"), 10)
                     .arg(QStringLiteral("MODEL"), -8)
                     .arg(QStringLiteral("DOWNLOADED"), -25)
                     .arg(QStringLiteral("SESSIONS"), 8)
                     .arg(QStringLiteral("RECORDS"), 8)
                     .arg(QStringLiteral("NAME")));
    while (query->next()) {
        const ArchiveEntry e = ArchiveStore::entryAt(*query);
        if (request.json) {
            array.append(jsonOf(e));
            continue;
        }
        // A variant is joined to the model with a hyphen: model M with variant V shows as "M-V",
        // and with no variant as plain "M".
        const QString model = e.variant.isEmpty() ? e.model : e.model + QLatin1Char('-') + e.variant;
        printOut(QStringLiteral("%1  %2  %3  %4  %5  %6  %7")
                     .arg(e.id, 6)
                     .arg(qint64(e.serialNumber), 10)
                     .arg(model, -8)
                     .arg(isomoment::withOffset(e.downloadedAt), -25)
                     .arg(e.sessionCount, 8)
                     .arg(e.recordCount, 8)
                     .arg(e.loggerName));
    }
    if (request.json)
        printOut(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)).trimmed());
    return ExitOk;
}

// "ID" and what follows it: the entry's number, and "-o FILE" when `output` is asked for.
bool parseEntryArguments(const QString& action, const QStringList& arguments, qint64* id, QString* output, bool* yes)
{
    QString number;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // -o is taken only when `output` was asked for and a value follows it. In "get 5 -o", the
        // trailing -o falls through and is refused as an unexpected argument.
        if (output && (a == QLatin1String("-o") || a == QLatin1String("--output")) && i + 1 < arguments.size())
            *output = arguments[++i];
        else if (yes && a == QLatin1String("--yes"))
            *yes = true;
        else if (number.isEmpty() && (!a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")))
            number = a;
        else
            return fail(ExitUsage, QStringLiteral("archive %1: unexpected argument %2").arg(action, a)), false;
    }
    bool ok = false;
    *id = number.toLongLong(&ok);
    // The number must parse and be at least 1: "abc", "0" and "-" all fail here. For get, a -o
    // value must also have been given.
    if (!ok || *id < 1 || (output && output->isEmpty())) {
        fail(ExitUsage, output ? QStringLiteral("archive get needs an entry number and -o FILE.dvt (or -o -)")
                               : QStringLiteral("archive %1 needs an entry number").arg(action));
        return false;
    }
    return true;
}

int getEntry(ArchiveStore& archive, const QStringList& arguments)
{
    qint64 number = 0;
    QString output;
    if (!parseEntryArguments(QStringLiteral("get"), arguments, &number, &output, nullptr))
        return ExitUsage;
    // The target is checked before the entry's bytes are fetched, so a name that is not .dvt fails
    // without reading the archive. The message points to export instead.
    if (const int code = checkOutputTarget(output, {QStringLiteral("dvt")}, true,
                                           QStringLiteral("the archive keeps .dvt data files; dorvat-cli export "
                                                          "makes a CSV file or a workbook of one"));
        code != ExitOk)
        return code;
    ArchiveProblem problem;
    const std::optional<QByteArray> bytes = archive.dataFile(number, &problem);
    if (!bytes)
        return fail(ExitFailure, problem.detail);
    QString error;
    // A standard-stream target gets the archived bytes unchanged. Any other name is written
    // through writeDataFileBytes.
    if (isStandardStream(output)) {
        if (!writeStandardOutput(*bytes, &error))
            return fail(ExitFailure, error);
    } else {
        DataFileProblem fileProblem;
        if (!writeDataFileBytes(output, *bytes, &fileProblem))
            return fail(ExitFailure, fileProblem.detail);
    }
    printWritten(output, QStringLiteral("saved entry %1 to %2").arg(number).arg(writtenName(output)));
    return ExitOk;
}

// Asked on a terminal; a script says --yes, as for erase.
int deleteEntry(ArchiveStore& archive, const QStringList& arguments)
{
    qint64 number = 0;
    bool yes = false;
    if (!parseEntryArguments(QStringLiteral("delete"), arguments, &number, nullptr, &yes))
        return ExitUsage;
    // Without --yes and without a terminal on standard input, there is no one to answer, so the
    // command stops with a usage error before reading the list.
    if (!yes && !TerminalQuestion::stdinIsTerminal())
        return fail(ExitUsage, QStringLiteral("archive delete asks first: run it on a terminal, or give --yes"));
    ArchiveProblem problem;
    // The whole list is read with an empty filter, and the id is searched for in it. This gives
    // the question the entry's model and download time, and turns an unknown id into a failure
    // before anything is asked.
    const std::optional<QList<ArchiveEntry>> entries = archive.list(ArchiveFilter{}, &problem);
    if (!entries)
        return fail(ExitFailure, problem.detail);
    const auto entry = std::find_if(entries->cbegin(), entries->cend(), [number](const ArchiveEntry& e) { return e.id == number; });
    if (entry == entries->cend())
        return fail(ExitFailure, QStringLiteral("no archive entry %1").arg(number));
    TerminalQuestion question(yes);
    const QString model = entry->variant.isEmpty() ? entry->model : entry->model + QLatin1Char('-') + entry->variant;
    // If the question is declined, the command ends with ExitFailure and the entry is kept.
    if (!question.confirm(cliDictionary().archive_delete_question.arg(number).arg(model, isomoment::withOffset(entry->downloadedAt))))
        return fail(ExitFailure, QStringLiteral("entry %1 not deleted").arg(number));
    if (!archive.remove(number, &problem))
        return fail(ExitFailure, problem.detail);
    printOut(QStringLiteral("deleted entry %1").arg(number));
    return ExitOk;
}

} // namespace

// Help, list parsing and path are handled before the archive is opened, and path never opens it at
// all. Unknown actions are refused first too, so a mistyped command never opens the store. Every
// remaining action opens the chosen archive once and is handed the arguments after the action
// word.
int runArchive(const CliOptions& options)
{
    const QStringList& arguments = options.commandArguments;
    const QString action = arguments.value(0);
    // --help anywhere among the arguments shows the help. An empty action shows it as well, but
    // exits with ExitUsage.
    if (action.isEmpty() || action == QLatin1String("--help") || action == QLatin1String("-h")
        || arguments.contains(QLatin1String("--help"))) {
        std::fputs(archiveHelpText().toUtf8().constData(), stdout);
        return action.isEmpty() ? ExitUsage : ExitOk;
    }
    const QStringList rest = arguments.mid(1);
    std::optional<ListRequest> list;
    if (action == QLatin1String("list")) {
        QString error;
        list = parseList(rest, &error);
        if (!list)
            return fail(ExitUsage, error);
    } else if (action == QLatin1String("path")) {
        if (!rest.isEmpty())
            return fail(ExitUsage, QStringLiteral("archive path takes no argument"));
        ArchiveProblem problem;
        // Path only parses the chosen location and prints its text. A location that does not parse
        // is reported with its problem.
        const std::optional<ArchiveLocation> location =
            ArchiveLocation::parse(ArchiveSettings::load().chosenLocation(), &problem);
        if (!location)
            return fail(ExitFailure, problem.detail);
        printOut(location->text());
        return ExitOk;
    } else if (!QStringList{QStringLiteral("get"), QStringLiteral("import"), QStringLiteral("delete"),
                            QStringLiteral("history"), QStringLiteral("excursions"), QStringLiteral("log"),
                            QStringLiteral("verify")}
                    .contains(action)) {
        return fail(ExitUsage, QStringLiteral("unknown archive command %1 (see dorvat-cli archive --help)").arg(action));
    }
    QString error;
    const std::unique_ptr<ArchiveStore> archive = openChosenArchive(&error);
    if (!archive)
        return fail(ExitFailure, error);
    if (list)
        return listEntries(*archive, *list);
    if (action == QLatin1String("get"))
        return getEntry(*archive, rest);
    if (action == QLatin1String("delete"))
        return deleteEntry(*archive, rest);
    if (action == QLatin1String("history"))
        return archiveHistory(*archive, rest);
    if (action == QLatin1String("excursions"))
        return archiveExcursions(*archive, rest);
    if (action == QLatin1String("log"))
        return listAuditLog(*archive, rest);
    if (action == QLatin1String("verify"))
        return verifyArchiveCommand(*archive, rest);
    // Import is the only action left at this point, because every other name was refused before
    // the archive was opened.
    return importDataFiles(*archive, rest);
}
