#pragma once
// The connection monitor: the main window's Timer1 tick. While no logger is connected it looks for
// one ten times a second; a logger found is identified and its menus switched on; from then on
// every second it checks that the logger still answers and shows its clock in LogTime.
//
// The data held (sessions, session table, views) survives a lost logger and the return of the same
// one; a different logger (model, serial or name) discards it.
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class DeviceActivity;
class Dorvat;
class SessionStore;
class SessionSummaryTable;
class TMainForm;

class ConnectionMonitor : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSearchIntervalMs = 100;
    static constexpr int kConnectedIntervalMs = 1000;

    // Refresh routines of other pages run on every identification, in this order around the
    // loggerIdentified signal; each may stay empty.
    struct Hooks
    {
        std::function<void()> rebuildFactoryTable;  // before loggerIdentified
        std::function<void()> setupModelViews;      // after it
        std::function<void()> refillChartSideTable; // gTable, last
    };

    ConnectionMonitor(Dorvat& dorvat, SessionStore& store, TMainForm& window,
                      SessionSummaryTable& summary, DeviceActivity& activity,
                      QObject* parent = nullptr);

    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }
    const Hooks& hooks() const { return hooks_; }

    bool isConnected() const;
    // After a configuration, manufacture-date or clock-correction write: the next tick reconnects.
    // Clears connected, interval 100 ms, LogTime = "reconnection".
    void dropConnection();

    // One tick; Timer1 calls it, tests call it directly.
    void monitorTick();

    // The menus as the connection state wants them (after a long operation gave them back).
    void refreshMenus();
    // Discards the data of the previous logger: session table entries, sessions and every view.
    void discardHeldData();
    // Empties the sessions and the views but keeps the session table (after an erase re-read it).
    void clearHeldSessions();
    // The identity replaced without a connection (an opened file, an erase): the refresh routines
    // run as after a connection, and the data held now belongs to this identity.
    void identityReplaced();

signals:
    // After every identification: a connection with its identification sequence, an erase that
    // identified the logger again, and an opened data file (then isConnected() is false). The
    // settings table fills itself here.
    void loggerIdentified();
    // After each valid readState of a tick: the settings table updates its state row.
    void stateRead();
    // The data held was discarded or emptied: the views must clear.
    void dataCleared();
    // Connected tick with the online menu item checked: the online mode takes its sample here.
    void onlineTick();

private:
    struct Identity
    {
        std::uint8_t typeCode;
        std::uint32_t serialNumber;
        QString name;
        bool operator==(const Identity&) const = default;
    };

    void tickConnected();
    void tickSearching();
    void showSearching();
    void showOpenProblem(int openResult);
    void clearOpenProblem();
    void runRefreshRoutines();
    void showClock();
    // LogTime's text in its large type, smaller when the text is too long for the panel.
    void showLogTime(const QString& text);
    void setIntervalMs(int milliseconds);
    void takeNameFromConfig();
    Identity currentIdentity() const;

    Dorvat& dorvat_;
    SessionStore& store_;
    TMainForm& window_;
    SessionSummaryTable& summary_;
    DeviceActivity& activity_;
    Hooks hooks_;
    // Whom the data held belongs to; none until the first connection or file.
    std::optional<Identity> remembered_;
    // The missing permission was told (once per appearance) and is in LogTime's hint.
    bool permissionShown_ = false;
    int logTimePointSize_;
};
