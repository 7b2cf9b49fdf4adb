#pragma once
// The calibration pages of the main window, wired to the application: the factory tab (block
// grid, manufacture date, clock correction), the user adjustment grid and the output parameters
// of the pressure model. Created once per controller and owned by it (gui/wiring attaches them).
#include <QObject>
#include <memory>

class CalibrationLink;
class ClockCorrectionPanel;
class ConnectionMonitor;
class DataViews;
class DeviceActivity;
class Dorvat;
class FactoryPage;
class OutputParameters;
class TMainForm;
class UserAdjustmentPage;

class CalibrationPages : public QObject
{
    Q_OBJECT
public:
    // `parent` owns the pages; the others must outlive them.
    CalibrationPages(TMainForm& window, Dorvat& dorvat, DeviceActivity& activity, ConnectionMonitor& monitor,
                     DataViews& views, QObject* parent);
    ~CalibrationPages() override;

    FactoryPage& factory() { return *factory_; }
    ClockCorrectionPanel& clockCorrection() { return *clock_; }
    UserAdjustmentPage& userAdjustment() { return *user_; }
    // Null when the window has no output-parameters window attached.
    OutputParameters* outputParameters() { return output_; }

    // The settings table's Read: the factory and user adjustment grids read the logger again.
    void rereadLogger();

signals:
    // The adjustment block held became unknown (a failed write) or known again (a read).
    void adjustmentStateChanged();

private:
    std::unique_ptr<CalibrationLink> link_;
    FactoryPage* factory_;
    ClockCorrectionPanel* clock_;
    UserAdjustmentPage* user_;
    OutputParameters* output_ = nullptr;
};
