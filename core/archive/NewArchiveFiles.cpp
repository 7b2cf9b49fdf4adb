#include "core/archive/NewArchiveFiles.h"

#include "core/files/NativePath.h"

#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// SQLite's files beside the database.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
// A database with no table fits in its first page.
constexpr off_t kEmptyDatabase = 4096;

bool exists(const QByteArray& path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

off_t sizeOf(const QByteArray& path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 ? info.st_size : 0;
}

} // namespace

NewArchiveFiles::NewArchiveFiles(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    file_ = nativePath(absolute);
    if (exists(file_))
        return;
    for (QString folder = QFileInfo(absolute).absolutePath(); !exists(nativePath(folder));) {
        newFolders_ << nativePath(folder);
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
    }
    watching_ = true;
}

bool NewArchiveFiles::holdsNothing() const
{
    // Another program may have made the archive meanwhile: anything committed stays.
    return sizeOf(file_) <= kEmptyDatabase && sizeOf(file_ + "-wal") == 0;
}

NewArchiveFiles::~NewArchiveFiles()
{
    if (!watching_ || !holdsNothing())
        return;
    ::unlink(file_.constData());
    for (const char* companion : kCompanions)
        ::unlink((file_ + companion).constData());
    // Only empty folders go.
    for (const QByteArray& folder : newFolders_)
        ::rmdir(folder.constData());
}
