#include "core/files/InputFile.h"

#include "core/files/NativePath.h"

#include <QTimeZone>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype kReadPiece = 1 << 16;
constexpr qsizetype kEndProbe = 4096;

std::nullopt_t refuse(FileProblem* problem, FileProblem found)
{
    if (problem)
        *problem = std::move(found);
    return std::nullopt;
}

FileProblem systemProblem(const QString& path, int error)
{
    FileProblem p = fileProblemFromErrno(path, error);
    // Reading: a missing name is a missing file, whatever folder it is in.
    if (error == ENOENT || error == ENOTDIR)
        p.cause = FileCause::NotFound;
    return p;
}

FileProblem kindProblem(const QString& path, FileCause cause, qint64 limit = 0)
{
    FileProblem p;
    p.path = path;
    p.cause = cause;
    p.limit = limit;
    return p;
}

struct Descriptor
{
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

std::optional<QByteArray> readInputFile(const QString& path, qint64 maxBytes, FileProblem* problem)
{
    const QByteArray name = nativePath(path);
    struct stat info {};
    // Look before opening: opening a device or a pipe may already have effects (or block).
    if (name.isEmpty() || ::stat(name.constData(), &info) != 0)
        return refuse(problem, systemProblem(path, name.isEmpty() ? ENOENT : errno));
    if (const FileCause cause = causeOfFileType(info.st_mode); cause != FileCause::None)
        return refuse(problem, kindProblem(path, cause));
    // Non-blocking, in case the name was replaced by a pipe meanwhile; checked again below.
    const Descriptor file{::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0)
        return refuse(problem, systemProblem(path, errno));
    if (::fstat(file.fd, &info) != 0)
        return refuse(problem, systemProblem(path, errno));
    if (const FileCause cause = causeOfFileType(info.st_mode); cause != FileCause::None)
        return refuse(problem, kindProblem(path, cause));
    if (info.st_size > maxBytes)
        return refuse(problem, kindProblem(path, FileCause::TooLarge, maxBytes));
    // Read what the file holds, in pieces; a file that grows while being read is still cut off.
    // Past the size it had when opened, small reads look for its end, in room reserved up front:
    // a small file costs one buffer of its size, not one of a whole piece.
    const qsizetype expected = qsizetype(info.st_size);
    QByteArray bytes;
    bytes.reserve(expected + kEndProbe);
    for (;;) {
        const qint64 wanted = std::max<qint64>(expected - bytes.size(), kEndProbe);
        const qsizetype piece = qsizetype(std::min<qint64>({kReadPiece, wanted, maxBytes + 1 - bytes.size()}));
        const qsizetype start = bytes.size();
        bytes.resize(start + piece);
        const ssize_t n = ::read(file.fd, bytes.data() + start, size_t(piece));
        if (n < 0 && errno == EINTR) {
            bytes.resize(start);
            continue;
        }
        if (n < 0)
            return refuse(problem, systemProblem(path, errno));
        bytes.resize(start + n);
        if (n == 0)
            break;
        if (bytes.size() > maxBytes)
            return refuse(problem, kindProblem(path, FileCause::TooLarge, maxBytes));
    }
    if (problem)
        *problem = {};
    return bytes;
}

bool isRegularFile(const QString& path)
{
    const QByteArray name = nativePath(path);
    struct stat info {};
    return !name.isEmpty() && ::stat(name.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<QDateTime> fileModificationTime(const QString& path)
{
    const QByteArray name = nativePath(path);
    struct stat info {};
    if (name.isEmpty() || ::stat(name.constData(), &info) != 0)
        return std::nullopt;
    const qint64 ms = qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
}
