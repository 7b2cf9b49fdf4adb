#pragma once
// The user's archive choices, shared by the window and the command-line tool: whether every
// download is archived, and where the archive is (empty: the default file).
#include <QString>

struct ArchiveSettings
{
    bool enabled = true;
    QString location;

    static ArchiveSettings load();
    // False when the settings could not be written.
    bool save() const;
    // The file they are kept in.
    static QString fileName();

    // The address in force: DORVAT_ARCHIVE when it is set, otherwise `location`.
    QString chosenLocation() const;
};
