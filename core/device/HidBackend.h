#pragma once
// The seam between the program and the HID devices of the machine: hidapi for real loggers, the
// virtual logger for tests and the demo. Reports always travel as 65 bytes with the report ID in
// byte 0, whatever the platform's own read returns.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Unexpected: an answer came, but not a whole answer to the request sent (short, wrong echo or
// framing); it is never taken as data.
enum class IoStatus { Ok, Timeout, IoError, Unexpected };

constexpr std::size_t kReportSize = 65;
// The product string buffer of the platform call: 512 bytes, 256 UTF-16 units.
constexpr std::size_t kProductStringUnits = 256;

// One opened HID device interface.
class HidDevice
{
public:
    virtual ~HidDevice() = default;
    // The product string as UTF-16 code units, without a terminating zero.
    virtual std::u16string productString() = 0;
    // One blocking write of a whole report (byte 0 = report ID 0).
    virtual IoStatus write(const std::uint8_t* report, std::size_t length) = 0;
    // One read of a whole report into `report` (byte 0 = 0, the answer from byte 1 on), waiting
    // at most timeoutMs milliseconds (0: only what is already queued). A report shorter than a
    // whole one gives Unexpected.
    virtual IoStatus read(std::uint8_t* report, std::size_t length, int timeoutMs) = 0;
};

class HidBackend
{
public:
    virtual ~HidBackend() = default;
    // Paths of the HID device interfaces present now, in enumeration order.
    virtual std::vector<std::string> enumerate() = 0;
    // Opens one interface for reading and writing; nullptr when it cannot be opened.
    virtual std::unique_ptr<HidDevice> open(const std::string& path) = 0;
    // The product string the system lists for `path` without opening it (so a device that cannot
    // be opened can still be recognised); empty when unknown.
    virtual std::u16string listedProduct(const std::string& path)
    {
        (void)path;
        return {};
    }
};
