#pragma once
// The calibration pages' way to the logger. Every exchange of a page runs inside run(), which
// holds the one busy guard and refuses while anything else talks to the logger; the refresh
// routines that the monitor runs already hold it and call the device steps directly.
#include <cstdint>
#include <functional>
#include <vector>

class DeviceActivity;
class Dorvat;

class CalibrationLink
{
public:
    CalibrationLink(Dorvat& dorvat, DeviceActivity& activity) : dorvat_(dorvat), activity_(activity) {}

    Dorvat& device() const { return dorvat_; }

    // Runs `work` holding the guard; false (nothing run) without a logger or while another
    // operation or a monitor tick holds it.
    bool run(const std::function<void()>& work);

    // Logger is recording: the pages refuse to write.
    bool recording() const;

    // measureNow (with its wait) then readCurrent; false when either exchange fails.
    bool measure();
    // Reads the model's block into its image. A block whose length byte is wrong is still read
    // whole (the model's length), so a later re-seal keeps every byte the logger holds.
    bool readBlock();
    // A copy of the connected model's image, for an action to edit.
    std::vector<std::uint8_t> imageCopy() const;
    // Puts `edited` into the model's image, seals, writes and reads it back. When an exchange
    // fails the image is left as it was before and the answer is false.
    bool writeImage(const std::vector<std::uint8_t>& edited);

private:
    Dorvat& dorvat_;
    DeviceActivity& activity_;
};
