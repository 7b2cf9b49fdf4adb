#pragma once
// Small helpers the command-line tests share: a text file written for a run, and a logger's
// `info --json` as an object.
#include "CliRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

// Writes `text` to `path`, making its folder first.
inline void writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// `info --json` plus `arguments`, expected to succeed with valid JSON.
inline QJsonObject infoJson(const CliRunner& cli, const QStringList& arguments)
{
    const CliResult r = cli.run(QStringList{"info", "--json"} + arguments);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    return doc.object();
}
