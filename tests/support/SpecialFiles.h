#pragma once
// Files that are not regular files, made in a test's own folder: a named pipe, a socket, a folder
// and (where the user may make one) a character device with /dev/null's numbers.
#include <QDir>
#include <QFile>
#include <QString>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <vector>

struct SpecialFile
{
    const char* kind; // as the cause names it
    QString path;
};

// Every kind that could be made in `folder`, each under a name starting with `stem`.
inline std::vector<SpecialFile> makeSpecialFiles(const QString& folder, const QString& stem)
{
    std::vector<SpecialFile> made;
    const QDir dir(folder);
    const QString fifo = dir.filePath(stem + QStringLiteral("-fifo"));
    if (::mkfifo(QFile::encodeName(fifo).constData(), 0644) == 0)
        made.push_back({"fifo", fifo});
    const QString folderPath = dir.filePath(stem + QStringLiteral("-folder"));
    if (dir.mkdir(stem + QStringLiteral("-folder")))
        made.push_back({"directory", folderPath});
    const QString device = dir.filePath(stem + QStringLiteral("-device"));
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        made.push_back({"device", device});
    const QString socketPath = dir.filePath(stem + QStringLiteral("-socket"));
    const QByteArray socketName = QFile::encodeName(socketPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketName.size() < qsizetype(sizeof(address.sun_path))) {
        std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
            made.push_back({"socket", socketPath});
        if (fd >= 0)
            ::close(fd);
    }
    return made;
}

// The file type bits of `path` itself (links not followed); 0 when it is gone.
inline unsigned fileTypeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

// Every name in `folder`, hidden ones included.
inline QStringList namesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}
