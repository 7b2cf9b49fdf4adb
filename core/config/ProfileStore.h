#pragma once
// Configuration profiles in profiles.ini: every confirmed Save keeps the table as the section
// "last_profile", and the copy button brings it back. Record and start types are stored as codes
// ("tw_cycl"/"tw_full", "ts_time"/"ts_butt") so a profile written under one language loads under
// another; every other cell is stored as it was shown.
#include "core/config/AlarmKind.h"
#include "core/config/ChoiceTexts.h"
#include "core/config/ProfileCells.h"

#include <QStringList>
#include <optional>

class IniFile;

class ProfileStore
{
public:
    static constexpr const char* kLastProfile = "last_profile";

    static constexpr const char* kFileName = "profiles.ini";

    // An empty path means the user's profiles.ini (see userfiles::settingsFile), looked up anew at
    // every use; a relative path is taken in the current directory when the file is used.
    explicit ProfileStore(QString path = {});

    // Section names in file order; nothing when the file does not exist (the caller keeps its list).
    std::optional<QStringList> listProfiles() const;

    // Writes `section` with the 18 keys in table order, leaving every other section as it was.
    // False (with the reason in `error`) when the file cannot be read or written.
    bool saveProfile(const QString& section, const ProfileCells& cells, const ChoiceTexts& texts,
                     QString* error = nullptr) const;
    bool saveLastProfile(const ProfileCells& cells, const ChoiceTexts& texts,
                         QString* error = nullptr) const;

    struct Loaded
    {
        ProfileCells cells;
        // Row keys to hide after all rows have been shown.
        QStringList hiddenRows;
    };
    // Nothing when the file or the section is missing, or the name is empty or "null". Missing
    // keys take their defaults.
    std::optional<Loaded> loadProfile(const QString& section, const ChoiceTexts& texts,
                                      AlarmKind alarm) const;

    // The same on a document already read (or never written), for callers that keep it in memory.
    static void writeProfile(IniFile& ini, const QString& section, const ProfileCells& cells, const ChoiceTexts& texts);
    static std::optional<Loaded> readProfile(const IniFile& ini, const QString& section, const ChoiceTexts& texts,
                                             AlarmKind alarm);

    // The keys a profile holds, in table order.
    static const QStringList& keys();
    // Copies the cells named by `keys` (profile keys) from `from` into `to`, the others untouched.
    static void copyCells(const ProfileCells& from, const QStringList& keys, ProfileCells& to);

    // Removes `section`; false (with the reason in `error`) when the file cannot be read or written.
    // A missing file or section is not an error.
    bool deleteProfile(const QString& section, QString* error = nullptr) const;

private:
    QString file() const;

    QString path_;
};
