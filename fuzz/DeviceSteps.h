#pragma once
// What the device-answer fuzzer asks of a logger, in order. The seed recorder runs the same steps
// against the virtual logger, so its recordings answer exactly these requests.
#include "core/device/Dorvat.h"
#include "core/device/PauseSeam.h"
#include "core/files/CsvWriter.h"
#include "core/measure/SessionDownload.h"
#include "core/measure/SessionStore.h"
#include "core/measure/SessionSummary.h"
#include "fuzz/FuzzSupport.h"

#include <QLocale>

namespace fuzz {

class NoWait : public PauseSeam
{
public:
    int pause(int milliseconds) override { return milliseconds; }
    void processEvents() override {}
};

inline void downloadAndView(Dorvat& dorvat)
{
    // Data held from before: a download that does not finish must leave it exactly as it was.
    SessionStore store;
    store.sessions.emplace_back(QByteArray("\x01\x02\x03\x04", 4));
    const SessionStore before = store;
    const sessiontable::Image tableBefore = dorvat.sessionTableImage;
    const std::uint8_t countBefore = dorvat.sessionCount;

    measure::DownloadCallbacks callbacks;
    std::uint64_t lastDone = 0;
    callbacks.progress = [&](const measure::DownloadProgress& p) {
        require(p.session < p.sessionCount, "progress names a session of the download");
        require(p.bytesDone >= lastDone, "progress never goes back");
        lastDone = p.bytesDone;
    };
    const measure::DownloadResult result = measure::downloadSessions(dorvat, store, callbacks);
    if (result != measure::DownloadResult::Done) {
        require(store == before, "a download that does not finish keeps the sessions held");
        require(dorvat.sessionTableImage == tableBefore && dorvat.sessionCount == countBefore,
                "a download that does not finish keeps the session table held");
        return;
    }
    require(store.size() == dorvat.effectiveSessionCount(), "one session per table entry");
    measure::summarizeSessions(dorvat, store);
    DiscardDevice out;
    require(CsvWriter(CsvWriter::Style::Dump, QLocale::c()).write(dorvat, store, out),
            "downloaded sessions dump");
}

// Opens the logger and runs every reading step. Each step runs even when the one before failed:
// the program may come back to any of them on a later tick.
inline void runDeviceSteps(Dorvat& dorvat)
{
    if (dorvat.openLink() != VUSB::kOpened)
        return;
    dorvat.connected = true;
    dorvat.identificationSequence();
    dorvat.readConfig();
    dorvat.readState();
    dorvat.readClock();
    dorvat.readCurrent();
    dorvat.readSessionTable();
    downloadAndView(dorvat);
    dorvat.readAdjustmentBlock();
    (void)dorvat.modelText();
    (void)dorvat.firmwareText();
}

} // namespace fuzz
