#pragma once
// Ties the report page to the application: new data, identified loggers and opened files keep
// the report settings in step.
class AppController;

namespace reports {

class ReportPage;

// Creates the page on the controller's window (owned by the window).
ReportPage& attachReportPage(AppController& app);

} // namespace reports
