#include "tests/support/PostgresServer.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVersionNumber>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kUser = "postgres";

// Debian keeps the server's programs out of PATH, one folder per major version.
QString serverBinDir()
{
    if (const QString initdb = QStandardPaths::findExecutable(QStringLiteral("initdb")); !initdb.isEmpty())
        return QFileInfo(initdb).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
        return QVersionNumber::fromString(a) < QVersionNumber::fromString(b);
    });
    for (auto it = found.crbegin(); it != found.crend(); ++it) {
        const QString bin = versions.filePath(*it + QStringLiteral("/bin"));
        if (QFileInfo::exists(bin + QStringLiteral("/initdb")))
            return bin;
    }
    return {};
}

// A port no one uses now; the server listens on no TCP address, the number only names its socket.
int freePort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    if (probe < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), length) == 0
        && ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    return port;
}

} // namespace

PostgresServer::PostgresServer() = default;

PostgresServer::~PostgresServer()
{
    if (running_)
        run(tool(QStringLiteral("pg_ctl")), {QStringLiteral("-D"), dataDir_, QStringLiteral("-m"),
                                             QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
    for (const QString& name : QSqlDatabase::connectionNames())
        if (name.startsWith(QLatin1String("pg-admin")))
            QSqlDatabase::removeDatabase(name);
}

QString PostgresServer::tool(const QString& name) const
{
    return binDir_ + QLatin1Char('/') + name;
}

bool PostgresServer::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The server's user may not enter the test's own folder.
    process.setWorkingDirectory(dir_.path());
    if (asPostgresUser_)
        process.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QLatin1String(kUser),
                                                             QStringLiteral("--"), program} + arguments);
    else
        process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error_ = QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}

bool PostgresServer::start()
{
    binDir_ = serverBinDir();
    if (binDir_.isEmpty()) {
        error_ = QStringLiteral("no PostgreSQL server programs found (install postgresql)");
        return false;
    }
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return false;
    }
    dataDir_ = dir_.filePath(QStringLiteral("data"));
    socketDir_ = dir_.filePath(QStringLiteral("socket"));
    QDir().mkpath(socketDir_);
    asPostgresUser_ = ::geteuid() == 0;
    if (asPostgresUser_) {
        const passwd* user = ::getpwnam(kUser);
        if (!user) {
            error_ = QStringLiteral("running as root and there is no postgres user");
            return false;
        }
        for (const QString& path : {dir_.path(), socketDir_})
            if (::chown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid) != 0) {
                error_ = QStringLiteral("cannot give %1 to the postgres user").arg(path);
                return false;
            }
    }
    port_ = freePort();
    if (!run(tool(QStringLiteral("initdb")),
             {QStringLiteral("-D"), dataDir_, QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-U"),
              QLatin1String(kUser), QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"),
              QStringLiteral("--no-sync")}))
        return false;
    const QString options = QStringLiteral("-k %1 -p %2 -c listen_addresses= -c fsync=off").arg(socketDir_).arg(port_);
    if (!run(tool(QStringLiteral("pg_ctl")),
             {QStringLiteral("-D"), dataDir_, QStringLiteral("-o"), options, QStringLiteral("-l"),
              dir_.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("start")}))
        return false;
    running_ = true;
    return true;
}

QString PostgresServer::newDatabaseAddress()
{
    const QString name = QStringLiteral("archive_%1").arg(++databases_);
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("pg-admin-%1").arg(name));
        admin.setHostName(socketDir_);
        admin.setPort(port_);
        admin.setUserName(QLatin1String(kUser));
        admin.setDatabaseName(QStringLiteral("postgres"));
        if (!admin.open()) {
            error_ = admin.lastError().text();
            return {};
        }
        QSqlQuery create(admin);
        if (!create.exec(QStringLiteral("CREATE DATABASE %1").arg(name))) {
            error_ = create.lastError().text();
            return {};
        }
        admin.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pg-admin-%1").arg(name));
    return QStringLiteral("postgresql:///%1?host=%2&port=%3&user=%4").arg(name, socketDir_).arg(port_).arg(QLatin1String(kUser));
}
