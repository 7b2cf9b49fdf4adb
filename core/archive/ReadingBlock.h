#pragma once
// How a block's readings of one channel lie in the database. SQLite keeps them packed: the float
// bits, each XORed with the one before, split into four byte planes and deflated; smooth readings
// leave mostly zero bytes, so a block takes less room than the records it came from. PostgreSQL
// keeps the plain little-endian floats, which the server compresses itself and SQL can decode
// (the view `reading`); they travel as bytes both ways, with no number text to write or read.
#include <QVariant>
#include <cstddef>
#include <span>
#include <vector>

namespace readingblock {

// Readings per block; a block never crosses a multiple of this record index.
constexpr std::size_t kReadings = 4096;

QVariant encode(std::span<const float> values, bool postgres);

// The `count` readings of a stored channel into `out`; false for a value that is no such block
// (of another length, or damaged).
bool decode(const QVariant& stored, bool postgres, std::size_t count, std::vector<float>& out);

} // namespace readingblock
