#include "gui/archive/ArchiveConnection.h"

#include "core/device/Dorvat.h"
#include "core/files/DataFileError.h"
#include "core/files/DataFileWriter.h"
#include "core/files/DeviceFileMapping.h"
#include "core/text/MessageSeam.h"
#include "gui/app/TMainForm.h"

ArchiveConnection::ArchiveConnection(Dorvat& dorvat, SessionStore& store, TMainForm& window, QObject* parent)
    : QObject(parent), dorvat_(dorvat), store_(store), window_(window), settings_(ArchiveSettings::load())
{
    // A row that cannot be kept is said in the status line: a box would stop the write half-way.
    journal_ = std::make_unique<ArchiveWriteJournal>(
        QStringLiteral("dorvat %1").arg(QLatin1String(DORVAT_VERSION)),
        [this](QString* why) {
            ArchiveProblem problem;
            ArchiveStore* opened = archive(&problem);
            if (!opened)
                *why = archiveProblemText(problem, window_.dictionary());
            return opened;
        },
        [this](const QString& warning) { window_.showProgress(0, 0, 0, warning); }, window_.dictionary());
    dorvat_.writeJournal = journal_.get();
}

ArchiveConnection::~ArchiveConnection()
{
    if (dorvat_.writeJournal == journal_.get())
        dorvat_.writeJournal = nullptr;
    close();
}

void ArchiveConnection::close()
{
    if (!archive_)
        return;
    emit closing();
    archive_.reset();
}

bool ArchiveConnection::applySettings(const ArchiveSettings& settings)
{
    // The address is checked, and a new archive opened, before anything is kept: a refusal
    // leaves the archive in use and the stored settings as they were, and never stores a secret.
    ArchiveProblem problem;
    if (!ArchiveLocation::parse(settings.location, &problem)) {
        window_.messages().error(archiveProblemText(problem, window_.dictionary()));
        return false;
    }
    std::unique_ptr<ArchiveStore> opened;
    if (settings.chosenLocation() != settings_.chosenLocation()) {
        const std::optional<ArchiveLocation> location = ArchiveLocation::parse(settings.chosenLocation(), &problem);
        opened = location ? ArchiveStore::open(*location, &problem) : nullptr;
        if (!opened) {
            window_.messages().error(archiveProblemText(problem, window_.dictionary()));
            return false;
        }
        close();
        archive_ = std::move(opened);
    }
    settings_ = settings;
    const bool saved = saveSettings();
    emit entriesChanged();
    return saved;
}

bool ArchiveConnection::setArchiving(bool enabled)
{
    if (settings_.enabled == enabled)
        return true;
    settings_.enabled = enabled;
    return saveSettings();
}

bool ArchiveConnection::saveSettings()
{
    if (settings_.save())
        return true;
    window_.messages().error(window_.dictionary().archive_settings_failed.arg(ArchiveSettings::fileName()));
    return false;
}

ArchiveStore* ArchiveConnection::archive(ArchiveProblem* problem)
{
    if (archive_)
        return archive_.get();
    const std::optional<ArchiveLocation> location = ArchiveLocation::parse(settings_.chosenLocation(), problem);
    if (location)
        archive_ = ArchiveStore::open(*location, problem);
    return archive_.get();
}

bool ArchiveConnection::archiveDownload()
{
    if (!settings_.enabled)
        return false;
    const Dictionary& dict = window_.dictionary();
    ArchiveProblem problem;
    DataFileProblem fileProblem;
    // Exactly the bytes a save would write.
    const std::optional<DataFileImage> image = devicefile::imageFromDevice(dorvat_, store_, &fileProblem);
    const std::optional<QByteArray> bytes = image ? serializeDataFile(*image, &fileProblem) : std::nullopt;
    if (!bytes && fileProblem.kind == DataFileError::AdjustmentUnknown) {
        window_.messages().error(dict.adj_must_reread);
        return false;
    }
    if (!bytes) {
        problem.kind = ArchiveError::BadDataFile;
        problem.reason = dataFileProblemText(fileProblem, dict);
    }
    std::optional<ArchiveRecord> record;
    if (bytes)
        record = archiveRecordFromDataFile(*bytes, QDateTime::currentDateTimeUtc(), &problem);
    ArchiveStore* store = record ? archive(&problem) : nullptr;
    const std::optional<ArchiveAdded> added = store ? store->add(*record, &problem) : std::nullopt;
    if (!added) {
        window_.messages().error(archiveProblemText(problem, dict));
        return false;
    }
    noteHeldEntry(added->id, *bytes);
    window_.showProgress(0, 0, 0, dict.archive_archived.arg(added->id));
    window_.setDataUnsaved(false); // kept in the archive: nothing is lost without a save
    emit entriesChanged();
    return true;
}

void ArchiveConnection::noteHeldEntry(qint64 id, const QByteArray& bytes)
{
    held_ = HeldEntry{id, dataFileSha256(bytes), dorvat_.serialNumber, store_};
}

QString ArchiveConnection::heldEntryLine() const
{
    if (!held_ || held_->serialNumber != dorvat_.serialNumber || !(held_->sessions == store_))
        return {};
    return window_.dictionary().report_archive_entry.arg(held_->id).arg(held_->sha256);
}
