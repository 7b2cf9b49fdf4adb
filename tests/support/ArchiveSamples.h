#pragma once
// Data files for the archive tests, made from the golden files by changing what a test needs, and
// the two databases every archive test runs against.
#include "core/archive/ArchiveLocation.h"
#include "core/archive/ArchiveRecord.h"
#include "core/archive/ArchiveStore.h"
#include "core/files/DataFileImage.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>

// A golden data file's bytes ("RHT", "T-A", ...).
QByteArray goldenFile(const QString& name);
DataFileImage goldenImage(const QString& name);

QByteArray fileBytes(const DataFileImage& image);
// The last session grown by `records` records.
DataFileImage grown(DataFileImage image, int records);
// One more session starting at `start` (clock seconds), of `records` records.
DataFileImage withNewSession(DataFileImage image, std::uint32_t start, int records);
// The same sessions with one record byte changed.
DataFileImage changed(DataFileImage image);

ArchiveRecord recordOf(const DataFileImage& image, const QDateTime& downloadedAt);

enum class Backend { SQLite, PostgreSQL };

// A fresh empty archive address of `backend`: a file in `folder`, or a new database on the
// tests' private PostgreSQL server (started on first use, stopped when the tests end). Empty with
// a test failure when the server cannot run.
QString freshArchiveAddress(Backend backend, const QString& folder);

// Runs `sql` on the archive at `address` through a connection of its own.
bool runOnArchive(const QString& address, const QString& sql);
// The rows `sql` gives there; nothing when it fails.
std::optional<QList<QVariantList>> queryArchive(const QString& address, const QString& sql);

// The archive at `address`, opened and brought to the current schema; nothing when that fails,
// `problem` saying why.
std::unique_ptr<ArchiveStore> openArchiveAt(const QString& address, ArchiveProblem* problem = nullptr);
