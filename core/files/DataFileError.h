#pragma once
// What went wrong with a data file. Every format fault maps to the single dictionary text the
// window shows (dataFileProblemText); the detail string names the exact fault in English for the
// command line, logs and tests.
#include "core/files/FileProblem.h"

#include <QString>

class Dictionary;

enum class DataFileError {
    None,
    OpenFailed,           // the file cannot be opened or read
    NotADataFile,         // no trailer mark and no model code: some other kind of file
    TooLarge,             // larger than any file the program writes
    TooShort,             // shorter than the fixed parts of the smallest file
    BadTrailer,           // the last four bytes are not the trailer mark
    BadCrc,               // stored CRC differs from the computed one
    Truncated,            // a fixed-size field runs past the covered bytes
    TooManySessions,      // N above the session table's capacity
    NoSessions,           // N is 0: the writer never saves a file without data
    SessionCountMismatch, // N differs from the session table's count
    SessionBeyondEnd,     // a session length runs past the covered bytes
    PartialRecord,        // a session length is not a whole number of records
    TrailingBytes,        // bytes between the last session and the CRC
    InvalidImage,         // the writer was given an image that would not read back
    RecordSizeMismatch,   // the data held has records of another size than the file gives the model
    SessionsMismatch,     // the sessions held do not match the session table
    WriteFailed,          // the file could not be written; any old file is unchanged
    AdjustmentUnknown,    // the adjustment block held may not be the logger's: not saved with it
};

struct DataFileProblem
{
    DataFileError kind = DataFileError::None;
    QString detail;
    // OpenFailed, WriteFailed: the file and the system's reason.
    QString path;
    QString reason;
    // RecordSizeMismatch: values per record held / in the file; SessionsMismatch: sessions held /
    // counted by the session table.
    qint64 held = 0;
    qint64 expected = 0;
    // OpenFailed, WriteFailed: the cause, for the window's text in its language.
    FileProblem file;
};

// Puts `kind` and `detail` into `problem` (when given), clearing what it held.
void noteDataFileProblem(DataFileProblem* problem, DataFileError kind, const QString& detail);

// True for the faults of the file's content (as opposed to I/O and caller errors).
bool isDataFileFormatError(DataFileError kind);

// The dictionary key of the message to show: "error_file_crc32" for every format fault, one key of
// its own for each other fault; empty for None.
QString dataFileErrorKey(DataFileError kind);

// The message the window shows for `problem`, in the dictionary's language, saying what to do.
QString dataFileProblemText(const DataFileProblem& problem, const Dictionary& dict);
