#pragma once
// The held sessions as records with a time and channel values, decoded on demand: the one walk
// over the data that the CSV and workbook writers share. It keeps its own copy of what decoding
// needs (the session bytes are shared, not copied), so it stays as it was when the device object
// or the store change afterwards, and another thread may read it meanwhile.
#include "core/device/SessionTable.h"
#include "core/measure/ModelContext.h"
#include "core/measure/SESSION.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class Dorvat;
class SessionStore;

namespace measure {

class SessionRecords
{
public:
    SessionRecords(const Dorvat& dorvat, const SessionStore& store);

    // Sessions that both the store and the session table know.
    std::size_t sessionCount() const { return sessions_.size(); }
    std::size_t recordCount(std::size_t s) const { return sessions_[s].recordCount(context_.valueCount); }
    std::size_t longestSession() const;
    std::size_t totalRecords() const;

    // Raw values per record, and channel values each record gives.
    std::uint32_t valueCount() const { return context_.valueCount; }
    std::size_t channelCount() const { return channels_; }

    // Clock seconds of record k of session s.
    std::int64_t clockTime(std::size_t s, std::size_t k) const;
    // Raw codes of record k of session s into raw[0 .. valueCount() - 1].
    void rawValues(std::size_t s, std::size_t k, std::span<std::uint16_t> raw) const;
    // Converted values of record k of session s into values[0 .. channelCount() - 1].
    void values(std::size_t s, std::size_t k, std::span<float> values) const;

private:
    ModelContext context_;
    std::size_t channels_ = 0;
    std::uint32_t period_ = 0;
    std::vector<SessionInfo> info_;
    std::vector<SESSION> sessions_;
};

} // namespace measure
