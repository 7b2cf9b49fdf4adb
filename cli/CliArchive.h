#pragma once
// The archive as the command-line tool reaches it: DORVAT_ARCHIVE, else the window's choice in
// Options, else the default file.
#include "core/archive/ArchiveStore.h"

#include <QByteArray>
#include <memory>

// Nothing when the archive cannot be opened; `error` says why in one line.
std::unique_ptr<ArchiveStore> openChosenArchive(QString* error);

// Archives a data file's bytes downloaded or made at `at`; a line saying what became of them, or
// nothing with `error` set.
std::optional<QString> archiveDataFile(ArchiveStore& archive, const QByteArray& bytes, const QDateTime& at,
                                       QString* error);

// The value of --serial, --from or --to of a listing (archive list, archive log) put into the
// listing's filter; false with `error` saying why the value is not one.
bool readListingFilterValue(const QString& option, const QString& value, std::optional<std::uint32_t>& serial,
                            QDateTime& from, QDateTime& to, QString* error);
