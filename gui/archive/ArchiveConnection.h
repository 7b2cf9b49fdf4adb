#pragma once
// The archive the window uses: opened when first needed at the place the settings name, opened
// anew when the settings change. After every completed download it archives what is held before
// anything else can happen to it; a failure is shown and the data stays held.
#include "core/archive/ArchiveSettings.h"
#include "core/archive/ArchiveStore.h"

#include <QObject>
#include <memory>

class Dorvat;
class SessionStore;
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
};
