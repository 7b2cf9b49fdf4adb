#pragma once
#include "core/archive/ArchiveStore.h"

#include <QStringList>

// dorvat-cli archive verify: the audit trail's chain and every data file's SHA-256; each fault
// found on standard error, naming its row or entry, and ExitFailure.
int verifyArchiveCommand(ArchiveStore& archive, const QStringList& arguments);
