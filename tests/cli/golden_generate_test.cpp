// Writes the golden files from deterministic virtual loggers. Runs only when asked:
//   DORVAT_WRITE_GOLDEN=1 ./test_cli --gtest_filter=GoldenFiles.Generate
#include "GoldenFiles.h"
#include "tests/core/session/LoggerRig.h"

#include "core/files/CsvWriter.h"
#include "core/files/DataFileWriter.h"
#include "core/files/DeviceFileMapping.h"
#include "core/measure/SessionDownload.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Builds the virtual logger for a golden name such as "RHT-A". The part before the first '-' picks
// the type code from the table. The parts "A" and "D" set bits 0x01 and 0x04 of extFlags.
VirtualLoggerSetup goldenSetup(const QString& name)
{
    static const struct { const char* model; std::uint8_t code; } models[] = {
        {"T", 1}, {"RHT", 2}, {"2Pt", 3}, {"K", 4}, {"MA", 5}, {"PT", 6}, {"2MV", 7}, {"RHTP", 9},
    };
    const QStringList parts = name.split(QLatin1Char('-'));
    VirtualLoggerSetup setup;
    // A model missing from the table leaves typeCode at the setup's default.
    for (const auto& m : models)
        if (parts[0] == QLatin1String(m.model))
            setup.typeCode = m.code;
    // Type codes 2 and 9, the RHT and RHTP entries, start with idFlags 0x60.
    if (setup.typeCode == 2 || setup.typeCode == 9)
        setup.idFlags = 0x60;
    if (parts.contains(QStringLiteral("A")))
        setup.extFlags |= 0x01;
    if (parts.contains(QStringLiteral("D")))
        setup.extFlags |= 0x04;
    // Any extension bit also sets 0x08 in idFlags. RHT-A therefore ends with 0x68.
    if (setup.extFlags)
        setup.idFlags |= 0x08;
    // Serial, seed and period are fixed so each run writes the same bytes. For example, RHT gets
    // serial 0x1002.
    setup.serial = static_cast<std::uint16_t>(0x1000 + setup.typeCode);
    setup.seed = 7;
    setup.period = 60;
    setup.name = QStringLiteral("Golden ") + name;
    return setup;
}

} // namespace

TEST(GoldenFiles, Generate)
{
    if (qEnvironmentVariableIsEmpty("DORVAT_WRITE_GOLDEN"))
        GTEST_SKIP() << "set DORVAT_WRITE_GOLDEN=1 to rewrite tests/fixtures/dvt";
    ASSERT_TRUE(goldenDir().mkpath(QStringLiteral(".")));
    for (const QString& name : goldenNames()) {
        SCOPED_TRACE(name.toStdString());
        LoggerRig rig(goldenSetup(name));
        // Both sessions start at fixed timestamps, so the files do not depend on when they are
        // generated.
        rig.logger->addSession(1709648400, 20); // 2024-03-05 14:20:00
        rig.logger->addSession(1709730000, 15);
        ASSERT_TRUE(rig.connect());
        SessionStore store;
        ASSERT_EQ(measure::downloadSessions(*rig.dorvat, store), measure::DownloadResult::Done);
        const std::optional<DataFileImage> image = devicefile::imageFromDevice(*rig.dorvat, store);
        ASSERT_TRUE(image);
        ASSERT_TRUE(writeDataFile(goldenDir().filePath(name + QStringLiteral(".dvt")), *image));
        QFile csv(goldenDir().filePath(name + QStringLiteral(".csv")));
        ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
        // Written with the C locale, the same style that golden_dump_test compares against.
        ASSERT_TRUE(CsvWriter(CsvWriter::Style::Dump, QLocale::c()).write(*rig.dorvat, store, csv));
    }
}
