#pragma once
// Where the download archive is: an SQLite file (the default, one per user) or a PostgreSQL
// database shared by several PCs, given as "postgresql://[user@][host][:port][/database][?key=value…]".
// A password is never part of the address: libpq reads it from ~/.pgpass or PGPASSFILE.
#include "core/archive/ArchiveError.h"

#include <QString>
#include <optional>

struct ArchiveLocation
{
    enum class Kind { SQLite, PostgreSQL };
    Kind kind = Kind::SQLite;
    // SQLite: the database file.
    QString path;
    // PostgreSQL: empty parts are left to libpq's defaults (PGHOST, PGUSER, the local socket...).
    QString host;
    int port = -1;
    QString database;
    QString user;
    // Further libpq keywords as Qt's driver takes them ("key=value;key=value").
    QString connectOptions;

    // For messages: the file, or the address as given (it never holds a password).
    QString text() const;

    // `text`: a postgresql:// or postgres:// address, or an SQLite file's path; empty gives the
    // default file. Nothing (and `problem` set) for an address the program refuses.
    static std::optional<ArchiveLocation> parse(const QString& text, ArchiveProblem* problem = nullptr);

    // An SQLite file's folder: made when it is the program's per-user data folder (or inside it),
    // otherwise it must exist. False with `reason` set when it is missing or cannot be made.
    bool makeFolder(QString* reason) const;

    // archive.sqlite in the program's per-user data folder (AppDataLocation of "dorvat").
    static QString defaultPath();

    // DORVAT_ARCHIVE when it is set, otherwise `configured` (the program's own setting).
    static QString chosen(const QString& configured = {});

private:
    QString address_;
};
