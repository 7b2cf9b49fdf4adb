#pragma once
// Runs a test in an empty temporary current directory, where the program looks for its marker
// (and once for settings files kept there by earlier versions), with an empty configuration folder
// of its own for the user's settings; restores both afterwards.
#include "core/text/UserFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

class CurrentDirectory
{
public:
    CurrentDirectory() : previous_(QDir::currentPath()), previousConfig_(qgetenv("XDG_CONFIG_HOME"))
    {
        QDir::setCurrent(dir_.path());
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    }
    ~CurrentDirectory()
    {
        QDir::setCurrent(previous_);
        qputenv("XDG_CONFIG_HOME", previousConfig_);
    }

    bool createFile(const QString& name, const QByteArray& content = {}) const
    {
        QFile file(dir_.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }
    // `name` in the user's configuration folder.
    static QString settingsPath(const QString& name) { return QDir(userfiles::configFolder()).filePath(name); }

private:
    QString previous_;
    QByteArray previousConfig_;
    QTemporaryDir dir_;
    QTemporaryDir config_;
};
