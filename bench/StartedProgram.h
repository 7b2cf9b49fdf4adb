#pragma once
// The program as a user starts it, for the benchmarks that time what the user waits for: the main
// window with every page attached, shown at a given size, with no logger plugged in. File dialogs
// and message boxes are answered through the window's seams.
#include "bench/GuiBenchMain.h"
#include "bench/PeakMemory.h"
#include "core/memory/ProcessHeap.h"
#include "gui/app/AppWindows.h"
#include "gui/app/FileDialogSeam.h"
#include "gui/app/TAboutForm.h"
#include "gui/app/TMainForm.h"
#include "gui/calibration/CalibrationPages.h"
#include "gui/wiring/AppController.h"
#include "gui/wiring/ArchiveWiring.h"
#include "gui/wiring/CalibrationWiring.h"
#include "gui/wiring/PageLinks.h"
#include "gui/wiring/ReportWiring.h"
#include "gui/wiring/SettingsWiring.h"
#include "sim/VirtualHidBackend.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <ctime>

// Every open dialog answers with one file.
class ChosenFile : public FileDialogSeam
{
public:
    QString openFileName(const FileDialogRequest&) override { return path; }
    QString saveFileName(const FileDialogRequest&) override { return {}; }
    QString path;
};

// Tells when a widget was painted.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget* target) : target_(target) { target->installEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object == target_ && event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
    bool painted = false;

private:
    QWidget* target_;
};

// Runs the event loop until `watch` saw a paint and nothing more is waiting: what the user sees
// as the window done. The waiting costs no CPU.
inline bool runUntilPainted(PaintWatch& watch)
{
    QElapsedTimer wall;
    wall.start();
    while (!watch.painted && wall.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    // Whatever the paint queued (a replot, a second layout pass) runs too.
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return watch.painted;
}

inline double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}


struct StartedProgram
{
    enum Page { Charts, Table, Settings };

    StartedProgram(int width, int height, Page page)
    {
        heap::prepareForLargeData(); // as the program's main() does once its windows are built
        window().timer1()->stop(); // no logger to look for: the monitor's ticks are not what is timed
        window().setMessages(&answers);
        window().setFileDialogs(&dialogs);
        linkPages(controller, calibration, report);
        windows.aboutForm().hide(); // "Продолжить" was pressed
        window().resize(width, height);
        const char* sheet = page == Charts ? "TabSheet3" : page == Table ? "TabSheet2" : "TabSheet1";
        window().findChild<QTabWidget*>("PageControl1")->setCurrentWidget(window().findChild<QWidget*>(sheet));
        window().show();
        PaintWatch shown(&window());
        runUntilPainted(shown);
    }
    TMainForm& window() { return windows.mainForm(); }

    QTemporaryDir lockDir;
    AnswerYes answers;
    ChosenFile dialogs;
    VirtualHidBackend backend{false};
    AppWindows windows{AppSettings{}};
    AppController controller{windows.mainForm(), backend, lockDir.path()};
    SettingsPage& settings = attachSettingsPage(controller);
    CalibrationPages& calibration = attachCalibrationPages(controller, &settings);
    reports::ReportPage& report = reports::attachReportPage(controller);
    ArchiveParts archive = attachArchive(controller);
};
