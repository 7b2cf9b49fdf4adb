#pragma once
// What a logger's type code and identification flags fix about it: values per record, the layout
// and length of its configuration block, and the length of its adjustment block.
#include <cstddef>
#include <cstdint>

namespace sim {

enum class ConfigLayout {
    A, // plain, 69 bytes
    B, // alarm variant of "T" and "2Pt", 77 bytes
    C, // alarm variant of "RHT", 81 bytes
    D, // start-delay variant, 69 bytes
};

class LoggerModel
{
public:
    // valueCountOverride (> 0) sets the values per record of unknown codes, whose count the
    // identification does not fix; they default to 3. "MA" and "2MV" record two values.
    LoggerModel(std::uint8_t typeCode, std::uint8_t idFlags, std::uint8_t extFlags,
                int valueCountOverride = 0);

    std::uint8_t typeCode() const { return typeCode_; }
    std::uint8_t idFlags() const { return idFlags_; }
    std::uint8_t extFlags() const { return extFlags_; }
    int valueCount() const { return valueCount_; }
    std::size_t recordSize() const { return static_cast<std::size_t>(valueCount_) * 2; }
    ConfigLayout layout() const { return layout_; }
    std::size_t configLength() const;
    // 0 for the models without an adjustment block ("MA", "2MV", unknown codes).
    std::size_t adjustmentLength() const;
    bool isAlarmVariant() const { return layout_ == ConfigLayout::B || layout_ == ConfigLayout::C; }
    bool humiditySensorOfFirstKind() const { return (idFlags_ >> 4) == 0x6; }

private:
    std::uint8_t typeCode_;
    std::uint8_t idFlags_;
    std::uint8_t extFlags_;
    int valueCount_;
    ConfigLayout layout_;
};

} // namespace sim
