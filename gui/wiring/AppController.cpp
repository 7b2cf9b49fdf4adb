/*
 * Builds the device stack from the settings and wires its parts together. backendFor picks hidapi
 * or a virtual backend holding the demo loggers and a scheduled fault. The private constructor
 * builds the device over whichever backend it is given, then the monitor, download, erase, file,
 * export and online parts, which share the store, summary table and activity. Signals from these
 * parts drive the unsaved mark, the views and the online rows, Timer1 is paused around each device
 * exchange, and menu actions reach the parts through forwarding handlers. On destruction the
 * archive connection and exchange hooks go first, then the demo state is saved.
 */
#include "gui/wiring/AppController.h"

#include "core/device/Dorvat.h"
#include "core/device/HidapiBackend.h"
#include "gui/app/AppSettings.h"
#include "gui/app/TMainForm.h"
#include "gui/archive/ArchiveConnection.h"
#include "gui/files/DataFileActions.h"
#include "gui/files/WorkbookExportAction.h"
#include "gui/monitor/CancelControl.h"
#include "gui/monitor/ConnectionMonitor.h"
#include "gui/monitor/DeviceActivity.h"
#include "gui/monitor/DownloadAction.h"
#include "gui/monitor/EraseAction.h"
#include "gui/monitor/MainFormUi.h"
#include "gui/monitor/OnlineMode.h"
#include "gui/monitor/SessionSummaryTable.h"
#include "gui/views/DataViews.h"
#include "sim/DemoFault.h"
#include "sim/DemoLogger.h"
#include "sim/VirtualHidBackend.h"
#include "sim/VirtualLogger.h"

#include <QTimer>
#include <cstdio>

// An explicit list wins; otherwise the single demoModel, or kDefaultDemoModel when that is empty,
// so the result always has one entry at least.
QStringList AppController::demoModelsOf(const AppSettings& settings)
{
    if (!settings.demoModels.isEmpty())
        return settings.demoModels;
    return {settings.demoModel.isEmpty() ? QLatin1String(kDefaultDemoModel) : settings.demoModel};
}

AppController::Backend AppController::backendFor(const AppSettings& settings)
{
    Backend backend;
    if (!settings.demo) {
        backend.own = std::make_unique<HidapiBackend>();
        return backend;
    }
    backend.demoMode = true;
    auto virtualBackend = std::make_unique<VirtualHidBackend>();
    QString error;
    const std::optional<DemoFault> fault = DemoFault::parse(settings.demoFault, &error);
    // With the Unopenable fault, one other device is plugged in and no logger is added.
    if (fault && fault->kind == DemoFault::Kind::Unopenable) {
        virtualBackend->addOtherDevice(u"Dorvat 2.0", false);
    } else if (fault && fault->kind != DemoFault::Kind::Absent) {
        // main() has tried the state folder already; a set that cannot be made now plays no logger.
        if (std::optional<DemoSet> set = DemoSet::make(demoModelsOf(settings), settings.demoState, &error)) {
            for (const DemoSet::Member& member : set->members)
                virtualBackend->addLogger(member.logger);
            // The fault is scheduled on the first logger of the set only.
            fault->scheduleOn(*set->members.front().logger);
            backend.demo = std::move(*set);
        }
    }
    // The virtual backend is owned by the controller whether or not any logger was plugged into
    // it.
    backend.own = std::move(virtualBackend);
    return backend;
}

AppController::AppController(TMainForm& window, const AppSettings& settings, const QString& lockDirectory)
    : AppController(window, backendFor(settings), lockDirectory)
{
}

// The caller's backend goes in as external, with nothing owned and demo mode off, so the device
// uses it and the controller never deletes it.
AppController::AppController(TMainForm& window, HidBackend& backend, const QString& lockDirectory)
    : AppController(window, Backend{{}, nullptr, &backend, false}, lockDirectory)
{
}

// Members are initialised in declaration order, which matches this list: demoLogger_ reads demo_
// after the move, and dorvat_ falls back to ownBackend_ when no external backend is given; in demo
// mode an empty lockDirectory becomes demoLockDirectory().
AppController::AppController(TMainForm& window, Backend backend, const QString& lockDirectory)
    : window_(window),
      demo_(std::move(backend.demo)),
      demoLogger_(demo_.members.empty() ? nullptr : demo_.members.front().logger),
      ownBackend_(std::move(backend.own)),
      dorvat_(std::make_unique<Dorvat>(backend.external ? *backend.external : *ownBackend_,
                                       backend.demoMode && lockDirectory.isEmpty() ? demoLockDirectory() : lockDirectory)),
      activity_(std::make_unique<DeviceActivity>()),
      summary_(std::make_unique<SessionSummaryTable>(*window.ui()->sessTable, window.dictionary())),
      cancel_(new CancelControl(window))
{
    if (backend.demoMode)
        dorvat_->link.setLockName(QByteArray(kDemoLockName));
    // The parts hold references to the members built above, so they are made after them and, being
    // declared later, destroyed before them.
    monitor_ = std::make_unique<ConnectionMonitor>(*dorvat_, store_, window_, *summary_, *activity_);
    download_ = std::make_unique<DownloadAction>(*dorvat_, store_, window_, *summary_, *activity_, *cancel_);
    erase_ = std::make_unique<EraseAction>(*dorvat_, window_, *monitor_, *activity_);
    files_ = std::make_unique<DataFileActions>(*dorvat_, store_, window_, *monitor_, *summary_, *activity_);
    workbookExport_ = std::make_unique<WorkbookExportAction>(*dorvat_, store_, window_, *activity_, *cancel_);
    online_ = std::make_unique<OnlineMode>(*dorvat_, window_);

    // What a download brings is held nowhere else until saved or archived (the archive, which hears
    // of the download next, clears the mark); what is cleared is gone anyway.
    connect(download_.get(), &DownloadAction::sessionsDownloaded, this, [this] {
        window_.setDataUnsaved(true);
        window_.setOpenFile({});
    });
    // Qt calls these slots in the order they were connected, so the unsaved mark is set first,
    // then sessionsDownloaded listeners (the archive among them), then sessionsLoaded ones.
    connect(download_.get(), &DownloadAction::sessionsDownloaded, this, &AppController::sessionsDownloaded);
    connect(download_.get(), &DownloadAction::sessionsDownloaded, this, &AppController::sessionsLoaded);
    connect(download_.get(), &DownloadAction::sessionsDownloaded, online_.get(), &OnlineMode::restartRows);
    connect(monitor_.get(), &ConnectionMonitor::onlineTick, online_.get(), &OnlineMode::sampleIfDue);
    connect(files_.get(), &DataFileActions::fileOpened, this, &AppController::sessionsLoaded);
    connect(monitor_.get(), &ConnectionMonitor::dataCleared, this, [this] {
        window_.setDataUnsaved(false);
        window_.setOpenFile({});
    });
    connect(&window_, &TMainForm::openFileRequested, files_.get(), &DataFileActions::openChosenFile);
    connect(&window_, &TMainForm::translationApplied, this, [this] { summary_->retranslate(); });
    connect(activity_.get(), &DeviceActivity::operationChanged, this, &AppController::operationChanged);
    // The wiring needs every part above; wireViews also creates views_ and gives online_ its chart
    // sink.
    wireViews();
    wireTimer();
    wireActions();
}

