#pragma once
// Model codes of the logger family, as answered by the identification command.
#include <QString>
#include <cstdint>

namespace model {

constexpr std::uint8_t kT = 1;
constexpr std::uint8_t kRHT = 2;
constexpr std::uint8_t k2Pt = 3;
constexpr std::uint8_t kK = 4;
constexpr std::uint8_t kMA = 5;
constexpr std::uint8_t kPT = 6;
constexpr std::uint8_t k2MV = 7;
constexpr std::uint8_t kRHTP = 9;

// "T", "RHT", "2Pt", "K", "MA", "PT", "2MV", "RHTP"; any other code is "UNDEF".
QString name(std::uint8_t typeCode);

// Channels a known model measures; 0 for unknown codes, whose count the identification leaves
// unchanged. "MA" and "2MV" have two: their data file holds two values per record, so any other
// count would make their data unsaveable or read back differently.
std::uint32_t channelCount(std::uint8_t typeCode);

// Raw values per record for a model measuring `channels` channels.
std::uint32_t valueCount(std::uint8_t typeCode, std::uint32_t channels);

} // namespace model
