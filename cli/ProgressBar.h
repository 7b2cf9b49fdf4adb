#pragma once
// A one-line progress bar on stderr, drawn only when stderr is a terminal: at most ten redraws a
// second (and one at the end), with the time left estimated from the pace so far.
#include <QString>
#include <cstdint>
#include <functional>

class ProgressBar
{
public:
    using MillisecondClock = std::function<std::int64_t()>;
    using Sink = std::function<void(const QString& text)>;

    ProgressBar(); // stderr, when it is a terminal; the steady clock
    // For tests: where the line goes and what time it is.
    ProgressBar(bool enabled, MillisecondClock clock, Sink sink);
    ~ProgressBar(); // ends the line if one was drawn

    void show(std::uint64_t done, std::uint64_t total, const QString& text);

    static constexpr std::int64_t kRedrawIntervalMs = 100;

private:
    bool enabled_;
    MillisecondClock clock_;
    Sink sink_;
    bool drawn_ = false;
    int lastPermille_ = -1;
    std::int64_t startMs_ = -1;
    std::int64_t lastDrawMs_ = 0;
};
