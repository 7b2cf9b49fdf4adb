#include "core/files/TemporaryTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

namespace {

// What a new file gets under the usual umask; the temporary file itself is private to its owner.
constexpr QFileDevice::Permissions kNewFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                       | QFileDevice::ReadUser | QFileDevice::WriteUser
                                                       | QFileDevice::ReadGroup | QFileDevice::ReadOther;

std::filesystem::path nativePath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

} // namespace

TemporaryTarget::TemporaryTarget(QString target) : target_(std::move(target)) {}

TemporaryTarget::~TemporaryTarget()
{
    discard();
}

bool TemporaryTarget::create()
{
    discard();
    const QFileInfo info(target_);
    QTemporaryFile file(info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".XXXXXX")));
    file.setAutoRemove(false);
    if (!file.open()) {
        error_ = file.errorString();
        return false;
    }
    temporary_ = file.fileName();
    file.close();
    return true;
}

bool TemporaryTarget::commit()
{
    if (temporary_.isEmpty()) {
        error_ = QStringLiteral("nothing written");
        return false;
    }
    const QFileInfo old(target_);
    QFile::setPermissions(temporary_, old.exists() && old.isFile() ? QFile::permissions(target_)
                                                                    : kNewFilePermissions);
    std::error_code error;
    std::filesystem::rename(nativePath(temporary_), nativePath(target_), error);
    if (error) {
        error_ = QString::fromStdString(error.message());
        discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void TemporaryTarget::discard()
{
    if (!temporary_.isEmpty())
        QFile::remove(temporary_);
    temporary_.clear();
}
