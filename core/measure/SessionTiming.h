#pragma once
// Time and size rules of downloaded sessions: record k of a session was taken at the session's
// start time + k × period; a session's end time follows from its address span. All arithmetic is
// 64-bit: a long period times a full ring does not fit in 32 bits.
#include "core/device/SessionTable.h"
#include "core/measure/SessionStore.h"

#include <QDateTime>
#include <cstdint>

namespace measure {

// Byte count of session s divided by the record size, 0 when there is no such session.
std::size_t recordCountOf(const SessionStore& store, std::uint32_t valueCount, std::size_t s);

// Clock seconds of record k.
std::int64_t recordTime(const SessionInfo& info, std::uint32_t period, std::size_t k);

// Wall-clock date and time of clock seconds that may lie beyond 32 bits.
QDateTime clockDateTime(std::int64_t clockSeconds);

// startTime + period × bytes / record size, bytes = endAddress − startAddress (plus the ring size
// when the session wraps), the product taken before the truncating division. Addresses are bounded
// to the ring first. Saturates at the largest clock second; a record size of 0 gives the start.
std::uint32_t sessionEndTime(const SessionInfo& info, std::uint32_t period, std::uint32_t valueCount);

// The same end for a session whose table end address may not be final (the last session of a
// table read while the logger recorded, as a data file keeps it): from the bytes held instead,
// counted as the address span a read of them had.
std::uint32_t heldSessionEndTime(const SessionInfo& info, std::uint32_t period, std::uint32_t valueCount,
                                 std::size_t heldBytes);

// Bytes the ring read of first..last (inclusive, wrapping when last < first) delivers.
std::uint64_t rangeLength(std::uint32_t first, std::uint32_t last);

} // namespace measure
