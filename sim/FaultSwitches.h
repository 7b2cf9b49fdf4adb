#pragma once
// Which faults the virtual logger shows, and for which requests. A fault switched on applies to
// every request from then on; a scheduled one to a window of requests counted from now, so a test
// can damage, say, only the third chunk of a download.
#include <array>
#include <cstdint>

enum class Fault {
    IoError,      // write and read fail with IoError, the logger stays enumerated
    Silent,       // requests are taken, no answer comes: reads time out
    ShortAnswer,  // only the first bytes of the answer arrive: the read reports a short report
    Garbled,      // wrong echo byte and random bytes from byte 2 on
    WrongLengths, // adjustment length byte 200, session count byte 200 (beyond 21)
    Late,         // the answer comes after the host's read has timed out, before the next request
    Unplug,       // the logger is pulled out as this request arrives
};

namespace sim {

class FaultSwitches
{
public:
    static constexpr int kFaultKinds = 7;

    void set(Fault fault, bool on);
    void schedule(Fault fault, std::uint64_t afterRequests, std::uint64_t forRequests);
    void clear();
    // Whether `fault` applies to the request with this sequence number.
    bool active(Fault fault, std::uint64_t request) const;
    // Requests seen so far; the logger counts every write attempt.
    std::uint64_t requestsSeen() const { return seen_; }
    std::uint64_t nextRequest() { return seen_++; }

private:
    struct Window
    {
        bool on = false;
        std::uint64_t first = 0;
        std::uint64_t end = UINT64_MAX; // exclusive
    };
    std::array<Window, kFaultKinds> windows_ {};
    std::uint64_t seen_ = 0;
};

} // namespace sim
