#include "core/files/OutputFile.h"

#include "core/files/NativePath.h"

#include <QIODevice>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a new file gets under the usual umask; the temporary file itself is private to its owner.
constexpr mode_t kNewFileMode = 0644;
// As the system allows for a chain of links.
constexpr int kMaxLinkHops = 40;
constexpr int kNameAttempts = 100;

std::mutex faultMutex;
std::optional<OutputFile::Fault> installedFault;

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// Temporary files get a short name of their own, so a target of any length the file system takes
// can be written, and a file left by a killed program is known again as one of ours.
constexpr char kTemporaryPrefix[] = ".dorvat-tmp.";
constexpr int kTemporaryRandom = 6;

bool isTemporaryName(const char* name)
{
    const std::size_t prefix = sizeof(kTemporaryPrefix) - 1;
    return std::strncmp(name, kTemporaryPrefix, prefix) == 0 && std::strlen(name) == prefix + kTemporaryRandom;
}

QByteArray temporaryNameIn(const QByteArray& folder)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray suffix(kTemporaryRandom, '\0');
    for (char& c : suffix)
        c = kLetters[QRandomGenerator::global()->bounded(int(sizeof(kLetters) - 1))];
    return folder + '/' + kTemporaryPrefix + suffix;
}

// A temporary file is locked for as long as a program writes it; one nobody holds was left by a
// program that was killed (the lock goes with the process). Only the user's own are removed.
void removeLeftovers(const QByteArray& folder)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryName(entry->d_name))
            continue;
        const QByteArray path = folder + '/' + entry->d_name;
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid()
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.constData(), &named) == 0
            && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlink(path.constData());
        ::close(fd);
    }
    ::closedir(dir);
}

// A second descriptor of the temporary file, keeping its lock until it goes.
struct LockHolder
{
    int fd;
    ~LockHolder()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Holds the temporary file while it is written, so no other run takes it for a leftover.
bool lockTemporary(int fd)
{
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

// Unnamed files can be linked in through /proc only where it is mounted.
bool canLinkUnnamed()
{
    return ::access("/proc/self/fd", X_OK) == 0;
}

} // namespace

class OutputFile::Device : public QIODevice
{
public:
    explicit Device(OutputFile& file) : file_(file) {}
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        return file_.write(QByteArrayView(data, length)) ? length : -1;
    }

private:
    OutputFile& file_;
};

OutputFile::ScopedFault::ScopedFault(const Fault& fault)
{
    const std::lock_guard lock(faultMutex);
    installedFault = fault;
}

OutputFile::ScopedFault::~ScopedFault()
{
    const std::lock_guard lock(faultMutex);
    installedFault.reset();
}

OutputFile::OutputFile(QString target) : target_(std::move(target)) {}

OutputFile::~OutputFile()
{
    discard();
}

QString OutputFile::errorString() const
{
    if (!problem_.failed())
        return {};
    return QStringLiteral("cannot write %1: %2").arg(problem_.path, fileCauseEnglish(problem_));
}

bool OutputFile::fail(int error, const QString& path)
{
    problem_ = fileProblemFromErrno(path, error);
    if (followedLink_ && (error == ENOENT || error == ENOTDIR))
        problem_.cause = FileCause::LinkUnusable;
    return false;
}

bool OutputFile::failWith(FileCause cause, const QString& path)
{
    problem_ = FileProblem{};
    problem_.path = path;
    problem_.cause = cause;
    return false;
}

bool OutputFile::open()
{
    discard();
    problem_ = {};
    cancelled_ = false;
    written_ = 0;
    {
        const std::lock_guard lock(faultMutex);
        fault_ = installedFault ? std::make_unique<Fault>(*installedFault) : nullptr;
    }
    return resolveDestination() && createTemporary();
}

FileProblem OutputFile::checkTarget(const QString& target)
{
    OutputFile file(target);
    file.resolveDestination();
    return file.problem();
}

