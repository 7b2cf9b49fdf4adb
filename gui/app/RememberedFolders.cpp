/*
 * Wraps another file dialog seam. Before each dialog, the request is pointed at the folder last
 * stored for its key. After the dialog, the chosen file's folder is stored under that key. Open
 * and save dialogs share this path, so a folder left in either kind is where the next one of the
 * same key starts.
 */
#include "gui/app/RememberedFolders.h"

#include "core/config/UserPreferences.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString dialogKey(const FileDialogRequest& request)
{
    // A request with suffix "dvt" is keyed on "dvt" whatever its filter; only a request with no
    // suffix falls back to its filter text.
    return request.defaultSuffix.isEmpty() ? request.filter : request.defaultSuffix;
}

} // namespace

FileDialogRequest RememberedFolders::startingInLastFolder(const FileDialogRequest& request) const
{
    FileDialogRequest out = request;
    // A suggestion with a folder of its own wins.
    if (!request.fileName.isEmpty() && !QFileInfo(request.fileName).isRelative())
        return out;
    const QString folder = preferences_.lastFolder(dialogKey(request));
    // A stored folder that has since been removed or is no longer a directory is ignored, and the
    // dialog opens where the request alone says.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return out;
    // Folder "C:/data" with suggestion "report.csv" gives "C:/data/report.csv"; with no
    // suggestion, the dialog starts on the folder itself.
    out.fileName = request.fileName.isEmpty() ? folder : QDir(folder).filePath(request.fileName);
    return out;
}

QString RememberedFolders::remembered(const FileDialogRequest& request, const QString& chosen) const
{
    // A cancelled dialog answers empty and leaves the stored folder as it was.
    if (!chosen.isEmpty())
        rememberFolderOf(chosen, dialogKey(request));
    return chosen;
}

void RememberedFolders::rememberFolderOf(const QString& file, const QString& suffix) const
{
    // Failing to remember a folder costs the user one click next time; it is not worth a message.
    preferences_.setLastFolder(suffix, QFileInfo(file).absolutePath());
}

QString RememberedFolders::openFileName(const FileDialogRequest& request)
{
    return remembered(request, dialogs_->openFileName(startingInLastFolder(request)));
}

QString RememberedFolders::saveFileName(const FileDialogRequest& request)
{
    return remembered(request, dialogs_->saveFileName(startingInLastFolder(request)));
}
