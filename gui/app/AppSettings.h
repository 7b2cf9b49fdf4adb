#pragma once
// Choices made when the program starts. The only one today is the demo mode, in which the
// connection monitor talks to the virtual logger instead of a USB device.
#include <QString>
#include <QStringList>
#include <optional>

struct AppSettings
{
    bool demo = false;
    // Model code of the (first) virtual logger ("T", "RHT", ...); empty means the simulator's default.
    QString demoModel;
    // Every virtual logger plugged in (--demo=T,RHT), canonical; empty: demoModel alone.
    QStringList demoModels;
    // Folder keeping the virtual loggers' state between runs (--demo-state DIR); empty: none.
    QString demoState;
    // The demo's fault switch (--demo-fault=KIND[@N], sim/DemoFault.h); empty: none.
    QString demoFault;
    // A data file to open at start (the one positional argument).
    QString dataFile;

    // Parses the program's arguments (without the program name): `--demo` or `--demo=MODEL,...`
    // (see sim/DemoLogger.h for the names), `--demo-state DIR`, `--demo-fault=KIND[@N]`, as
    // dorvat-cli takes them, and one data file; anything else is refused with a one-line reason in
    // `error`.
    static std::optional<AppSettings> fromArguments(const QStringList& arguments, QString* error = nullptr);

    static QString usage();

    // The text of --help or --version (with its trailing newline) when asked for; such a request is
    // answered before any window exists. Empty otherwise.
    static QString answerWithoutWindow(const QStringList& arguments);
};
