#pragma once
// dorvat-cli archive history and archive excursions: the archive's readings across downloads.
#include "core/archive/ArchiveStore.h"

#include <QStringList>

int archiveHistory(ArchiveStore& archive, const QStringList& arguments);
int archiveExcursions(ArchiveStore& archive, const QStringList& arguments);
