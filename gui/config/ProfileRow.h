#pragma once
// The profile row of the settings table: its list of the profiles in profiles.ini (the chosen
// name is only remembered), the copy button that brings "last_profile" back into the table, and
// the profile every confirmed Save keeps.
#include "core/config/ProfileStore.h"

#include <QString>
#include <QStringList>

class Dictionary;
class Dorvat;
class MessageSeam;
class QWidget;
class SettingsGrid;

class ProfileRow
{
public:
    // The list's first item, which chooses no profile.
    static const QString& listHeading();
    static constexpr const char* kNoProfile = "null";

    ProfileRow(SettingsGrid& grid, const Dictionary& dictionary, const Dorvat& dorvat,
               QWidget* focusTarget, ProfileStore store = ProfileStore());

    // Section names of profiles.ini; a missing file keeps the names of an earlier read.
    void listProfiles();
    const QStringList& profileNames() const { return profileNames_; }
    // The list as its editor shows it, read from the file anew.
    QStringList listItems();
    void choose(int item, const QString& text);
    const QString& currentProfileName() const { return currentProfileName_; }

    // The table's cells as section "last_profile". Write failures are not reported.
    void saveLastProfile();
    // Copies a profile into the table; the logger is changed only by a later Save.
    void loadProfile(const QString& section);

    // "Сохранить профиль как...": asks a name and stores the table under it (asking before an
    // existing profile is replaced). True when stored.
    bool saveProfileAs(MessageSeam& messages);
    // "Удалить профиль": the profile chosen in the list, after a question. True when deleted.
    bool deleteChosenProfile(MessageSeam& messages);
    // Names the user cannot give: the list's heading and the two the program itself uses.
    static bool isReservedName(const QString& name);

private:
    SettingsGrid& grid_;
    const Dictionary& d_;
    const Dorvat& dorvat_;
    QWidget* focusTarget_;
    ProfileStore store_;
    QStringList profileNames_;
    QString currentProfileName_;
};
