#pragma once
// The pages are built apart; here they learn of each other: the per-model set-up relabels the
// report settings rows, and a change of the "PT" output parameters runs the set-up again.
class AppController;
class CalibrationPages;

namespace reports {
class ReportPage;
}

void linkPages(AppController& app, CalibrationPages& calibration, reports::ReportPage& report);
