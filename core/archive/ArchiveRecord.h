#pragma once
// One download as the archive keeps it. Everything is taken from the data file's bytes, so a
// download and an imported file are archived the same way and an entry always opens as a file.
#include "core/archive/ArchiveError.h"
#include "core/files/DataFileImage.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

struct ArchiveRecord
{
    std::uint32_t serialNumber = 0;
    QString model;      // "RHT", "T-C", ... as the window names the model
    QString loggerName; // the name stored in the logger
    QString variant;    // "A" alarm, "1" start delay, empty otherwise
    QDateTime downloadedAt;
    QString hostName;
    QString userName;
    int sessionCount = 0;
    qint64 recordCount = 0;
    // The dedup key besides the serial number: the sessions' start times (clock seconds, comma
    // separated) and the SHA-256 of their record bytes.
    QString sessionStarts;
    QString contentHash;
    QByteArray dataFile;
    DataFileImage image;
};

// The record of `dataFile` (exactly what a save writes), downloaded at `downloadedAt` on this PC
// by this user. Nothing (BadDataFile) when the bytes are not a data file this program reads.
std::optional<ArchiveRecord> archiveRecordFromDataFile(const QByteArray& dataFile, const QDateTime& downloadedAt,
                                                       ArchiveProblem* problem = nullptr);

// The account the program runs under, as the archive names its user.
QString accountName();

// Whether `later` holds every record of `earlier` and more: the same sessions, the last of them
// possibly grown, then possibly further sessions.
bool extendsRecords(const DataFileImage& earlier, const DataFileImage& later);
