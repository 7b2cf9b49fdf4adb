#pragma once
// The settings tab: the parameter table `pTable` and the information table `infoTable` of the
// main window, filled from the device object, edited in place and written back by Save. The
// page owns the row registry, the editors, the profile row and the writer; the application
// wires it to the connection monitor through the hooks and slots below.
#include "core/config/SettingsRows.h"

#include <QObject>
#include <functional>
#include <memory>

class Clock;
class ConfigurationWriter;
class DeviceActivity;
class Dorvat;
class LimitFilters;
class ProfileRow;
class QLabel;
class QTableWidget;
class QWidget;
class ProfileMenu;
class SettingsCellDelegate;
class SettingsFiller;
class SettingsGrid;
class TMainForm;

class SettingsPage : public QObject
{
    Q_OBJECT
public:
    // `dorvat`, `activity` (the busy guard) and `clock` must outlive the page. Registers and lays
    // out the tables and lists the profiles, as the main window's creation does.
    SettingsPage(TMainForm& window, Dorvat& dorvat, DeviceActivity& activity, const Clock& clock);
    SettingsPage(TMainForm& window, Dorvat& dorvat, DeviceActivity& activity);
    ~SettingsPage() override;

    // What Save does to the rest of the program once the logger has been written.
    std::function<void()> clearViews;      // empty the session table, data table and charts
    std::function<void()> dropConnection;  // clear `connected`, search every 100 ms
    std::function<void()> loggerReread;    // after Read: the other pages re-read the logger too

    const SettingsRows& rows() const { return rows_; }
    SettingsGrid& grid() { return *grid_; }
    ProfileRow& profiles() { return *profiles_; }
    QTableWidget& pTable() const { return pTable_; }
    QTableWidget& infoTable() const { return infoTable_; }
    int startTypeChoice() const { return startTypeChoice_; }

public slots:
    // After a translation file (TMainForm::translationApplied): captions, header, buttons and
    // lists in the new language, and the tables filled again when a logger is connected.
    void retranslate();
    void registerSettingsRows();
    void layoutSettingsTables();
    void fillSettingsTables();
    // The monitor's state reading: shown in the state row while that row is visible.
    void updateStateRow();
    // The logger's configuration block fails its checksum (a write was cut off): says so and, on
    // Yes, saves the settings shown again. Nothing when the block is sound or no logger is there.
    void offerRewrite();

    void runRowButton(int column, int row);
    void applyListChoice(const QString& key, int item, const QString& text);
    void applyCheckBox(const QString& key, bool checked);

signals:
    // An alarm logger's limits are now in the data filters: redraw the charts' limit lines.
    void limitFiltersApplied();

private:
    void connectTable();
    QStringList listItems(const QString& key);
    void showLimitRows(bool shown, const char* value, const char* humidity, const char* time);

    TMainForm& window_;
    Dorvat& dorvat_;
    DeviceActivity& activity_;
    const Clock& clock_;
    QTableWidget& pTable_;
    QTableWidget& infoTable_;
    QWidget* focusTarget_;
    QLabel* logTime_;

    SettingsRows rows_;
    std::unique_ptr<SettingsGrid> grid_;
    SettingsCellDelegate* delegate_;
    std::unique_ptr<LimitFilters> filters_;
    std::unique_ptr<SettingsFiller> filler_;
    std::unique_ptr<ProfileRow> profiles_;
    ProfileMenu* profileMenu_ = nullptr;
    std::unique_ptr<ConfigurationWriter> writer_;
    int startTypeChoice_ = 0;
    // The tables show a logger's or a data file's settings (a new language lays them out anew).
    bool filled_ = false;
};
