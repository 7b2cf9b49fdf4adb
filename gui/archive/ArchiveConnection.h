#pragma once
// The archive the window uses: opened when first needed at the place the settings name, opened
// anew when the settings change. After every completed download it archives what is held before
// anything else can happen to it; a failure is shown and the data stays held. Every write to the
// logger is kept in the archive's audit trail.
#include "core/archive/ArchiveSettings.h"
#include "core/archive/ArchiveStore.h"
#include "core/archive/ArchiveWriteJournal.h"

#include "core/measure/SessionStore.h"

#include <QObject>
#include <memory>

class Dorvat;
class TMainForm;

class ArchiveConnection : public QObject
{
    Q_OBJECT
public:
    ArchiveConnection(Dorvat& dorvat, SessionStore& store, TMainForm& window, QObject* parent = nullptr);
    ~ArchiveConnection() override;

    const ArchiveSettings& settings() const { return settings_; }
    // Checks the address of `settings` and opens the archive it names, then keeps and saves
    // them. False (after showing why) when the address is refused or the archive cannot be
    // opened (the archive in use and the saved settings stay), or the settings could not be saved.
    bool applySettings(const ArchiveSettings& settings);
    // Archiving of every download on or off, kept at once.
    bool setArchiving(bool enabled);

    // The open archive; nullptr with `problem` set when it cannot be opened.
    ArchiveStore* archive(ArchiveProblem* problem);

    // Archives the sessions held (downloaded just now) unless archiving is off; true when they
    // are in the archive.
    bool archiveDownload();

    // Marks the data held now as archive entry `id` with the data file `bytes` (downloaded and
    // archived, or opened from the archive).
    void noteHeldEntry(qint64 id, const QByteArray& bytes);
    // For a report: the entry and its data file's SHA-256, while the same data is held; empty
    // once other data is.
    QString heldEntryLine() const;

signals:
    // An entry was added or removed.
    void entriesChanged();
    // The archive is about to be closed: whoever reads it lets go of its queries.
    void closing();

private:
    void close();
    bool saveSettings();

    Dorvat& dorvat_;
    SessionStore& store_;
    TMainForm& window_;
    ArchiveSettings settings_;
    std::unique_ptr<ArchiveStore> archive_;
    // Given to the device object: every write to a logger goes into the audit trail.
    std::unique_ptr<ArchiveWriteJournal> journal_;
    struct HeldEntry
    {
        qint64 id = 0;
        QString sha256;
        std::uint32_t serialNumber = 0;
        SessionStore sessions; // what was held when it was noted
    };
    std::optional<HeldEntry> held_;
};
