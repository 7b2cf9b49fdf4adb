/*
 * Builds throttled progress callbacks that move the window's gauge during a pass over the shown
 * sessions' records, with the caption followed by the session's number written in the locale's
 * format.
 */
#include "gui/views/SessionProgress.h"

#include "gui/app/TMainForm.h"
#include "gui/views/ShownSessions.h"

#include <QLocale>

namespace {

// The gauge moves once per this many records at most.
constexpr std::size_t kProgressBlock = 1 << 16;

} // namespace

std::function<void(std::size_t, std::size_t, std::size_t)> sessionProgress(TMainForm& window,
                                                                           const ShownSessions& data,
                                                                           const QString& caption)
{
    const QString text = caption + QLatin1Char(' ');
    // window and data are captured by reference, so the callback must not outlive them; reported
    // keeps the last done value shown.
    return [&window, &data, text, reported = std::size_t(0)](std::size_t s, std::size_t done,
                                                              std::size_t total) mutable {
        // The first and the last call of a session always pass. Between them, a call passes only
        // after at least kProgressBlock more records: blocks of 4096 update at 0, 65536, 131072
        // and so on. A new session starts again at done 0, which resets reported.
        if (done != 0 && done != total && done - reported < kProgressBlock)
            return;
        reported = done;
        window.showProgress(0, qint64(total), qint64(done), text + QLocale().toString(data.sessions[s].number));
    };
}
