#pragma once
// Why a file could not be read or written, as a cause the user can act on. The system's error
// numbers and the spreadsheet library's errors map to one of these; the window shows the cause's
// dictionary text, the command line the English one.
#include <QString>

class Dictionary;

enum class FileCause {
    None,
    NoSpace,        // the disk (or the user's quota) is full
    NoPermission,
    NoFolder,       // the folder of the file does not exist
    NotFound,       // the file does not exist
    IsDirectory,
    IsDevice,       // a character or block device
    IsFifo,
    IsSocket,
    ReadOnlyDisk,
    TooLarge,       // larger than `limit` bytes (a limit of the program, or the file system's)
    LinkUnusable,   // a symbolic link in a loop, or one that leads to no usable folder
    NameTooLong,
    InputOutput,    // the disk reported an input/output error
    LibraryFailed,  // the spreadsheet library failed: `detail` says how
    Other,          // another system error: `detail` is the system's text
};

struct FileProblem
{
    QString path;
    FileCause cause = FileCause::None;
    int systemError = 0; // errno, when the cause came from the system
    qint64 limit = 0;    // TooLarge from a limit of the program
    QString detail;

    bool failed() const { return cause != FileCause::None; }
};

// The cause of a failed system call on `path`.
FileProblem fileProblemFromErrno(const QString& path, int error);
// The cause for a file that exists but is no regular file (st_mode from stat); None for a regular
// file.
FileCause causeOfFileType(unsigned mode);

// "no space left on the disk", in the dictionary's language / in English.
QString fileCauseText(const FileProblem& problem, const Dictionary& dict);
QString fileCauseEnglish(const FileProblem& problem);

// The key and English text of every cause's dictionary entry (as data/eng.xml has them).
struct FileCauseEntry
{
    FileCause cause;
    const char* key;
    const char* english;
};
const FileCauseEntry* fileCauseEntries(qsizetype* count);
