#pragma once
// The archive's own check: the audit trail's chain row by row, and every archived data file
// hashed again against the SHA-256 kept beside it.
#include "core/archive/ArchiveError.h"

#include <QList>
#include <optional>

class ArchiveStore;
class Dictionary;

struct ArchiveFinding
{
    enum class Kind {
        AuditRowChanged,   // the row's content does not give its hash
        AuditRowsMissing,  // rows `first`..`last` of the chain are gone
        AuditRowUnlinked,  // the row does not carry the hash of the row before it
        FileChanged,       // entry `first`: the file's bytes do not give the stored hash
        FileMissing,       // entry `first` has no data file
        FileUnhashed,      // entry `first` has no stored hash
    };
    Kind kind = Kind::AuditRowChanged;
    qint64 first = 0;
    qint64 last = 0;

    bool operator==(const ArchiveFinding&) const = default;
};

struct ArchiveCheck
{
    qint64 auditRows = 0;
    qint64 dataFiles = 0;
    QList<ArchiveFinding> findings;
};

// Nothing (and `problem`) when the archive could not be read.
std::optional<ArchiveCheck> verifyArchive(ArchiveStore& archive, ArchiveProblem* problem = nullptr);

// One line saying what `finding` is, in the dictionary's language.
QString findingText(const ArchiveFinding& finding, const Dictionary& dict);
