#include "core/device/ProcessLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype kMaxNameLength = 64;
// "pid uid\n" of the holder; more is never read.
constexpr std::size_t kHolderTextSize = 64;
// Every user's program must open the same file, so it is not restricted to its creator.
constexpr mode_t kSharedMode = 0666;

bool safeCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.'
        || c == '-' || c == '_';
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

ProcessLock::ProcessLock(QString directory)
    : directory_(std::move(directory))
{
}

ProcessLock::~ProcessLock()
{
    release();
}

QString ProcessLock::fileNameFor(const QByteArray& name)
{
    QByteArray safe = name.left(kMaxNameLength);
    for (char& c : safe) {
        if (!safeCharacter(c))
            c = '_';
    }
    return QStringLiteral("dorvat-%1.lock").arg(QString::fromLatin1(safe));
}

QString ProcessLock::systemDirectory()
{
    for (const char* candidate : {"/run/lock", "/var/lock"}) {
        struct stat st{};
        if (::stat(candidate, &st) == 0 && S_ISDIR(st.st_mode) && ::access(candidate, W_OK | X_OK) == 0)
            return QString::fromLatin1(candidate);
    }
    return QStringLiteral("/tmp");
}

QString ProcessLock::directory() const
{
    return directory_.isEmpty() ? systemDirectory() : directory_;
}

int ProcessLock::openLockFile(const QByteArray& path)
{
    // No symlink following, no inheritance by children, and no waiting on a planted FIFO. An
    // existing file is opened without O_CREAT: in a sticky folder the kernel may refuse O_CREAT
    // on another user's file.
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(path.constData(), O_RDWR | kFlags);
    if (fd < 0 && errno == EACCES)
        fd = ::open(path.constData(), O_RDONLY | kFlags); // enough to lock, not to note the holder
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | kFlags, kSharedMode);
        if (fd >= 0)
            ::fchmod(fd, kSharedMode); // whatever the umask
        else if (errno == EEXIST)
            fd = ::open(path.constData(), O_RDWR | kFlags); // another program was quicker
    }
    if (fd < 0) {
        problem_ = QStringLiteral("%1: %2").arg(QFile::decodeName(path), systemError(errno));
        return -1;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem_ = QStringLiteral("%1: %2").arg(QFile::decodeName(path), systemError(EINVAL));
        ::close(fd);
        return -1;
    }
    return fd;
}

bool ProcessLock::acquire(const QByteArray& name)
{
    if (fd_ >= 0 && name == name_) {
        result_ = Result::Acquired;
        return true;
    }
    release();
    problem_.clear();
    const QByteArray path = QFile::encodeName(QDir(directory()).filePath(fileNameFor(name)));
    const int fd = openLockFile(path);
    if (fd < 0) {
        result_ = Result::CannotOpen;
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error != EWOULDBLOCK) {
            problem_ = QStringLiteral("%1: %2").arg(QFile::decodeName(path), systemError(error));
            result_ = Result::CannotOpen;
            ::close(fd);
            return false;
        }
        result_ = busyResult(fd);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    name_ = name;
    result_ = Result::Acquired;
    noteHolder();
    return true;
}

void ProcessLock::noteHolder()
{
    // Tells a refused program whose this lock is; a file that cannot be written just stays silent.
    const QByteArray text = QByteArray::number(qint64(::getpid())) + ' '
                          + QByteArray::number(qint64(::getuid())) + '\n';
    if (::ftruncate(fd_, 0) != 0)
        return;
    [[maybe_unused]] const ssize_t written = ::pwrite(fd_, text.constData(), std::size_t(text.size()), 0);
}

ProcessLock::Result ProcessLock::busyResult(int fd)
{
    char text[kHolderTextSize] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return Result::Busy;
    const QList<QByteArray> fields = QByteArray(text, n).trimmed().split(' ');
    if (fields.size() != 2)
        return Result::Busy;
    bool ok = false;
    const qulonglong uid = fields[1].toULongLong(&ok);
    return ok && uid != qulonglong(::getuid()) ? Result::BusyOtherUser : Result::Busy;
}

void ProcessLock::release()
{
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
    name_.clear();
}
