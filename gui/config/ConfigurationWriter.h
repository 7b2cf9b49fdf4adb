#pragma once
// The Read and Save buttons of the settings table. Save checks every edited cell in a fixed
// order, keeps what passed in the device object, asks before anything is written (the logger's
// recordings are lost), then switches the logger off, empties its session table, writes the
// configuration, sets its clock, restarts it and leaves the reconnection to the monitor.
// Both take the busy guard and do nothing while another operation holds the logger.
#include "core/config/ConfigSettings.h"
#include "core/config/ConfigurationSave.h"

#include <QString>
#include <functional>

class Clock;
class DeviceActivity;
class Dictionary;
class Dorvat;
class MessageSeam;
class ProfileRow;
class SettingsGrid;

class ConfigurationWriter
{
public:
    struct Hooks
    {
        std::function<MessageSeam&()> messages;
        std::function<void()> refill;            // fillSettingsTables
        std::function<int()> startTypeChoice;    // 0 by time, 1 by button
        std::function<void()> clearViews;        // the session table and charts of the old data
        std::function<void()> dropConnection;    // the monitor searches and reconnects
        std::function<void(const QString&)> showLogTime;
        // The question with a note in front when unsaved data would be lost too; unset: as is.
        std::function<QString(const QString&)> dataLossQuestion;
    };

    ConfigurationWriter(Dorvat& dorvat, DeviceActivity& activity, const Dictionary& dictionary,
                        SettingsGrid& grid, ProfileRow& profiles, const Clock& clock, Hooks hooks);

    // Identification and start-up reads, then a refill.
    void readLogger();
    void saveConfiguration();

private:
    void reread();
    void store(const ConfigSettings& settings);
    configsave::WriteResult writeSequence(const ConfigSettings& settings);

    Dorvat& dorvat_;
    DeviceActivity& activity_;
    const Dictionary& d_;
    SettingsGrid& grid_;
    ProfileRow& profiles_;
    const Clock& clock_;
    Hooks hooks_;
};
