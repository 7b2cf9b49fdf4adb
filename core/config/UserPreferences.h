#pragma once
// What the program remembers for its user between runs: the language, the main window's
// geometry, the last folder of each file dialog and the recent data files. Kept in dorvat.ini in
// the user's configuration folder; each change is written at once, so a crash loses nothing.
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
    bool setLanguage(const QString& language, QString* error = nullptr) const;

    // QWidget::saveGeometry's bytes; empty when none was kept.
    QByteArray windowGeometry() const;
    bool setWindowGeometry(const QByteArray& geometry, QString* error = nullptr) const;

    // Last folder a dialog (named by `dialog`, e.g. "data") was left in; empty when none.
    QString lastFolder(const QString& dialog) const;
    bool setLastFolder(const QString& dialog, const QString& folder, QString* error = nullptr) const;

    // Newest first, at most kMaxRecentFiles, each once.
    QStringList recentFiles() const;
    bool addRecentFile(const QString& file, QString* error = nullptr) const;
    bool removeRecentFile(const QString& file, QString* error = nullptr) const;

private:
    bool setRecentFiles(const QStringList& files, QString* error) const;

    QString path_;
};
