#include "core/archive/ArchiveDiskCause.h"

#include "core/files/NativePath.h"

#include <QFileInfo>
#include <QSqlError>
#include <sys/statvfs.h>

namespace {

// SQLite's primary result codes (the low byte of an extended one).
constexpr int kSqliteIoError = 10;
constexpr int kSqliteFull = 13;
// PostgreSQL's SQLSTATE for a full disk.
constexpr char kPostgresDiskFull[] = "53100";
// A write needs room for its log pages: an I/O error with less than this left is a full disk.
constexpr qint64 kLowSpace = 64 * 1024 * 1024;

bool lowOnSpace(const QString& file)
{
    struct statvfs disk {};
    const QByteArray folder = nativePath(QFileInfo(file).absolutePath());
    return ::statvfs(folder.constData(), &disk) == 0 && qint64(disk.f_bavail) * qint64(disk.f_frsize) < kLowSpace;
}

} // namespace

FileCause archiveDiskCause(const QSqlError& error, bool sqlite, const QString& where)
{
    const QString code = error.nativeErrorCode();
    if (!sqlite)
        return code == QLatin1String(kPostgresDiskFull) ? FileCause::NoSpace : FileCause::None;
    bool numeric = false;
    const int primary = code.toInt(&numeric) & 0xFF;
    if (!numeric || (primary != kSqliteIoError && primary != kSqliteFull))
        return FileCause::None;
    if (primary == kSqliteFull || lowOnSpace(where))
        return FileCause::NoSpace;
    return FileCause::InputOutput;
}
