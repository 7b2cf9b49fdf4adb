// What the device object takes from a data file and gives back to one.
#include "core/device/ConfigLayout.h"
#include "core/device/Dorvat.h"
#include "core/files/DataFileReader.h"
#include "core/files/DataFileWriter.h"
#include "core/files/DeviceFileMapping.h"
#include "core/measure/LimitCodes.h"
#include "core/measure/SessionStore.h"
#include "sim/VirtualHidBackend.h"
#include "tests/core/files/DataFileSamples.h"
#include "tests/support/SavedDataFile.h"

#include <gtest/gtest.h>

// A T logger with both the alarm and the delay bit keeps its settings in the delay block, which has
// no limits. A file from elsewhere may carry limits and other bytes in its alarm image: they are
// not taken, and the file the program saves keeps its bytes from then on.
TEST(DeviceFileMapping, AlarmAndDelayFileFromElsewhereOpensWithoutLimitsAndThenSavesStably)
{
    DataFileImage foreign = sampleImage(1, 0x08, 0x05, {2 * 6});
    const std::int16_t setLimit = 30 * 16;
    std::span<std::uint8_t> alarmImage(reinterpret_cast<std::uint8_t*>(foreign.configImage.data()),
                                       static_cast<std::size_t>(foreign.configImage.size()));
    field::set(alarmImage, cfg::b::highLimit, setLimit);

    VirtualHidBackend none{false};
    Dorvat opened(none);
    SessionStore store;
    ASSERT_TRUE(devicefile::applyImageToDevice(foreign, opened, store));
    EXPECT_EQ(opened.layout(), cfg::Layout::D);
    EXPECT_FALSE(measure::isLimitSet(measure::LimitKind::T,
                                     std::uint16_t(field::get(opened.configT, cfg::b::highLimit))));

    const QByteArray firstSave = savedFileBytes(opened, store);
    ASSERT_FALSE(firstSave.isEmpty());
    EXPECT_NE(firstSave, serializeDataFile(foreign).value_or(QByteArray())) << "the limit is dropped";
    const std::optional<DataFileImage> reread = parseDataFile(firstSave);
    ASSERT_TRUE(reread);
    Dorvat reopened(none);
    SessionStore reopenedStore;
    ASSERT_TRUE(devicefile::applyImageToDevice(*reread, reopened, reopenedStore));
    EXPECT_EQ(reopened.configDelay, opened.configDelay);
    EXPECT_EQ(savedFileBytes(reopened, reopenedStore), firstSave);
}
