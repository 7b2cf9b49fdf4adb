#pragma once
// "Загрузить из прибора" (GetData): reads the session table, the record counter and every
// session's bytes, shows the gauge meanwhile and fills the session list. The window stays usable
// between chunks; Cancel or Esc stop the download, and a stopped or failed download keeps the
// data held before.
#include "core/measure/SessionDownload.h"

#include <QObject>

class CancelControl;
class DeviceActivity;
class Dorvat;
class SessionStore;
class SessionSummaryTable;
class TMainForm;

class DownloadAction : public QObject
{
    Q_OBJECT
public:
    DownloadAction(Dorvat& dorvat, SessionStore& store, TMainForm& window, SessionSummaryTable& summary,
                   DeviceActivity& activity, CancelControl& cancel, QObject* parent = nullptr);

    // The GetData handler; returns what became of the download (NotConnected also while another
    // operation holds the logger).
    measure::DownloadResult downloadSessions();

signals:
    // New sessions are held and the session list shows them: the data table, the charts and the
    // report rebuild themselves here; the online table restarts its rows.
    void sessionsDownloaded();

private:
    Dorvat& dorvat_;
    SessionStore& store_;
    TMainForm& window_;
    SessionSummaryTable& summary_;
    DeviceActivity& activity_;
    CancelControl& cancel_;
};