bool OutputFile::resolveDestination()
{
    followedLink_ = false;
    QByteArray path = nativePath(target_);
    if (path.isEmpty())
        return fail(ENOENT, target_);
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0) {
            if (errno != ENOENT)
                return fail(errno, target_);
            // A new file; a missing folder shows when the temporary file is made.
            destination_ = path;
            destinationExists_ = false;
            return true;
        }
        if (S_ISLNK(info.st_mode)) {
            QByteArray next(PATH_MAX, '\0');
            const ssize_t length = ::readlink(path.constData(), next.data(), size_t(next.size()));
            if (length <= 0 || length >= next.size())
                return failWith(FileCause::LinkUnusable, target_);
            next.truncate(length);
            path = next.startsWith('/') ? next : folderOf(path) + '/' + next;
            followedLink_ = true;
            continue;
        }
        if (const FileCause cause = causeOfFileType(info.st_mode); cause != FileCause::None)
            return failWith(cause, target_);
        destination_ = path;
        destinationExists_ = true;
        destinationMode_ = info.st_mode & 07777;
        return true;
    }
    return failWith(FileCause::LinkUnusable, target_);
}

bool OutputFile::createTemporary()
{
    const QByteArray folder = folderOf(destination_);
    removeLeftovers(folder);
#ifdef O_TMPFILE
    if (canLinkUnnamed() && !(fault_ && fault_->namedTemporary)) {
        fd_ = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            return lockTemporary(fd_) || fail(errno, target_);
        // Only a file system without unnamed files falls back to a named one.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return fail(errno, target_);
    }
#endif
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        QByteArray name = folder + '/' + kTemporaryPrefix + QByteArray(kTemporaryRandom, 'X');
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ < 0)
            return fail(errno, target_);
        temporary_ = name;
        if (!lockTemporary(fd_))
            return fail(errno, target_);
        // Another run may have taken the new file for a leftover before it was locked.
        struct stat held {};
        struct stat named {};
        if (::fstat(fd_, &held) == 0 && ::lstat(name.constData(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino)
            return true;
        ::close(fd_);
        fd_ = -1;
        temporary_.clear();
    }
    return fail(EEXIST, target_);
}

bool OutputFile::write(QByteArrayView bytes)
{
    if (fd_ < 0 || problem_.failed())
        return false;
    qint64 allowed = bytes.size();
    const bool faultHere = fault_ && fault_->error != 0 && fault_->stage == Fault::Stage::AtByte
                           && written_ + allowed > fault_->byte;
    if (faultHere)
        allowed = std::max<qint64>(0, fault_->byte - written_);
    qint64 done = 0;
    while (done < allowed) {
        const ssize_t n = ::write(fd_, bytes.data() + done, size_t(allowed - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : ENOSPC, target_);
        done += n;
        written_ += n;
    }
    if (faultHere)
        return fail(fault_->error, target_);
    return true;
}

QIODevice& OutputFile::device()
{
    if (!device_) {
        device_ = std::make_unique<Device>(*this);
        device_->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    return *device_;
}

bool OutputFile::link()
{
    if (!temporary_.isEmpty())
        return true;
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray name = temporaryNameIn(folderOf(destination_));
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            temporary_ = name;
            return true;
        }
        if (errno != EEXIST)
            return fail(errno, target_);
    }
    return fail(EEXIST, target_);
}

bool OutputFile::commit(const std::function<bool()>& cancelled)
{
    if (fd_ < 0 && !problem_.failed())
        failWith(FileCause::NotFound, target_);
    if (problem_.failed()) {
        discard();
        return false;
    }
    const auto failCommit = [&](int error) {
        fail(error, target_);
        discard();
        return false;
    };
    if (fault_ && fault_->error != 0 && fault_->stage == Fault::Stage::Flush)
        return failCommit(fault_->error);
    // Some file systems cannot sync (EINVAL); the close below still reports lost writes.
    if (::fsync(fd_) != 0 && errno != EINVAL)
        return failCommit(errno);
    ::fchmod(fd_, destinationExists_ ? destinationMode_ : kNewFileMode);
    if (!link())
        return failCommit(problem_.systemError);
    // The lock stays on a second descriptor until the rename, so no other run takes the named
    // file for a leftover meanwhile.
    const LockHolder lock{::dup(fd_)};
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR)
        return failCommit(errno);
    if (cancelled && cancelled()) {
        cancelled_ = true;
        discard();
        return false;
    }
    if (fault_ && fault_->error != 0 && fault_->stage == Fault::Stage::Commit)
        return failCommit(fault_->error);
    if (::rename(temporary_.constData(), destination_.constData()) != 0)
        return failCommit(errno);
    temporary_.clear();
    return true;
}

void OutputFile::discard()
{
    if (device_)
        device_->close();
    device_.reset();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.isEmpty())
        ::unlink(temporary_.constData());
    temporary_.clear();
}
