#pragma once
// A HID backend that times the devices behind it: every write and read of an opened device adds its
// duration to one counter. A download benchmark runs the program on top of it, so the virtual
// logger's own share of each iteration is measured in the same run, and the program's share is the
// rest of that iteration.
#include "core/device/HidBackend.h"

#include <chrono>
#include <cstdint>
#include <memory>

class TimedHidBackend : public HidBackend
{
public:
    explicit TimedHidBackend(HidBackend& inner) : inner_(inner) {}

    std::vector<std::string> enumerate() override { return inner_.enumerate(); }
    std::unique_ptr<HidDevice> open(const std::string& path) override
    {
        auto device = inner_.open(path);
        return device ? std::make_unique<TimedDevice>(std::move(device), nanoseconds_) : nullptr;
    }

    // Time spent inside the devices since the last reset.
    double deviceSeconds() const { return static_cast<double>(*nanoseconds_) * 1e-9; }
    void reset() { *nanoseconds_ = 0; }

private:
    using Clock = std::chrono::steady_clock;

    class TimedDevice : public HidDevice
    {
    public:
        TimedDevice(std::unique_ptr<HidDevice> inner, std::shared_ptr<std::int64_t> total)
            : inner_(std::move(inner)), total_(std::move(total)) {}
        std::u16string productString() override { return inner_->productString(); }
        IoStatus write(const std::uint8_t* report, std::size_t length) override
        {
            const auto start = Clock::now();
            const IoStatus status = inner_->write(report, length);
            add(start);
            return status;
        }
        IoStatus read(std::uint8_t* report, std::size_t length, int timeoutMs) override
        {
            const auto start = Clock::now();
            const IoStatus status = inner_->read(report, length, timeoutMs);
            add(start);
            return status;
        }

    private:
        void add(Clock::time_point start)
        {
            *total_ += std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
        }
        std::unique_ptr<HidDevice> inner_;
        std::shared_ptr<std::int64_t> total_;
    };

    HidBackend& inner_;
    std::shared_ptr<std::int64_t> nanoseconds_ = std::make_shared<std::int64_t>(0);
};

// Splits a download benchmark's iterations into the devices' share and the program's, both measured
// in the run: wrap each iteration in iteration(), then report() sets per-exchange counters in
// microseconds ("program_us", "logger_us") beside the benchmark's own time.
class DownloadShares
{
public:
    explicit DownloadShares(TimedHidBackend& backend) : backend_(backend) {}

    template <typename Body>
    bool iteration(Body&& body)
    {
        backend_.reset();
        const auto start = std::chrono::steady_clock::now();
        const bool ok = body();
        wall_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        device_ += backend_.deviceSeconds();
        ++iterations_;
        return ok;
    }

    template <typename State>
    void report(State& state, double exchangesPerIteration) const
    {
        if (iterations_ == 0)
            return;
        const double scale = 1e6 / (static_cast<double>(iterations_) * exchangesPerIteration);
        state.counters["program_us"] = (wall_ - device_) * scale;
        state.counters["logger_us"] = device_ * scale;
    }

private:
    TimedHidBackend& backend_;
    double wall_ = 0;
    double device_ = 0;
    std::int64_t iterations_ = 0;
};
