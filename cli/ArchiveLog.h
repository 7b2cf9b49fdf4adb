#pragma once
#include "core/archive/ArchiveStore.h"

#include <QStringList>

// dorvat-cli archive log [--serial N] [--from WHEN] [--to WHEN] [--json]
int listAuditLog(ArchiveStore& archive, const QStringList& arguments);
