#pragma once
// "Стереть в приборе" (Erase): after a Yes to "alldata_del" the logger is switched off if it
// records, its session table emptied and read back, and it is identified again; the sessions held
// and their views are emptied. An erase the logger does not finish keeps the data held.
#include "core/device/Dorvat.h"

#include <QObject>

class ConnectionMonitor;
class DeviceActivity;
class TMainForm;

class EraseAction : public QObject
{
    Q_OBJECT
public:
    EraseAction(Dorvat& dorvat, TMainForm& window, ConnectionMonitor& monitor,
                DeviceActivity& activity, QObject* parent = nullptr);

    // The Erase handler; Declined also when no logger is connected or another operation runs.
    Dorvat::EraseResult eraseLoggerMemory();

private:
    Dorvat& dorvat_;
    TMainForm& window_;
    ConnectionMonitor& monitor_;
    DeviceActivity& activity_;
};
