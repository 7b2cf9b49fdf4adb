#pragma once
// The calibration pages' way to the logger. Every exchange of a page runs inside run(), which
// holds the one busy guard and refuses while anything else talks to the logger; the refresh
// routines that the monitor runs already hold it and call the device steps directly.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class DeviceActivity;
class Dorvat;
class MessageSeam;
class QString;

class CalibrationLink
{
public:
    // What the logger holds after a write, as far as it could be read back.
    enum class WriteOutcome {
        Written,   // the new block
        Unchanged, // the write failed and the logger still holds the old block
        Other,     // a block that is neither (part of the new one, or refused): now shown
        Unknown,   // it could not be read back: the old image is kept, marked unknown
        Refused,   // nothing sent: no block for this model, or an image of another length
    };

    CalibrationLink(Dorvat& dorvat, DeviceActivity& activity) : dorvat_(dorvat), activity_(activity) {}

    Dorvat& device() const { return dorvat_; }

    // Called when the held block becomes unknown after a failed write, or known again after a read,
    // so the views stop or start converting with it.
    std::function<void()> adjustmentStateChanged;

    // Another operation holds the guard: true after showing `text`, so a click is answered with
    // a message rather than ignored.
    bool refusedWhileBusy(MessageSeam& messages, const QString& text) const;
    // Runs `work` holding the guard; false (nothing run) without a logger or while another
    // operation or a monitor tick holds it.
    bool run(const std::function<void()>& work);

    // Logger is recording: the pages refuse to write.
    bool recording() const;

    // measureNow (with its wait) then readCurrent; false when either exchange fails.
    bool measure();
    // Reads the model's block into its image (checked, once retried); the image is unchanged
    // when that fails.
    bool readBlock();
    // A copy of the connected model's image, for an action to edit.
    std::vector<std::uint8_t> imageCopy() const;
    // Puts `edited` into the model's image, seals and writes it, then reads the block back,
    // whether the write went through or not, so the image is what the logger holds. Only when
    // that read fails is the image the one from before, marked unknown. `kind`: the write as the
    // device object's journal names it.
    WriteOutcome writeImage(const std::vector<std::uint8_t>& edited, const QString& kind);

private:
    WriteOutcome writeSent(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& sent);
    void reportStateChange();

    Dorvat& dorvat_;
    DeviceActivity& activity_;
    bool reportedUnknown_ = false;
};
