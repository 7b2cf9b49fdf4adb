#pragma once
// Manufacture date (DateTimePicker1, Button15) and clock-drift correction (TimeCorrection,
// Button16) of the factory tab. Both write the configuration block: the logger is switched off
// unless it already is, the block is written, the logger restarted and the monitor reconnects.
#include <QObject>
#include <functional>

class CalibrationLink;
class TMainForm;

class ClockCorrectionPanel : public QObject
{
    Q_OBJECT
public:
    ClockCorrectionPanel(TMainForm& window, CalibrationLink& link, QObject* parent = nullptr);

    // The monitor searches again ("reconnection" in LogTime); set by the wiring.
    std::function<void()> dropConnection;

public slots:
    void writeManufactureDate();  // Button15
    void writeClockCorrection();  // Button16

private:
    // False when an exchange failed; the monitor reconnects either way.
    bool writeConfiguration(const QString& kind);

    TMainForm& window_;
    CalibrationLink& link_;
};
