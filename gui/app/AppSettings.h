#pragma once
// Choices made when the program starts. The only one today is the demo mode, in which the
// connection monitor talks to the virtual logger instead of a USB device.
#include <QString>
#include <QStringList>
#include <optional>

struct AppSettings
{
    bool demo = false;
    // Model code of the virtual logger ("T", "RHT", ...); empty means the simulator's default.
    QString demoModel;
    // A data file to open at start (the one positional argument).
    QString dataFile;

    // Parses the program's arguments (without the program name). The program takes only
    // `--demo` or `--demo=MODEL` (see sim/DemoLogger.h for the names); anything else is refused
    // with a one-line reason in `error`.
    static std::optional<AppSettings> fromArguments(const QStringList& arguments, QString* error = nullptr);

    static QString usage();

    // The text of --help or --version (with its trailing newline) when asked for; such a request is
    // answered before any window exists. Empty otherwise.
    static QString answerWithoutWindow(const QStringList& arguments);
};
