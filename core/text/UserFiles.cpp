#include "core/text/UserFiles.h"

#include "core/text/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Copies a regular file of settings size; false leaves no file behind.
bool copySettings(const QString& from, const QString& to)
{
    const QFileInfo source(from);
    if (!source.isFile() || source.size() > IniFile::kMaxFileSize)
        return false;
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.read(IniFile::kMaxFileSize + 1);
    if (bytes.size() > IniFile::kMaxFileSize || in.error() != QFile::NoError)
        return false;
    if (!QDir().mkpath(QFileInfo(to).absolutePath()))
        return false;
    QSaveFile out(to);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

} // namespace

namespace userfiles {

QString configFolder()
{
    // A folder of our own under the generic location, so the window program and dorvat-cli (whose
    // application names differ) find the same files.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("dorvat"));
}

QString settingsFile(const QString& name)
{
    const QString target = QDir(configFolder()).filePath(name);
    if (QFileInfo::exists(target))
        return target;
    // The folder is made here, so a first save into it can succeed.
    QDir().mkpath(configFolder());
    const QString old = QDir::current().filePath(name);
    if (!QFileInfo(old).isFile() || QFileInfo(old).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
        return target;
    return copySettings(old, target) ? target : old;
}

} // namespace userfiles
