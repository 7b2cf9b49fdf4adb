#pragma once
// Ties the settings page to the application: the monitor fills the tables after every
// identification and refreshes the state row every second; Save hands the reconnection and the
// clearing of the old data back to the monitor.
class AppController;
class SettingsPage;

// Creates the page on the controller's window (owned by the window).
SettingsPage& attachSettingsPage(AppController& app);
