// Answers of a broken or hostile logger: a HID device that answers every request from the fuzzer's
// bytes, driven through identification, the configuration read, the session table, the full
// download (then the summary and a dump of what came down) and the adjustment block (DeviceSteps.h).
//
// The input is a script, one answer after another. Each answer starts with a kind byte:
//   0 silent (the read times out; the buffer is scribbled on all the same)
//   1 I/O error
//   2 late: an answer (taken as kind 6) that arrives only with the next request's read
//   3 short: a count byte, then that many bytes from byte 1 on; the rest of the report is zero
//   4 full: 64 bytes from byte 1 on
//   5 garbled echo: the request comes back with up to 7 bytes replaced (position, value pairs)
//   6 echo and data: the request comes back with a start byte and a count byte choosing where
//     the following bytes overwrite it (a well-formed answer's shape)
//   7 the previous answer again
// When the script ends, the logger falls silent, so every input ends in bounded time.
#include "fuzz/DeviceSteps.h"


#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace {

using Report = std::array<std::uint8_t, kReportSize>;

class Script
{
public:
    Script(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool atEnd() const { return position_ >= size_; }
    std::uint8_t byte() { return atEnd() ? 0 : data_[position_++]; }
    // Up to `count` bytes into `out`; returns how many there were.
    std::size_t bytes(std::uint8_t* out, std::size_t count)
    {
        const std::size_t n = std::min(count, size_ - position_);
        std::memcpy(out, data_ + position_, n);
        position_ += n;
        return n;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

class ScriptedDevice : public HidDevice
{
public:
    explicit ScriptedDevice(Script& script) : script_(script) {}

    std::u16string productString() override { return u"Dorvat 2.0"; }

    IoStatus write(const std::uint8_t* report, std::size_t length) override
    {
        request_.fill(0);
        std::memcpy(request_.data(), report, std::min(length, request_.size()));
        return IoStatus::Ok;
    }

    IoStatus read(std::uint8_t* report, std::size_t length, int) override
    {
        length = std::min(length, kReportSize);
        Report answer{};
        IoStatus status = IoStatus::Ok;
        if (late_) {
            answer = *late_;
            late_.reset();
        } else {
            status = next(answer);
        }
        if (status == IoStatus::Ok) {
            previous_ = answer;
            std::memcpy(report, answer.data(), length);
        } else {
            // A failed read promises nothing about the buffer.
            std::memset(report, 0xEE, length);
        }
        return status;
    }

private:
    IoStatus next(Report& answer)
    {
        if (script_.atEnd())
            return IoStatus::Timeout;
        switch (script_.byte() % 8) {
        case 0:
            return IoStatus::Timeout;
        case 1:
            return IoStatus::IoError;
        case 2: {
            Report later{};
            echoAndData(later);
            late_ = later;
            return IoStatus::Timeout;
        }
        case 3: {
            const std::size_t count = script_.byte() % kReportSize;
            script_.bytes(answer.data() + 1, count);
            break;
        }
        case 4:
            script_.bytes(answer.data() + 1, kReportSize - 1);
            break;
        case 5: {
            answer = request_;
            const int edits = script_.byte() % 8;
            for (int i = 0; i < edits; ++i) {
                const std::size_t at = 1 + script_.byte() % (kReportSize - 1);
                answer[at] = script_.byte();
            }
            break;
        }
        case 6:
            echoAndData(answer);
            break;
        case 7:
            answer = previous_;
            break;
        }
        answer[0] = 0;
        return IoStatus::Ok;
    }

    void echoAndData(Report& answer)
    {
        answer = request_;
        const std::size_t start = 2 + script_.byte() % 8;
        const std::size_t count = std::min<std::size_t>(script_.byte(), kReportSize - start);
        script_.bytes(answer.data() + start, count);
        answer[0] = 0;
    }

    Script& script_;
    Report request_{};
    Report previous_{};
    std::optional<Report> late_;
};

class ScriptedBackend : public HidBackend
{
public:
    explicit ScriptedBackend(Script& script) : script_(script) {}
    std::vector<std::string> enumerate() override { return {"/dev/hidraw-fuzz"}; }
    std::unique_ptr<HidDevice> open(const std::string&) override
    {
        return std::make_unique<ScriptedDevice>(script_);
    }

private:
    Script& script_;
};

QString lockDirectory()
{
    static const fuzz::ScratchFile place(QStringLiteral("unused"));
    return place.directory();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Script script(data, size);
    ScriptedBackend backend(script);
    fuzz::NoWait noWait;
    Dorvat dorvat(backend, lockDirectory());
    dorvat.setPauseSeam(noWait);
    fuzz::runDeviceSteps(dorvat);
    return 0;
}
