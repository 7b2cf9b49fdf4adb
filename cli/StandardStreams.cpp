#include "cli/StandardStreams.h"

#include "cli/CliOptions.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

std::optional<QByteArray> readStandardInput(qint64 limit, QString* error)
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read standard input: %1").arg(in.errorString());
        return std::nullopt;
    }
    QByteArray bytes;
    // Read in pieces up to one byte past the limit, so a longer input is told apart.
    while (bytes.size() <= limit) {
        const QByteArray piece = in.read(std::min<qint64>(1 << 20, limit + 1 - bytes.size()));
        if (piece.isEmpty()) {
            if (!in.atEnd() && in.error() != QFileDevice::NoError) {
                *error = QStringLiteral("cannot read standard input: %1").arg(in.errorString());
                return std::nullopt;
            }
            break;
        }
        bytes += piece;
    }
    if (bytes.size() > limit) {
        *error = QStringLiteral("standard input is longer than the largest data file (%1 bytes)").arg(limit);
        return std::nullopt;
    }
    return bytes;
}

bool writeStandardOutput(const QByteArray& bytes, QString* error)
{
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush()) {
        *error = QStringLiteral("cannot write to standard output: %1").arg(out.errorString());
        return false;
    }
    return true;
}

int viaTemporaryFile(const QString& name, const std::function<int(const QString& path)>& write)
{
    const QTemporaryDir dir;
    if (!dir.isValid())
        return fail(ExitFailure, QStringLiteral("cannot make a temporary folder: %1").arg(dir.errorString()));
    const QString path = dir.filePath(name);
    if (const int code = write(path); code != ExitOk)
        return code;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(ExitFailure, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    QString error;
    if (!writeStandardOutput(file.readAll(), &error))
        return fail(ExitFailure, error);
    return ExitOk;
}

QString streamName(const QString& path)
{
    return isStandardStream(path) ? QStringLiteral("standard output") : path;
}

void printWritten(const QString& output, const QString& line)
{
    if (isStandardStream(output))
        printErr(line);
    else
        printOut(line);
}

QString writtenName(const QString& output)
{
    return isStandardStream(output) ? streamName(output) : QFileInfo(output).fileName();
}
