#pragma once
// File dialogs that start where the user last left a dialog of the same kind (its file suffix,
// or its filter when it has none) and remember the folder of every chosen file.
#include "gui/app/FileDialogSeam.h"

class UserPreferences;

class RememberedFolders : public FileDialogSeam
{
public:
    // Neither is owned; `dialogs` can be swapped for a test's scripted one.
    RememberedFolders(const UserPreferences& preferences, FileDialogSeam* dialogs)
        : preferences_(preferences), dialogs_(dialogs) {}

    void setDialogs(FileDialogSeam* dialogs) { dialogs_ = dialogs; }

    QString openFileName(const FileDialogRequest& request) override;
    QString saveFileName(const FileDialogRequest& request) override;

    // Remembers the folder of a file chosen some other way (dropped, opened from the recent list).
    void rememberFolderOf(const QString& file, const QString& suffix) const;

private:
    FileDialogRequest startingInLastFolder(const FileDialogRequest& request) const;
    QString remembered(const FileDialogRequest& request, const QString& chosen) const;

    const UserPreferences& preferences_;
    FileDialogSeam* dialogs_;
};
