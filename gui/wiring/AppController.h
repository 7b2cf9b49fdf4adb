#pragma once
// Everything behind the main window that talks to a logger or holds its data: the HID backend
// (hidapi, or the virtual logger of the demo), the device object, the sessions held, the
// connection monitor and the handlers of the device and file menu items. It attaches itself to
// the window's actions and Timer1 from outside; tests build their own around a virtual backend.
#include "core/measure/SessionStore.h"
#include "sim/DemoSet.h"

#include <QObject>
#include <QString>
#include <memory>

class CancelControl;
class ConnectionMonitor;
class DataFileActions;
class DataViews;
class DeviceActivity;
class DownloadAction;
class Dorvat;
class EraseAction;
class HidBackend;
class OnlineMode;
class SessionSummaryTable;
class TMainForm;
class VirtualLogger;
class WorkbookExportAction;
struct AppSettings;

class AppController : public QObject
{
    Q_OBJECT
public:
    // hidapi, or with settings.demo the virtual loggers of settings.demoModels plugged in (their
    // state kept in settings.demoState, the fault of settings.demoFault switched on).
    // `lockDirectory`: see VUSB.
    AppController(TMainForm& window, const AppSettings& settings, const QString& lockDirectory = {});
    // `backend` is not owned and must outlive the controller. `lockDirectory`: see VUSB.
    AppController(TMainForm& window, HidBackend& backend, const QString& lockDirectory = {});
    ~AppController() override;

    Dorvat& device() { return *dorvat_; }
    ConnectionMonitor& monitor() { return *monitor_; }
    TMainForm& window() { return window_; }
    SessionStore& sessions() { return store_; }
    DeviceActivity& activity() { return *activity_; }
    CancelControl& cancelControl() { return *cancel_; }
    // The data table, the charts and the per-model set-up.
    DataViews& views() { return *views_; }
    OnlineMode& online() { return *online_; }
    // The virtual loggers settings.demo asks for (main() makes sure they can be made).
    static QStringList demoModelsOf(const AppSettings& settings);
    // The demo's (first) virtual logger; null otherwise.
    const std::shared_ptr<VirtualLogger>& demoLogger() const { return demoLogger_; }

    // Menu handlers (connected to the window's actions; tests call them directly).
    void downloadSessions();
    void eraseLoggerMemory();
    void saveDataFile();
    void openDataFile();
    void exportWorkbook();
    // Opens `path` without asking (a file named on the command line); true when it is held now.
    bool openDataFileAt(const QString& path);
    // Opens a data file's bytes (an archive entry) as a file is opened; true when held now.
    bool openDataFileBytes(const QByteArray& bytes);

signals:
    // New sessions are held (downloaded or read from a file) and the session list shows them:
    // the data table, the charts and the report rebuild themselves here.
    void sessionsLoaded();
    // After a download only: the online table restarts its row counter.
    void sessionsDownloaded();

private:
    struct Backend
    {
        DemoSet demo;
        std::unique_ptr<HidBackend> own;
        HidBackend* external = nullptr;
        bool demoMode = false;
    };
    static Backend backendFor(const AppSettings& settings);
    AppController(TMainForm& window, Backend backend, const QString& lockDirectory);
    void wireViews();
    void wireTimer();
    void wireActions();
    void operationChanged(bool running);

    TMainForm& window_;
    DemoSet demo_;
    std::shared_ptr<VirtualLogger> demoLogger_;
    std::unique_ptr<HidBackend> ownBackend_;
    std::unique_ptr<Dorvat> dorvat_;
    SessionStore store_;
    std::unique_ptr<DeviceActivity> activity_;
    std::unique_ptr<SessionSummaryTable> summary_;
    CancelControl* cancel_ = nullptr; // owned by the window
    std::unique_ptr<ConnectionMonitor> monitor_;
    std::unique_ptr<DownloadAction> download_;
    std::unique_ptr<EraseAction> erase_;
    std::unique_ptr<DataFileActions> files_;
    std::unique_ptr<WorkbookExportAction> workbookExport_;
    std::unique_ptr<DataViews> views_;
    std::unique_ptr<OnlineMode> online_;
    // Timer1 state around an exchange.
    bool timerWasActive_ = false;
};
