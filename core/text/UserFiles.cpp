#include "core/text/UserFiles.h"

#include "core/files/InputFile.h"
#include "core/files/OutputFile.h"
#include "core/text/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Copies a regular file of settings size; false leaves no file behind.
bool copySettings(const QString& from, const QString& to)
{
    const std::optional<QByteArray> bytes = readInputFile(from, IniFile::kMaxFileSize);
    if (!bytes || !QDir().mkpath(QFileInfo(to).absolutePath()))
        return false;
    OutputFile out(to);
    return out.open() && out.write(*bytes) && out.commit();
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
