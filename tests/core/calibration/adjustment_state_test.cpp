#include "core/calibration/AdjustmentState.h"
#include "core/device/AdjustmentLayout.h"
#include "core/device/Checksum.h"
#include "core/device/ModelCode.h"

#include <gtest/gtest.h>
#include <functional>
#include <vector>

namespace {

// A sealed neutral block of the model, then `change` applied; resealed unless `damage`.
std::vector<std::uint8_t> block(std::uint8_t typeCode, const std::function<void(std::vector<std::uint8_t>&)>& change,
                                bool damage)
{
    std::vector<std::uint8_t> b(adj::length(typeCode), 0);
    b[0] = static_cast<std::uint8_t>(b.size());
    if (typeCode == model::k2Pt) {
        for (auto f : {adj::twoPt::factorySlope1, adj::twoPt::factorySlope2, adj::twoPt::userSlope1,
                       adj::twoPt::userSlope2})
            field::set(b, f, 1.0f);
    }
    if (typeCode == model::kK) {
        field::set(b, adj::k::factorySlope, 1.0f);
        field::set(b, adj::k::userSlope, 1.0f);
    }
    if (change)
        change(b);
    sealWithChecksum(b.data(), b.size());
    if (damage)
        b[1] ^= 0x40;
    return b;
}

struct StateCase
{
    const char* name;
    std::uint8_t typeCode;
    std::function<void(std::vector<std::uint8_t>&)> change;
    bool damage;
    bool user;
    bool crc;
};

} // namespace

TEST(AdjustmentState, WarningsPerModel)
{
    const StateCase cases[] = {
        {"2Pt neutral", model::k2Pt, {}, false, false, false},
        {"2Pt slope 1.0001", model::k2Pt, [](auto& b) { field::set(b, adj::twoPt::userSlope2, 1.0001f); }, false, true, false},
        {"2Pt offset", model::k2Pt, [](auto& b) { field::set(b, adj::twoPt::userOffset1, -0.3f); }, false, true, false},
        {"2Pt factory only", model::k2Pt, [](auto& b) { field::set(b, adj::twoPt::factoryOffset1, 0.7f); }, false, false, false},
        {"2Pt damaged", model::k2Pt, {}, true, false, true},
        {"K user slope", model::kK, [](auto& b) { field::set(b, adj::k::userSlope, 0.99f); }, true, true, true},
        {"K neutral", model::kK, {}, false, false, false},
        {"T damaged", model::kT, {}, true, false, true},
        {"T sealed", model::kT, {}, false, false, false},
        {"RHT damaged", model::kRHT, {}, true, false, true},
        {"PT damaged", model::kPT, {}, true, false, false},
        {"RHTP damaged", model::kRHTP, {}, true, false, false},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto b = block(c.typeCode, c.change, c.damage);
        const calib::AdjustmentWarnings w = calib::adjustmentWarnings(c.typeCode, b);
        EXPECT_EQ(w.userAdjustment, c.user);
        EXPECT_EQ(w.checksumFailed, c.crc);
    }
}

TEST(AdjustmentState, ShortImageCountsAsDamaged)
{
    const std::vector<std::uint8_t> shortT(4, 0);
    EXPECT_TRUE(calib::adjustmentWarnings(model::kT, shortT).checksumFailed);
}
