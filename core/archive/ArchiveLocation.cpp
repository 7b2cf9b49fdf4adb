#include "core/archive/ArchiveLocation.h"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace {

constexpr const char* kEnvironment = "DORVAT_ARCHIVE";
constexpr const char* kFileName = "archive.sqlite";

bool refuse(ArchiveProblem* problem, ArchiveRefusal refusal, const QString& where, const QString& reason)
{
    if (problem) {
        *problem = ArchiveProblem{};
        problem->kind = ArchiveError::BadLocation;
        problem->refusal = refusal;
        problem->where = where;
        problem->reason = reason;
        problem->detail = QStringLiteral("cannot use the archive address %1: %2").arg(where, reason);
    }
    return false;
}

bool isPostgresAddress(const QString& text)
{
    return text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
           || text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

// Qt's driver joins the options with spaces for libpq; a value that could start another keyword is
// refused rather than quoted.
bool plainValue(const QString& value)
{
    for (const QChar c : value)
        if (c.isSpace() || c == QLatin1Char(';') || c == QLatin1Char('\'') || c == QLatin1Char('\\')
            || c == QLatin1Char('='))
            return false;
    return !value.isEmpty();
}

bool parsePostgres(const QString& text, ArchiveLocation& location, ArchiveProblem* problem)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return refuse(problem, ArchiveRefusal::NotAnAddress, text, QStringLiteral("not a valid address"));
    if (!url.password().isEmpty())
        return refuse(problem, ArchiveRefusal::Password, url.toString(QUrl::RemovePassword),
                      QStringLiteral("the password must not be part of the address; put it into ~/.pgpass or "
                                     "the file PGPASSFILE names"));
    location.kind = ArchiveLocation::Kind::PostgreSQL;
    location.host = url.host();
    location.port = url.port(-1);
    location.user = url.userName();
    location.database = url.path().mid(1);
    QStringList options;
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("password"))
            return refuse(problem, ArchiveRefusal::Password, url.toString(QUrl::RemoveQuery | QUrl::RemovePassword),
                          QStringLiteral("the password must not be part of the address; put it into ~/.pgpass "
                                         "or the file PGPASSFILE names"));
        if (key == QLatin1String("host")) {
            location.host = value;
        } else if (key == QLatin1String("port")) {
            bool ok = false;
            location.port = value.toInt(&ok);
            if (!ok || location.port <= 0 || location.port > 65535)
                return refuse(problem, ArchiveRefusal::BadPort, text, QStringLiteral("the port %1 is not a port number").arg(value));
        } else if (key == QLatin1String("user")) {
            location.user = value;
        } else if (key == QLatin1String("dbname")) {
            location.database = value;
        } else {
            if (!plainValue(key) || !plainValue(value))
                return refuse(problem, ArchiveRefusal::BadOption, text, QStringLiteral("the option %1 cannot be passed on").arg(key));
            options << key + QLatin1Char('=') + value;
        }
    }
    location.connectOptions = options.join(QLatin1Char(';'));
    return true;
}

} // namespace

QString ArchiveLocation::text() const
{
    return kind == Kind::SQLite ? path : address_;
}

std::optional<ArchiveLocation> ArchiveLocation::parse(const QString& text, ArchiveProblem* problem)
{
    ArchiveLocation location;
    const QString trimmed = text.trimmed();
    if (isPostgresAddress(trimmed)) {
        if (!parsePostgres(trimmed, location, problem))
            return std::nullopt;
        location.address_ = trimmed;
        return location;
    }
    location.path = trimmed.isEmpty() ? defaultPath() : QDir::cleanPath(QDir::current().absoluteFilePath(trimmed));
    if (location.path.isEmpty()) {
        refuse(problem, ArchiveRefusal::NoDataFolder, trimmed, QStringLiteral("no per-user data folder is known"));
        return std::nullopt;
    }
    return location;
}

QString ArchiveLocation::defaultPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QLatin1String(kFileName));
}

QString ArchiveLocation::chosen(const QString& configured)
{
    const QString environment = qEnvironmentVariable(kEnvironment);
    return environment.isEmpty() ? configured : environment;
}
