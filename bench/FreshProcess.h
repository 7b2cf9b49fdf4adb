#pragma once
// "First" figures in a fresh process: the benchmark program starts itself again with `--once`
// and the case's arguments, with its own empty user folders, and reads the numbers the child
// prints on its one line of output.
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>
#include <vector>

inline constexpr char kOnceFlag[] = "--once";

inline std::optional<std::vector<double>> runFreshProcess(const QStringList& arguments)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
        environment.insert(QLatin1String(name), home.path());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(home.path());
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), QStringList{QLatin1String(kOnceFlag)} + arguments);
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    std::vector<double> numbers;
    for (const QByteArray& word : child.readAllStandardOutput().simplified().split(' ')) {
        bool ok = false;
        numbers.push_back(word.toDouble(&ok));
        if (!ok)
            return std::nullopt;
    }
    return numbers;
}
