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
bool update(const QString& path, const std::function<void(IniFile&)>& change, FileProblem* problem)
{
    IniFile ini(path);
    if (ini.load() == IniFile::LoadResult::Failed) {
        if (problem)
            *problem = ini.problem();
        return false;
    }
    change(ini);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (problem) {
            *problem = FileProblem{};
            problem->path = folder;
            problem->cause = FileCause::NoFolder;
        }
        return false;
    }
    if (!ini.save()) {
        if (problem)
            *problem = ini.problem();
        return false;
    }
    return true;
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

bool UserPreferences::setLanguage(const QString& language, FileProblem* problem) const
{
    return update(path_, [&](IniFile& ini) { ini.writeString(kGeneral, QStringLiteral("language"), language); }, problem);
}

QByteArray UserPreferences::windowGeometry() const
{
    return QByteArray::fromBase64(loaded(path_).readString(kGeneral, QStringLiteral("geometry")).toLatin1());
}

bool UserPreferences::setWindowGeometry(const QByteArray& geometry, FileProblem* problem) const
{
    const QString text = QString::fromLatin1(geometry.toBase64());
    return update(path_, [&](IniFile& ini) { ini.writeString(kGeneral, QStringLiteral("geometry"), text); }, problem);
}

QString UserPreferences::lastFolder(const QString& dialog) const
{
    return loaded(path_).readString(kFolders, dialog);
}

bool UserPreferences::setLastFolder(const QString& dialog, const QString& folder, FileProblem* problem) const
{
    return update(path_, [&](IniFile& ini) { ini.writeString(kFolders, dialog, folder); }, problem);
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

bool UserPreferences::addRecentFile(const QString& file, FileProblem* problem) const
{
    QStringList files = recentFiles();
    files.removeAll(file);
    files.prepend(file);
    return setRecentFiles(files, problem);
}

bool UserPreferences::removeRecentFile(const QString& file, FileProblem* problem) const
{
    QStringList files = recentFiles();
    if (files.removeAll(file) == 0)
        return true;
    return setRecentFiles(files, problem);
}

bool UserPreferences::setRecentFiles(const QStringList& files, FileProblem* problem) const
{
    return update(path_, [&](IniFile& ini) {
        ini.eraseSection(kRecent);
        for (int i = 0; i < std::min<int>(files.size(), kMaxRecentFiles); ++i)
            ini.writeString(kRecent, recentKey(i), files[i]);
    }, problem);
}
