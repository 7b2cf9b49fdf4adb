#include "core/reports/AlarmAnalysis.h"

namespace reports {

namespace {

class RunSearch
{
public:
    RunSearch(const AlarmSearch& search, bool upper)
        : search_(search)
        , upper_(upper)
        , done_(!search.enabled)
    {}

    bool done() const { return done_; }

    void step(float value, std::size_t index)
    {
        if (done_)
            return;
        const bool beyond = upper_ ? value > search_.limit : value < search_.limit;
        if (beyond) {
            if (count_ == 0)
                start_ = index;
            ++count_;
            return;
        }
        close();
    }

    // Judges the run that ended (or the data ended in).
    void close()
    {
        if (done_ || count_ == 0)
            return;
        if (count_ >= 2 && count_ > search_.permitted) {
            done_ = true;
            result_ = {true, start_, static_cast<std::uint32_t>(count_ - 1)};
            return;
        }
        count_ = 0;
    }

    Violation result() const { return result_; }

private:
    AlarmSearch search_;
    bool upper_;
    bool done_;
    std::uint64_t count_ = 0;
    std::size_t start_ = 0;
    Violation result_;
};

} // namespace

AlarmResult analyseAlarm(std::span<const float> values, const AlarmSearch& low, const AlarmSearch& high)
{
    RunSearch lowRun(low, false);
    RunSearch highRun(high, true);
    for (std::size_t i = 0; i < values.size() && !(lowRun.done() && highRun.done()); ++i) {
        if (values[i] == kPlaceholderValue)
            continue;
        lowRun.step(values[i], i);
        highRun.step(values[i], i);
    }
    lowRun.close();
    highRun.close();
    return {lowRun.result(), highRun.result()};
}

QString durationText(std::int64_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace reports
