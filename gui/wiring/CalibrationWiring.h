#pragma once
// Hooks the calibration pages into the application.
class AppController;
class CalibrationPages;
class SettingsPage;

// Creates the pages and hooks them into the monitor (every identification, erase and opened file
// rebuilds the factory grid, every identification the user adjustment grid) and into the settings
// table's Read button. The pressure symbol is taken from report.ini.
CalibrationPages& attachCalibrationPages(AppController& app, SettingsPage* settings = nullptr);
