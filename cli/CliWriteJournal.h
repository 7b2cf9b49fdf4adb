#pragma once
// The command line's journal of writes to loggers: the chosen archive (as for downloads), opened
// at the first write; a row it cannot keep is a warning on standard error, the write goes on.
#include "core/archive/ArchiveStore.h"
#include "core/archive/ArchiveWriteJournal.h"

#include <memory>

class CliWriteJournal
{
public:
    CliWriteJournal();
    WriteJournal& journal() { return journal_; }

private:
    ArchiveStore* archive(QString* why);

    std::unique_ptr<ArchiveStore> archive_;
    ArchiveWriteJournal journal_;
};
