#include "gui/monitor/DownloadAction.h"

#include "core/device/Dorvat.h"
#include "gui/app/TMainForm.h"
#include "gui/monitor/CancelControl.h"
#include "gui/monitor/DeviceActivity.h"
#include "gui/monitor/MainFormUi.h"
#include "gui/monitor/SessionSummaryTable.h"
#include "gui/monitor/ViolationRows.h"

DownloadAction::DownloadAction(Dorvat& dorvat, SessionStore& store, TMainForm& window,
                               SessionSummaryTable& summary, DeviceActivity& activity,
                               CancelControl& cancel, QObject* parent)
    : QObject(parent), dorvat_(dorvat), store_(store), window_(window), summary_(summary),
      activity_(activity), cancel_(cancel)
{
}

measure::DownloadResult DownloadAction::downloadSessions()
{
    if (!dorvat_.connected)
        return measure::DownloadResult::NotConnected;
    // The views rebuild inside the operation too: their progress lets events through.
    const DeviceActivity::Operation operation(activity_);
    if (!operation)
        return measure::DownloadResult::NotConnected;
    if (dorvat_.adjustmentUnknown) {
        // New records would be converted with coefficients that may not be the logger's.
        window_.showProgress(0, 0, 0, window_.dictionary().adj_must_reread);
        return measure::DownloadResult::Failed;
    }
    if (!window_.confirmDataLoss())
        return measure::DownloadResult::NotConnected;
    measure::DownloadResult result;
    {
        const CancelControl::Armed armed(cancel_);
        const QString reading = window_.dictionary()._reading;
        measure::DownloadCallbacks callbacks;
        callbacks.progress = [&](const measure::DownloadProgress& p) {
            window_.showProgress(0, qint64(p.bytesTotal), qint64(p.bytesDone), reading);
        };
        callbacks.cancelled = [this] { return cancel_.requested(); };
        result = measure::downloadSessions(dorvat_, store_, callbacks);
    }
    window_.showProgress(0, 100, 0, QString());

    switch (result) {
    case measure::DownloadResult::Done:
        summary_.fillSessionSummary(dorvat_, store_);
        emit sessionsDownloaded();
        // An alarm logger marks a crossed limit in its configuration while it records; a failed
        // read keeps the marks shown before.
        if ((dorvat_.alarmVariantT || dorvat_.alarmVariant2Pt || dorvat_.alarmVariantRHT)
            && dorvat_.rereadConfig() == IoStatus::Ok)
            showViolationRows(dorvat_, window_.dictionary(), *window_.ui()->infoTable);
        break;
    case measure::DownloadResult::Cancelled:
        window_.showProgress(0, 0, 0, window_.dictionary().download_cancelled);
        break;
    case measure::DownloadResult::Failed:
        window_.showProgress(0, 0, 0, window_.dictionary().download_failed);
        break;
    case measure::DownloadResult::WrongAnswer:
        window_.showProgress(0, 0, 0, window_.dictionary().download_wrong_answer);
        break;
    case measure::DownloadResult::NoSessions:
    case measure::DownloadResult::NotConnected:
        break;
    }
    return result;
}
