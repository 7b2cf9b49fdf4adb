/*
 * Handles "-" as a file name: stdin is read whole within a size bound, bytes are written to stdout
 * and flushed, and streams are named in messages. When stdout carries the data itself, summary
 * lines move to stderr.
 */
#include "cli/StandardStreams.h"

#include "cli/CliOptions.h"

#include <QFile>
#include <QFileInfo>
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
        // Reads pieces of at most 1 MiB, never asking past limit + 1. With limit 100 and 100 bytes
        // already read, the next read asks for 1 byte, and receiving it makes the input too long.
        const QByteArray piece = in.read(std::min<qint64>(1 << 20, limit + 1 - bytes.size()));
        if (piece.isEmpty()) {
            // An empty read is the end of input unless the device reports an error before its end.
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
    // A short write counts as a failure, as does a failed flush.
    if (!out.open(stdout, QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush()) {
        *error = QStringLiteral("cannot write to standard output: %1").arg(out.errorString());
        return false;
    }
    return true;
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
    // A file path is cut to its file name, so "/tmp/out/r.pdf" gives "r.pdf".
    return isStandardStream(output) ? streamName(output) : QFileInfo(output).fileName();
}
