#include "core/archive/ArchiveLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace {

constexpr const char* kEnvironment = "DORVAT_ARCHIVE";
constexpr const char* kFileName = "archive.sqlite";

// Resets *problem before filling it, so no field of an earlier problem survives. With a null
// problem it only returns false, so callers can return its result directly.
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

// "scheme://..." of a database kind the program does not speak (mysql://, sqlite://): refused
// rather than taken as a file name. A Windows drive ("C:/...") has no "//" after its colon.
QString otherAddressKind(const QString& text)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*)://"));
    const QRegularExpressionMatch m = scheme.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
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
    // An empty key or value also fails, so an option such as "?sslmode=" is refused.
    for (const QChar c : value)
        if (c.isSpace() || c == QLatin1Char(';') || c == QLatin1Char('\'') || c == QLatin1Char('\\')
            || c == QLatin1Char('='))
            return false;
    return !value.isEmpty();
}

bool parsePostgres(const QString& text, ArchiveLocation& location, ArchiveProblem* problem)
{
    // StrictMode makes QUrl report malformed text as invalid instead of correcting it, so such
    // text is refused as NotAnAddress.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return refuse(problem, ArchiveRefusal::NotAnAddress, text, QStringLiteral("not a valid address"));
    // The address shown in the refusal has its password removed, so the message never repeats it.
    if (!url.password().isEmpty())
        return refuse(problem, ArchiveRefusal::Password, url.toString(QUrl::RemovePassword),
                      QStringLiteral("the password must not be part of the address; put it into ~/.pgpass or "
                                     "the file PGPASSFILE names"));
    location.kind = ArchiveLocation::Kind::PostgreSQL;
    location.host = url.host();
    // -1 when the address names no port, which leaves the port to libpq.
    location.port = url.port(-1);
    location.user = url.userName();
    // The path "/archive" gives "archive"; an address without a path gives an empty name, left to
    // libpq.
    location.database = url.path().mid(1);
    QStringList options;
    // Query items override the parts taken from the URL, in order, so "?host=a&host=b" ends with
    // b. A password item is refused with the query stripped from the shown address, because the
    // query is what carries it.
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("password"))
            return refuse(problem, ArchiveRefusal::Password, url.toString(QUrl::RemoveQuery | QUrl::RemovePassword),
                          QStringLiteral("the password must not be part of the address; put it into ~/.pgpass "
                                         "or the file PGPASSFILE names"));
        if (key == QLatin1String("host")) {
            location.host = value;
        } else if (key == QLatin1String("port")) {
            bool ok = false;
            // "5432x", "0" or "70000" fail here and stop the parse.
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
            // Only an option whose key and value are both plain is passed on, as key=value.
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
    // Surrounding spaces from a settings field or the environment are ignored before any test.
    const QString trimmed = text.trimmed();
    if (isPostgresAddress(trimmed)) {
        if (!parsePostgres(trimmed, location, problem))
            return std::nullopt;
        // Set only after a successful parse, and every parse with a password fails, so text()
        // never shows a password.
        location.address_ = trimmed;
        return location;
    }
    if (const QString kind = otherAddressKind(trimmed); !kind.isEmpty()) {
        refuse(problem, ArchiveRefusal::UnknownKind, trimmed, QStringLiteral("%1 is no kind of archive this program knows (a file, or "
                                                "postgresql://)").arg(kind));
        return std::nullopt;
    }
    // A relative path is resolved against the current folder now, so a later change of folder does
    // not move the file. cleanPath drops "." and ".." parts.
    location.path = trimmed.isEmpty() ? defaultPath() : QDir::cleanPath(QDir::current().absoluteFilePath(trimmed));
    // Only the default path can be empty, when Qt knows no per-user data folder.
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

bool ArchiveLocation::makeFolder(QString* reason) const
{
    if (kind != Kind::SQLite)
        return true;
    // The folder holding the database file.
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo(folder).isDir())
        return true;
    // Only the program's own folder is made: a missing folder anywhere else is a mistyped address,
    // and a file there would be lost from sight.
    const QString own = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // Comparing with own + '/' keeps a sibling such as ".../dorvat2" from counting as inside
    // ".../dorvat".
    const bool inOwn = !own.isEmpty() && (folder == own || folder.startsWith(own + QLatin1Char('/')));
    if (!inOwn) {
        *reason = QStringLiteral("the folder %1 does not exist").arg(folder);
        return false;
    }
    // mkpath also creates every missing parent folder.
    if (!QDir().mkpath(folder)) {
        *reason = QStringLiteral("the folder %1 cannot be created").arg(folder);
        return false;
    }
    return true;
}

QString ArchiveLocation::chosen(const QString& configured)
{
    const QString environment = qEnvironmentVariable(kEnvironment);
    // An environment variable set to an empty value counts as unset.
    return environment.isEmpty() ? configured : environment;
}
