#include "core/config/UserPreferences.h"

#include "core/text/IniFile.h"
#include "core/text/UserFiles.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

namespace {

const QString kGeneral = QStringLiteral("general");
const QString kFolders = QStringLiteral("folders");
const QString kRecent = QStringLiteral("recent");

QString recentKey(int index)
{
    return QStringLiteral("file%1").arg(index + 1);
}

// Reads the file, lets `change` edit it and writes it back. A file that cannot be read is not
// replaced: it may hold what another run of the program wrote.
bool update(const QString& path, const std::function<void(IniFile&)>& change, QString* error)
{
    IniFile ini(path);
    bool ok = ini.load() != IniFile::LoadResult::Failed;
    if (ok) {
        change(ini);
        ok = QDir().mkpath(QFileInfo(path).absolutePath()) && ini.save();
        if (!ok && ini.errorString().isEmpty() && error)
            *error = QStringLiteral("%1: the folder cannot be created").arg(QDir::toNativeSeparators(path));
    }
    if (!ok && error && !ini.errorString().isEmpty())
        *error = ini.errorString();
    return ok;
}

IniFile loaded(const QString& path)
{
    IniFile ini(path);
    ini.load();
    return ini;
}

} // namespace

UserPreferences::UserPreferences(QString path)
    : path_(path.isEmpty() ? QDir(userfiles::configFolder()).filePath(QLatin1String(kFileName)) : std::move(path))
{
}

QString UserPreferences::language() const
{
    return loaded(path_).readString(kGeneral, QStringLiteral("language"));
}

bool UserPreferences::setLanguage(const QString& language, QString* error) const
{
    return update(path_, [&](IniFile& ini) { ini.writeString(kGeneral, QStringLiteral("language"), language); }, error);
}

QByteArray UserPreferences::windowGeometry() const
{
    return QByteArray::fromBase64(loaded(path_).readString(kGeneral, QStringLiteral("geometry")).toLatin1());
}

bool UserPreferences::setWindowGeometry(const QByteArray& geometry, QString* error) const
{
    const QString text = QString::fromLatin1(geometry.toBase64());
    return update(path_, [&](IniFile& ini) { ini.writeString(kGeneral, QStringLiteral("geometry"), text); }, error);
}

QString UserPreferences::lastFolder(const QString& dialog) const
{
    return loaded(path_).readString(kFolders, dialog);
}

bool UserPreferences::setLastFolder(const QString& dialog, const QString& folder, QString* error) const
{
    return update(path_, [&](IniFile& ini) { ini.writeString(kFolders, dialog, folder); }, error);
}

QStringList UserPreferences::recentFiles() const
{
    const IniFile ini = loaded(path_);
    QStringList files;
    for (int i = 0; i < kMaxRecentFiles; ++i) {
        const QString file = ini.readString(kRecent, recentKey(i));
        if (!file.isEmpty() && !files.contains(file))
            files << file;
    }
    return files;
}

bool UserPreferences::addRecentFile(const QString& file, QString* error) const
{
    QStringList files = recentFiles();
    files.removeAll(file);
    files.prepend(file);
    return setRecentFiles(files, error);
}

bool UserPreferences::removeRecentFile(const QString& file, QString* error) const
{
    QStringList files = recentFiles();
    if (files.removeAll(file) == 0)
        return true;
    return setRecentFiles(files, error);
}

bool UserPreferences::setRecentFiles(const QStringList& files, QString* error) const
{
    return update(path_, [&](IniFile& ini) {
        ini.eraseSection(kRecent);
        for (int i = 0; i < std::min<int>(files.size(), kMaxRecentFiles); ++i)
            ini.writeString(kRecent, recentKey(i), files[i]);
    }, error);
}
