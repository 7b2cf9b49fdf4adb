#pragma once
// The one busy guard of the logger. Everything that exchanges with the logger (download, erase,
// save or read of the configuration, state change, online sample, calibration, the monitor's
// tick) holds it for its whole duration, event processing included, so that nothing runs inside
// another's pauses and progress updates.
//
// Use:
//   const DeviceActivity::Operation operation(activity);
//   if (!operation)
//       return;            // refused: something else holds the logger
//   ... talk to the logger ...
//
//   activity.disableWhileRunning(ui->someAction);   // greyed out while any operation runs
//
// An operation is refused while another operation or a tick holds the guard; a tick is skipped
// (the monitor just waits for the next one) while anything holds it. Code that runs inside the
// tick (the handlers of its signals, such as the online sample) is covered by the tick's hold.
#include <QList>
#include <QObject>
#include <QPointer>

class DeviceActivity : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // An operation or a tick holds the guard.
    bool busy() const { return operations_ > 0 || ticking_; }
    // An operation (not a tick) holds the guard.
    bool operationRunning() const { return operations_ > 0; }

    // Holds the guard until destroyed, unless refused at construction (then false).
    class Operation
    {
    public:
        explicit Operation(DeviceActivity& activity);
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

        bool granted() const { return granted_; }
        explicit operator bool() const { return granted_; }

    private:
        DeviceActivity& activity_;
        bool granted_;
    };

    // The monitor's tick. Callers check busy() first; a tick never nests in an operation.
    class Tick
    {
    public:
        explicit Tick(DeviceActivity& activity) : activity_(activity) { activity_.ticking_ = true; }
        ~Tick() { activity_.ticking_ = false; }
        Tick(const Tick&) = delete;
        Tick& operator=(const Tick&) = delete;

    private:
        DeviceActivity& activity_;
    };

    // `target` (a QAction or a QWidget) is disabled when an operation begins and gets back the
    // enabled state it had then when the operation ends. Objects deleted meanwhile are forgotten.
    void disableWhileRunning(QObject* target);

signals:
    // An operation began (true) or the last one ended (false).
    void operationChanged(bool running);

private:
    void begin();
    void end();

    struct Held
    {
        QPointer<QObject> target;
        bool wasEnabled = true;
    };

    int operations_ = 0;
    bool ticking_ = false;
    QList<Held> held_;
};
