#pragma once
// dorvat-cli archive import: data files (or standard input, "-") into the archive. Each input is
// read the way every other input is: only a regular file, and no more than a data file can hold.
#include <QStringList>

class ArchiveStore;

// ExitOk when every input was archived (or was there already); otherwise the exit code of the
// last failure, after saying on stderr why each failed one was not archived.
int importDataFiles(ArchiveStore& archive, const QStringList& inputs);
