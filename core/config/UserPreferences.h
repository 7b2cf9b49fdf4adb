#pragma once
// What the program remembers for its user between runs: the language, the main window's
// geometry, the last folder of each file dialog and the recent data files. Kept in dorvat.ini in
// the user's configuration folder; each change is written at once, so a crash loses nothing. A
// change that cannot be written says which file and why (`problem`).
#include "core/files/FileProblem.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class UserPreferences
{
public:
    static constexpr const char* kFileName = "dorvat.ini";
    static constexpr int kMaxRecentFiles = 8;

    // Empty: dorvat.ini in the user's configuration folder.
    explicit UserPreferences(QString path = {});

    const QString& path() const { return path_; }

    // "ru", "en", or empty when never chosen.
    QString language() const;
    bool setLanguage(const QString& language, FileProblem* problem = nullptr) const;

    // QWidget::saveGeometry's bytes; empty when none was kept.
    QByteArray windowGeometry() const;
    bool setWindowGeometry(const QByteArray& geometry, FileProblem* problem = nullptr) const;

    // Last folder a dialog (named by `dialog`, e.g. "data") was left in; empty when none.
    QString lastFolder(const QString& dialog) const;
    bool setLastFolder(const QString& dialog, const QString& folder, FileProblem* problem = nullptr) const;

    // Newest first, at most kMaxRecentFiles, each once.
    QStringList recentFiles() const;
    bool addRecentFile(const QString& file, FileProblem* problem = nullptr) const;
    bool removeRecentFile(const QString& file, FileProblem* problem = nullptr) const;

private:
    bool setRecentFiles(const QStringList& files, FileProblem* problem) const;

    QString path_;
};
