#include "core/measure/SessionDownload.h"

#include "core/measure/SessionTableSnapshot.h"
#include "core/measure/SessionTiming.h"

#include <vector>

namespace measure {

namespace {

struct Range
{
    std::uint32_t first;
    std::uint32_t last;
};

std::vector<Range> sessionRanges(const Dorvat& dorvat)
{
    const std::size_t count = dorvat.effectiveSessionCount();
    std::vector<Range> ranges(count);
    for (std::size_t s = 0; s < count; ++s) {
        const SessionInfo& info = dorvat.sessionInfo[s];
        const bool running = s + 1 == count && dorvat.loggerState == Dorvat::StateOn;
        ranges[s] = {info.startAddress, running ? dorvat.activeSessionEnd() : info.endAddress};
    }
    return ranges;
}

} // namespace

Dorvat::RangeResult readAllSessionBytes(Dorvat& dorvat, SessionStore& into,
                                        const DownloadCallbacks& callbacks)
{
    const std::vector<Range> ranges = sessionRanges(dorvat);
    into.sessions.assign(ranges.size(), SESSION{});

    DownloadProgress progress;
    progress.sessionCount = ranges.size();
    for (const Range& r : ranges)
        progress.bytesTotal += rangeLength(r.first, r.last);

    for (std::size_t s = 0; s < ranges.size(); ++s) {
        QByteArray& bytes = into.sessions[s].bytes;
        bytes.reserve(static_cast<qsizetype>(rangeLength(ranges[s].first, ranges[s].last)));
        const std::uint64_t before = progress.bytesDone;
        progress.session = s;
        if (callbacks.progress)
            callbacks.progress(progress);
        std::function<void(int)> onPercent;
        if (callbacks.progress) {
            onPercent = [&](int) {
                progress.bytesDone = before + static_cast<std::uint64_t>(bytes.size());
                callbacks.progress(progress);
            };
        }
        const Dorvat::RangeResult result = dorvat.readMemoryRange(
            ranges[s].first, ranges[s].last, bytes, onPercent, callbacks.cancelled);
        if (result != Dorvat::RangeResult::Done)
            return result;
        progress.bytesDone = before + static_cast<std::uint64_t>(bytes.size());
    }
    if (callbacks.progress && !ranges.empty())
        callbacks.progress(progress);
    return Dorvat::RangeResult::Done;
}

DownloadResult downloadSessions(Dorvat& dorvat, SessionStore& store, const DownloadCallbacks& callbacks)
{
    if (!dorvat.connected)
        return DownloadResult::NotConnected;
    const SessionTableSnapshot held(dorvat);
    IoStatus status = dorvat.readSessionTable();
    if (status == IoStatus::Ok)
        status = dorvat.readCurrent();
    if (status != IoStatus::Ok) {
        held.restore(dorvat);
        return status == IoStatus::Unexpected ? DownloadResult::WrongAnswer : DownloadResult::Failed;
    }
    if (dorvat.effectiveSessionCount() == 0) {
        // The sessions held stay viewable, so the table describing them stays too.
        held.restore(dorvat);
        return DownloadResult::NoSessions;
    }
    SessionStore fresh;
    switch (readAllSessionBytes(dorvat, fresh, callbacks)) {
    case Dorvat::RangeResult::Done:
        store.swap(fresh);
        return DownloadResult::Done;
    case Dorvat::RangeResult::Cancelled:
        held.restore(dorvat);
        return DownloadResult::Cancelled;
    case Dorvat::RangeResult::WrongAnswer:
        held.restore(dorvat);
        return DownloadResult::WrongAnswer;
    case Dorvat::RangeResult::Failed:
        break;
    }
    held.restore(dorvat);
    return DownloadResult::Failed;
}

} // namespace measure
