#pragma once
// Runs the built dorvat-cli with a private runtime directory, which also holds the demo logger's
// lock (so its lock is the test's own).
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

struct CliResult
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

class CliRunner
{
public:
    // `stdoutFile`: where standard output goes instead of the result (/dev/full, say).
    CliResult run(const QStringList& arguments, const QByteArray& lcAll = "C.UTF-8",
                  const QString& stdoutFile = {}) const
    {
        QProcess process;
        if (!stdoutFile.isEmpty())
            process.setStandardOutputFile(stdoutFile);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
        // An empty settings folder of the run's own: report.ini comes from the current folder.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), runtimeDir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("DORVAT_DEMO_LOCK_DIR"), runtimeDir.path());
        env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(lcAll));
        process.setProcessEnvironment(env);
        if (!workingDirectory.isEmpty())
            process.setWorkingDirectory(workingDirectory);
        process.start(QStringLiteral(DORVAT_BINARY_DIR "/dorvat-cli"), arguments);
        process.waitForFinished(120000);
        CliResult r;
        r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        r.out = process.readAllStandardOutput();
        r.err = process.readAllStandardError();
        return r;
    }

    // The directory dorvat-cli keeps its lock in (QTemporaryDir makes it private, as required).
    QTemporaryDir runtimeDir;
    // Where dorvat-cli runs; empty: the test's own current directory.
    QString workingDirectory;
};
