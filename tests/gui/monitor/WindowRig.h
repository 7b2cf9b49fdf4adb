#pragma once
// The main window with its controller around a virtual HID backend: a private lock directory and
// current directory, scripted message boxes and file dialogs, Timer1 stopped (tests tick by hand)
// and a pause that never waits but lets a test act between the chunks of a long operation.
#include "core/device/Dorvat.h"
#include "core/device/PauseSeam.h"
#include "gui/app/TMainForm.h"
#include "gui/monitor/ConnectionMonitor.h"
#include "gui/wiring/AppController.h"
#include "sim/VirtualHidBackend.h"
#include "sim/VirtualLogger.h"
#include "tests/gui/app/CurrentDirectory.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedMessages.h"

#include <QAction>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

class StepPause : public PauseSeam
{
public:
    // Runs `onPause` (a pause lets events through too).
    int pause(int milliseconds) override
    {
        if (onPause)
            onPause(milliseconds);
        return milliseconds;
    }
    // Runs before every memory chunk; `onEvents` gets the count so far.
    void processEvents() override
    {
        ++calls;
        if (onEvents)
            onEvents(calls);
    }

    int calls = 0;
    std::function<void(int)> onEvents;
    std::function<void(int)> onPause;
};

class WindowRig
{
public:
    // A logger with `setup` is plugged in unless `plugged` is false.
    explicit WindowRig(const VirtualLoggerSetup& setup = {}, bool plugged = true)
    {
        window.timer1()->stop();
        window.setMessages(&messages);
        window.setFileDialogs(&dialogs);
        controller.device().setPauseSeam(pause);
        logger = addLogger(setup);
        if (!plugged)
            logger->unplug();
    }

    std::shared_ptr<VirtualLogger> addLogger(const VirtualLoggerSetup& setup)
    {
        auto added = std::make_shared<VirtualLogger>(setup);
        added->setRequestLogging(false);
        backend.addLogger(added);
        return added;
    }

    void tick() { controller.monitor().monitorTick(); }

    QAction* action(const char* name) const { return window.findChild<QAction*>(QLatin1String(name)); }
    QString logTime() const { return window.findChild<QLabel*>(QStringLiteral("LogTime"))->text(); }
    QString status() const { return window.findChild<QLabel*>(QStringLiteral("status"))->text(); }
    QTableWidget* sessTable() const { return window.findChild<QTableWidget*>(QStringLiteral("sessTable")); }

    // Every cell text of sessTable, row by row.
    QStringList sessTexts() const
    {
        QStringList texts;
        QTableWidget* grid = sessTable();
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < 4; ++c)
                texts << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        return texts;
    }
    QString sessCell(int row, int column) const
    {
        QTableWidgetItem* item = sessTable()->item(row, column);
        return item ? item->text() : QString();
    }

    // `count` bytes of the logger's ring from `first` on, wrapping at its end.
    QByteArray ringBytes(std::uint32_t first, std::uint32_t count) const
    {
        QByteArray out;
        for (std::uint32_t i = 0; i < count; ++i)
            out.append(static_cast<char>(logger->ring().at(first + i)));
        return out;
    }

    CurrentDirectory cwd;
    QTemporaryDir lockDir;
    VirtualHidBackend backend{false};
    std::shared_ptr<VirtualLogger> logger;
    TMainForm window{AppSettings{}};
    ScriptedMessages messages;
    ScriptedFileDialogs dialogs;
    StepPause pause;
    AppController controller{window, backend, lockDir.path()};
};
