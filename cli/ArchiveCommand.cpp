// dorvat-cli archive: list, get, import and path of the download archive.
#include "cli/ArchiveImport.h"
#include "cli/CliArchive.h"
#include "cli/Commands.h"
#include "core/archive/ArchiveSettings.h"
#include "core/files/DataFileWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString archiveHelp()
{
    return QStringLiteral(
        "Usage: dorvat-cli archive list [--serial N] [--name TEXT] [--from WHEN] [--to WHEN] [--json]\n"
        "       dorvat-cli archive get ID -o FILE.dvt\n"
        "       dorvat-cli archive import FILE.dvt... (- reads standard input)\n"
        "       dorvat-cli archive path\n"
        "\n"
        "The archive keeps every download. It is archive.sqlite in the per-user data folder,\n"
        "or what DORVAT_ARCHIVE or the window's Options name: a file, or a shared PostgreSQL\n"
        "database as postgresql://[user@][host][:port][/database][?host=SOCKETDIR&...]. The\n"
        "password is never part of the address: libpq reads it from ~/.pgpass or PGPASSFILE.\n"
        "\n"
        "  list      the entries by logger, newest first: --serial, --name (part of it) and the\n"
        "            download time (--from/--to: a date, taken as the whole day, or a date and\n"
        "            time, ISO 8601) choose; --json prints a JSON array\n"
        "  get       writes an entry's data file as it was archived\n"
        "  import    archives existing data files; the same sessions are kept once\n"
        "  path      prints where the archive is\n");
}

// A date is the whole day; a date and time is that moment (local time unless it names an offset).
std::optional<QDateTime> parseWhen(const QString& text, bool endOfDay)
{
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (date.isValid())
        return endOfDay ? date.endOfDay() : date.startOfDay();
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (moment.isValid())
        return moment;
    return std::nullopt;
}

struct ListRequest
{
    ArchiveFilter filter;
    bool json = false;
};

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
        if (i + 1 >= arguments.size()) {
            *error = QStringLiteral("%1 needs a value").arg(a);
            return std::nullopt;
        }
        const QString value = arguments[++i];
        if (a == QLatin1String("--serial")) {
            bool ok = false;
            const uint serial = value.toUInt(&ok);
            if (!ok) {
                *error = QStringLiteral("--serial takes a serial number, not %1").arg(value);
                return std::nullopt;
            }
            request.filter.serialNumber = serial;
        } else if (a == QLatin1String("--name")) {
            request.filter.name = value;
        } else {
            const bool to = a == QLatin1String("--to");
            const std::optional<QDateTime> when = parseWhen(value, to);
            if (!when) {
                *error = QStringLiteral("%1 takes a date or date and time (ISO 8601), not %2").arg(a, value);
                return std::nullopt;
            }
            (to ? request.filter.to : request.filter.from) = *when;
        }
    }
    return request;
}

// Local time with its offset from UTC, e.g. 2026-03-02T12:30:00+03:00.
QString isoWithOffset(const QDateTime& moment)
{
    const QDateTime local = moment.toLocalTime();
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

QJsonObject jsonOf(const ArchiveEntry& e)
{
    return QJsonObject{
        {QStringLiteral("id"), e.id},
        {QStringLiteral("serial"), qint64(e.serialNumber)},
        {QStringLiteral("model"), e.model},
        {QStringLiteral("variant"), e.variant},
        {QStringLiteral("name"), e.loggerName},
        {QStringLiteral("downloaded"), isoWithOffset(e.downloadedAt)},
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
    ArchiveProblem problem;
    std::optional<QSqlQuery> query = archive.listQuery(request.filter, &problem, true);
    if (!query)
        return fail(ExitFailure, problem.detail);
    QJsonArray array;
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
        const QString model = e.variant.isEmpty() ? e.model : e.model + QLatin1Char('-') + e.variant;
        printOut(QStringLiteral("%1  %2  %3  %4  %5  %6  %7")
                     .arg(e.id, 6)
                     .arg(qint64(e.serialNumber), 10)
                     .arg(model, -8)
                     .arg(isoWithOffset(e.downloadedAt), -25)
                     .arg(e.sessionCount, 8)
                     .arg(e.recordCount, 8)
                     .arg(e.loggerName));
    }
    if (request.json)
        printOut(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)).trimmed());
    return ExitOk;
}

int getEntry(ArchiveStore& archive, const QStringList& arguments)
{
    QString id;
    QString output;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if ((arguments[i] == QLatin1String("-o") || arguments[i] == QLatin1String("--output")) && i + 1 < arguments.size())
            output = arguments[++i];
        else if (id.isEmpty() && !arguments[i].startsWith(QLatin1Char('-')))
            id = arguments[i];
        else
            return fail(ExitUsage, QStringLiteral("archive get: unexpected argument %1").arg(arguments[i]));
    }
    bool ok = false;
    const qint64 number = id.toLongLong(&ok);
    if (!ok || output.isEmpty())
        return fail(ExitUsage, QStringLiteral("archive get needs an entry number and -o FILE.dvt"));
    ArchiveProblem problem;
    const std::optional<QByteArray> bytes = archive.dataFile(number, &problem);
    if (!bytes)
        return fail(ExitFailure, problem.detail);
    DataFileProblem fileProblem;
    if (!writeDataFileBytes(output, *bytes, &fileProblem))
        return fail(ExitFailure, fileProblem.detail);
    printErr(QStringLiteral("saved entry %1 to %2").arg(number).arg(output));
    return ExitOk;
}

} // namespace

int runArchive(const CliOptions& options)
{
    const QStringList& arguments = options.commandArguments;
    const QString action = arguments.value(0);
    if (action.isEmpty() || action == QLatin1String("--help") || action == QLatin1String("-h")
        || arguments.contains(QLatin1String("--help"))) {
        printOut(archiveHelp());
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
        const std::optional<ArchiveLocation> location =
            ArchiveLocation::parse(ArchiveSettings::load().chosenLocation(), &problem);
        if (!location)
            return fail(ExitFailure, problem.detail);
        printOut(location->text());
        return ExitOk;
    } else if (action != QLatin1String("get") && action != QLatin1String("import")) {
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
    return importDataFiles(*archive, rest);
}