AppController::~AppController()
{
    // The archive's connection is a child that unhooks its write journal from the device: it goes
    // while the device, a member destroyed before the children, is still there.
    qDeleteAll(findChildren<ArchiveConnection*>(Qt::FindDirectChildrenOnly));
    // Both hooks capture this and the timer; they are cleared so no exchange during the rest of
    // destruction calls into the controller.
    dorvat_->beforeExchange = nullptr;
    dorvat_->afterExchange = nullptr;
    // The demo's loggers as the user left them, for the next run (and dorvat-cli) to find.
    QString error;
    // A failed save is only reported on stderr; destruction goes on.
    if (!demo_.save(&error))
        std::fprintf(stderr, "dorvat: %s\n", qPrintable(error));
}

void AppController::wireViews()
{
    views_ = std::make_unique<DataViews>(window_, *dorvat_, store_);
    online_->setChartSink(&views_->liveSink());
    // The views rebuild before anyone else hears of the new sessions (the report reads them).
    connect(this, &AppController::sessionsLoaded, views_.get(), &DataViews::sessionsLoaded);
    connect(monitor_.get(), &ConnectionMonitor::dataCleared, views_.get(), &DataViews::clearViews);
    // The monitor reaches the views only through this hook, without holding views_.
    ConnectionMonitor::Hooks hooks;
    hooks.setupModelViews = [this] { views_->setupModelViews(); };
    monitor_->setHooks(std::move(hooks));
}

void AppController::wireTimer()
{
    QTimer* timer = window_.timer1();
    // No tick may run inside an exchange; the timer counts its interval anew after each one.
    dorvat_->beforeExchange = [this, timer] {
        // timerWasActive_ records whether the timer ran, so a timer that was already stopped stays
        // stopped after the exchange.
        timerWasActive_ = timer->isActive();
        if (timerWasActive_)
            timer->stop();
    };
    dorvat_->afterExchange = [this, timer] {
        if (timerWasActive_)
            timer->start();
    };
    connect(timer, &QTimer::timeout, monitor_.get(), &ConnectionMonitor::monitorTick);
}

void AppController::wireActions()
{
    Ui::TMainForm* ui = window_.ui();
    connect(ui->GetData, &QAction::triggered, this, &AppController::downloadSessions);
    connect(ui->Erase, &QAction::triggered, this, &AppController::eraseLoggerMemory);
    connect(ui->N12, &QAction::triggered, this, &AppController::saveDataFile);
    connect(ui->m_openfile, &QAction::triggered, this, &AppController::openDataFile);
    connect(ui->N14, &QAction::triggered, this, &AppController::exportWorkbook);
    connect(ui->m_online, &QAction::triggered, online_.get(), &OnlineMode::switchOnline);
}

// While an operation runs, every device and file action is disabled. When it ends, save and export
// come back at once, and the monitor decides the rest from the connection.
void AppController::operationChanged(bool running)
{
    Ui::TMainForm* ui = window_.ui();
    if (running) {
        for (QAction* action : {ui->GetData, ui->Erase, ui->m_online, ui->m_openfile, ui->N12, ui->N14})
            action->setEnabled(false);
        return;
    }
    ui->N12->setEnabled(true);
    ui->N14->setEnabled(true);
    monitor_->refreshMenus();
}

// The handlers only forward, so tests and menu items take the same path.
void AppController::downloadSessions()
{
    download_->downloadSessions();
}

void AppController::eraseLoggerMemory()
{
    erase_->eraseLoggerMemory();
}

void AppController::saveDataFile()
{
    files_->saveDataFile();
}

void AppController::openDataFile()
{
    files_->openDataFile();
}

void AppController::exportWorkbook()
{
    workbookExport_->exportWorkbook();
}

bool AppController::openDataFileAt(const QString& path)
{
    return files_->openDataFileAt(path);
}

bool AppController::openDataFileBytes(const QByteArray& bytes)
{
    return files_->openDataFileBytes(bytes);
}
