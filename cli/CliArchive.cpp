/*
 * Opens the archive at the saved location, files a data file's bytes into it, and reads the filter
 * values of the archive listings.
 */
#include "cli/CliArchive.h"

#include "cli/IsoMoment.h"
#include "core/archive/ArchiveSettings.h"

std::unique_ptr<ArchiveStore> openChosenArchive(QString* error)
{
    ArchiveProblem problem;
    const std::optional<ArchiveLocation> location =
        ArchiveLocation::parse(ArchiveSettings::load().chosenLocation(), &problem);
    // A location that does not parse skips the open, and problem then holds the parse's detail for
    // the error.
    std::unique_ptr<ArchiveStore> archive = location ? ArchiveStore::open(*location, &problem) : nullptr;
    if (!archive)
        *error = problem.detail;
    return archive;
}

std::optional<QString> archiveDataFile(ArchiveStore& archive, const QByteArray& bytes, const QDateTime& at,
                                       QString* error)
{
    ArchiveProblem problem;
    const std::optional<ArchiveRecord> record = archiveRecordFromDataFile(bytes, at, &problem);
    // Whichever of the two steps failed has left its detail in problem.
    const std::optional<ArchiveAdded> added = record ? archive.add(*record, &problem) : std::nullopt;
    if (!added) {
        *error = problem.detail;
        return std::nullopt;
    }
    // A duplicate is reported before an extension, so the duplicate line never names an extended
    // entry.
    if (added->duplicate)
        return QStringLiteral("already archived as entry %1").arg(added->id);
    if (added->extendsId)
        return QStringLiteral("archived as entry %1, extending entry %2").arg(added->id).arg(added->extendsId);
    return QStringLiteral("archived as entry %1").arg(added->id);
}

bool readListingFilterValue(const QString& option, const QString& value, std::optional<std::uint32_t>& serial,
                            QDateTime& from, QDateTime& to, QString* error)
{
    if (option == QLatin1String("--serial")) {
        bool ok = false;
        const uint number = value.toUInt(&ok);
        // The serial stays unchanged when the value does not convert.
        if (!ok) {
            *error = QStringLiteral("--serial takes a serial number, not %1").arg(value);
            return false;
        }
        serial = number;
        return true;
    }
    // Any option other than --serial is read as a moment, and only --to is taken as an upper
    // bound.
    const bool upper = option == QLatin1String("--to");
    const std::optional<QDateTime> when = isomoment::parse(value, upper);
    if (!when) {
        *error = QStringLiteral("%1 takes a date or date and time (ISO 8601), not %2").arg(option, value);
        return false;
    }
    (upper ? to : from) = *when;
    return true;
}
