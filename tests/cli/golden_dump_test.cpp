/*
 * Checks each golden data file against its CSV dump in two ways. In process, the file is read, its
 * image is applied to a device model with no hardware behind it, and the result is dumped with the
 * C locale. Through the command line, dump runs under a Russian locale and must give the same
 * bytes. The in-process check also saves what was loaded and requires the golden file back byte
 * for byte. One instance runs per name from goldenNames(), with '-' replaced by '_' to make valid
 * test names.
 */
#include "CliRunner.h"
#include "GoldenFiles.h"

#include "core/device/Dorvat.h"
#include "core/files/CsvWriter.h"
#include "core/files/DataFileReader.h"
#include "core/files/DeviceFileMapping.h"
#include "core/measure/SessionStore.h"
#include "sim/VirtualHidBackend.h"
#include "tests/support/SavedDataFile.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing golden CSV fails the
// emptiness check instead of matching an empty dump.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Golden : public ::testing::TestWithParam<QString>
{
protected:
    QString dvt() const { return goldenDir().filePath(GetParam() + QStringLiteral(".dvt")); }
    QByteArray expected() const { return fileBytes(goldenDir().filePath(GetParam() + QStringLiteral(".csv"))); }
};

} // namespace

TEST_P(Golden, DecodesToTheExpectedDump)
{
    DataFileProblem problem;
    const std::optional<DataFileImage> image = readDataFile(dvt(), &problem);
    ASSERT_TRUE(image) << problem.detail.toStdString();
    VirtualHidBackend none(false);
    Dorvat dorvat(none);
    SessionStore store;
    ASSERT_TRUE(devicefile::applyImageToDevice(*image, dorvat, store));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(CsvWriter(CsvWriter::Style::Dump, QLocale::c()).write(dorvat, store, out));
    EXPECT_FALSE(expected().isEmpty());
    EXPECT_EQ(out.data(), expected());

    // Saving what was opened gives the golden file back, byte for byte.
    EXPECT_EQ(savedFileBytes(dorvat, store), fileBytes(dvt()));
}

TEST_P(Golden, CommandLineDumpIsTheSameInAnyLocale)
{
    const CliRunner cli;
    const CliResult r = cli.run({QStringLiteral("dump"), dvt()}, "ru_RU.UTF-8");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, expected());
}

INSTANTIATE_TEST_SUITE_P(Models, Golden, ::testing::ValuesIn(goldenNames()),
                         [](const auto& info) {
                             QString name = info.param;
                             return name.replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });
