#pragma once
// What went wrong with the download archive. The window shows one dictionary text per kind
// (archiveProblemText); `detail` names the exact fault in English for the command line and logs.
#include "core/files/FileProblem.h"

#include <QString>

class Dictionary;

enum class ArchiveError {
    None,
    BadLocation,   // the archive address cannot be used (a password in it, an unknown form)
    NoDriver,      // the Qt SQL driver of the database is not installed
    OpenFailed,    // the database cannot be opened or reached
    NewerSchema,   // the archive was made by a newer program: it is left untouched
    WriteFailed,   // a write or its commit failed: nothing of it is kept
    ReadFailed,    // a query failed
    NotFound,      // no entry with that number
    BadDataFile,   // the bytes to archive are not a data file this program reads
};

// Why an address was refused (BadLocation), so the window can say it in its own language.
enum class ArchiveRefusal {
    Other,        // `reason` alone says it
    NotAnAddress, // not a valid address
    Password,     // a password in the address
    BadPort,      // a port that is not a port number
    BadOption,    // an option that cannot be passed on to the database
    NoDataFolder, // no per-user data folder for the default file
    UnknownKind,  // an address of a database this program does not speak (mysql://, say)
};

struct ArchiveProblem
{
    ArchiveError kind = ArchiveError::None;
    ArchiveRefusal refusal = ArchiveRefusal::Other;
    QString detail;
    // Where the archive is (a file or a server address without password).
    QString where;
    // The database's own reason; NewerSchema: the version found.
    QString reason;
    // Set when the database failed for the disk under it (full, say): `reason` is then the
    // cause's English text, and the window shows the cause in its own language.
    FileCause cause = FileCause::None;
    qint64 id = 0;
};

// The message the window shows for `problem`, in the dictionary's language.
QString archiveProblemText(const ArchiveProblem& problem, const Dictionary& dict);
