#pragma once
// Runs the built dorvat-cli with a private runtime directory, which also holds the demo logger's
// lock (so its lock is the test's own, as every user's is).
#include <QMap>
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
                  const QString& stdoutFile = {}, const QString& stdinFile = {}) const
    {
        QProcess process;
        if (!stdoutFile.isEmpty())
            process.setStandardOutputFile(stdoutFile);
        if (!stdinFile.isEmpty())
            process.setStandardInputFile(stdinFile);
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(lcAll));
        process.setProcessEnvironment(env);
        if (!workingDirectory.isEmpty())
            process.setWorkingDirectory(workingDirectory);
        process.start(program.isEmpty() ? QStringLiteral(DORVAT_BINARY_DIR "/dorvat-cli") : program, arguments);
        process.waitForFinished(120000);
        CliResult r;
        r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        r.out = process.readAllStandardOutput();
        r.err = process.readAllStandardError();
        return r;
    }

    // The environment every run gets: the private folders and `extraEnvironment`.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
        // Downloads go into the archive in the per-user data folder: the test's own.
        env.insert(QStringLiteral("XDG_DATA_HOME"), runtimeDir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), runtimeDir.filePath(QStringLiteral("config")));
        for (auto it = extraEnvironment.cbegin(); it != extraEnvironment.cend(); ++it)
            env.insert(it.key(), it.value());
        return env;
    }

    // Standard input from `stdinFile`.
    CliResult runWithInput(const QStringList& arguments, const QString& stdinFile) const
    {
        return run(arguments, "C.UTF-8", {}, stdinFile);
    }

    // The directory dorvat-cli keeps its lock in (QTemporaryDir makes it private, as required).
    QTemporaryDir runtimeDir;
    // A path for a file of the test's own inside that directory.
    QString temp(const char* name) const { return runtimeDir.filePath(QLatin1String(name)); }
    // Where dorvat-cli runs; empty: the test's own current directory.
    QString workingDirectory;
    // Set for every run besides the private folders.
    QMap<QString, QString> extraEnvironment;
    // The program run; empty: the build's dorvat-cli.
    QString program;
};
