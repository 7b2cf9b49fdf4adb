#pragma once
// A private PostgreSQL server for the archive tests: initdb into a temporary folder, listening on
// a Unix socket only (a free port number names it), stopped and removed at the end. initdb refuses
// root, so under root the server runs as the "postgres" user, which is given the folder.
#include <QString>
#include <QTemporaryDir>

class PostgresServer
{
public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // False (with error()) when the server could not be set up or started.
    bool start();
    const QString& error() const { return error_; }

    // A new empty database and the archive address of it.
    QString newDatabaseAddress();

private:
    bool run(const QString& program, const QStringList& arguments);
    QString tool(const QString& name) const;

    QTemporaryDir dir_;
    QString binDir_;
    QString socketDir_;
    QString dataDir_;
    int port_ = 0;
    bool running_ = false;
    bool asPostgresUser_ = false;
    int databases_ = 0;
    QString error_;
};
