#include "gui/calibration/CalibrationPages.h"

#include "core/calibration/PressureSymbolIni.h"
#include "gui/app/TMainForm.h"
#include "gui/calibration/CalibrationLink.h"
#include "gui/calibration/ClockCorrectionPanel.h"
#include "gui/calibration/FactoryPage.h"
#include "gui/calibration/OutputParameters.h"
#include "gui/calibration/UserAdjustmentPage.h"
#include "gui/monitor/ConnectionMonitor.h"
#include "gui/views/DataViews.h"

#include <QPointer>

CalibrationPages::CalibrationPages(TMainForm& window, Dorvat& dorvat, DeviceActivity& activity,
                                   ConnectionMonitor& monitor, DataViews& views, QObject* parent)
    : QObject(parent),
      link_(std::make_unique<CalibrationLink>(dorvat, activity)),
      factory_(new FactoryPage(window, *link_, this)),
      clock_(new ClockCorrectionPanel(window, *link_, this)),
      user_(new UserAdjustmentPage(window, *link_, *factory_, this))
{
    link_->adjustmentStateChanged = [this] { emit adjustmentStateChanged(); };
    // Nothing converts with a block that is not known to be the logger's.
    connect(this, &CalibrationPages::adjustmentStateChanged, &views, &DataViews::rebuildViews);
    clock_->dropConnection = [monitor = QPointer<ConnectionMonitor>(&monitor)] {
        if (monitor)
            monitor->dropConnection();
    };
    ConnectionMonitor::Hooks hooks = monitor.hooks();
    hooks.rebuildFactoryTable = [factory = QPointer<FactoryPage>(factory_)] {
        if (factory)
            factory->rebuildFactoryTable();
    };
    monitor.setHooks(std::move(hooks));
    // The per-model view set-up rebuilds this grid too once it exists; until then the
    // identification does it here.
    connect(&monitor, &ConnectionMonitor::loggerIdentified, user_, &UserAdjustmentPage::rebuildUserTable);

    window.setPressureSymbol(calib::readPressureSymbol(OutputParameters::reportIniPath()));
    if (TpUserForm* form = window.pUserForm()) {
        output_ = new OutputParameters(window, *form, *link_, this);
        output_->rebuildUserTable = [user = QPointer<UserAdjustmentPage>(user_)] {
            if (user)
                user->rebuildUserTable();
        };
        // The factory grid shows the block written (its checksum too), or the unknown state.
        connect(output_, &OutputParameters::outputParametersChanged, factory_, &FactoryPage::showHeldBlock);
    }
}

void CalibrationPages::rereadLogger()
{
    // Both grids show the block read now, which also ends an unknown state left by a failed write.
    link_->run([this] {
        factory_->rebuildFactoryTable();
        user_->rebuildUserTable();
    });
}

CalibrationPages::~CalibrationPages() = default;
