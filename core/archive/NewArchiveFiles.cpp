#include "core/archive/NewArchiveFiles.h"

#include "core/files/NativePath.h"

#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// SQLite's files beside the database.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
// A database with no table fits in its first page.
constexpr off_t kEmptyDatabase = 4096;
// Where SQLite's connections lock the database file (its pending, reserved and shared bytes).
constexpr off_t kLockBytes = 0x40000000;
constexpr off_t kLockLength = 512;

bool exists(const QByteArray& path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

// Whether a process other than this one holds a lock on the range of `path` (0 length: to its end).
bool lockedElsewhere(const QByteArray& path, off_t start, off_t length)
{
    const int fd = ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = start;
    probe.l_len = length;
    // When the question cannot be asked, the answer that removes nothing.
    const bool locked = ::fcntl(fd, F_GETLK, &probe) != 0 || probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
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

bool NewArchiveFiles::openElsewhere() const
{
    return lockedElsewhere(file_, kLockBytes, kLockLength) || lockedElsewhere(file_ + "-shm", 0, 0);
}

NewArchiveFiles::~NewArchiveFiles()
{
    if (!watching_ || !remove_ || !holdsNothing() || openElsewhere())
        return;
    ::unlink(file_.constData());
    for (const char* companion : kCompanions)
        ::unlink((file_ + companion).constData());
    // Only empty folders go.
    for (const QByteArray& folder : newFolders_)
        ::rmdir(folder.constData());
}
