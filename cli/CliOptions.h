#pragma once
// Command line of dorvat-cli: the options every subcommand shares, the exit codes and the one-line
// error report.
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>
#include <optional>

enum ExitCode : int {
    ExitOk = 0,
    ExitFailure = 1,      // anything else: the output cannot be written, the data cannot be stored
    ExitUsage = 2,        // wrong usage
    ExitNoLogger = 3,     // no logger found
    ExitBusy = 4,         // another program holds the logger
    ExitNoPermission = 5, // a logger is present but cannot be opened
    ExitNoAnswer = 6,     // the logger stopped answering
    ExitDamagedFile = 7,  // the data file is damaged
    ExitNoData = 8,       // the logger holds no records: nothing saved
    ExitWrongAnswer = 9,  // the logger answered wrongly twice in a row
    ExitCancelled = 130,  // Ctrl-C
};

// "-" as a file name: standard input or standard output.
inline bool isStandardStream(const QString& path)
{
    return path == QLatin1String("-");
}

struct CliOptions
{
    QString command;
    bool help = false;
    bool version = false;
    // The man page of the program, in roff (the build makes the installed page with it).
    bool manPage = false;
    bool demo = false;
    QStringList demoModels; // canonical (sim/DemoLogger.h); the default model when --demo is bare
    QString demoModel;      // the first of them
    // Testing aid: absent, unopenable, interrupt, or silent, unplug, short, garbled, late,
    // wrong-length with an optional "@N" (the request, from 1, it hits).
    QString demoFault;
    QString demoState;  // folder of the demo loggers' state files; empty: none kept
    QString serial;     // the logger chosen by serial number
    QString device;     // the logger chosen by device path
    QString output;
    bool raw = false;
    bool timeOffsets = false; // dump: times with their UTC offset
    QString exportFormat; // export: "csv" or "xlsx"; empty: by the output's extension
    // export to xlsx and report: the report settings (title texts, and the report's limits).
    QString reportIni;
    QStringList files;
    // report: limits (slot 0..5: upper1, lower1, ... lower3) and time window.
    QList<QPair<int, QString>> reportLimits;
    QString reportFrom;
    QString reportTo;
    QString reportLanguage; // "ru" (default) or "en": the report's texts
    bool json = false;
    bool yes = false;
    bool all = false;
    std::optional<qint64> count;
    // configure: the profile, and the settings options (name without dashes, value) in order.
    QString profile;
    QString profileFile;
    QList<QPair<QString, QString>> settings;
    // download: keep the download out of the archive.
    bool noArchive = false;
    // archive: everything after the command word, parsed by the command itself.
    QStringList commandArguments;
};

// "--upper1" ... "--lower3" for limit slot 0..5.
QString cliLimitOption(int slot);

// Parses the arguments after the program name. On a usage error returns nothing and sets `error`.
std::optional<CliOptions> parseOptions(const QStringList& arguments, QString* error);

QString helpText();
// One command's usage and options; empty for an unknown command.
QString commandHelpText(const QString& command);
QString versionText();
QString manPageText();

// Prints "dorvat-cli: <message>" on stderr and returns `code`.
int fail(int code, const QString& message);

// A line on stdout / stderr, UTF-8.
void printOut(const QString& line);
void printErr(const QString& line);

// Flushes stdout; when anything written there was lost (a full disk, a closed pipe), turns a
// successful `code` into ExitFailure and says so on stderr.
int finishStandardOutput(int code);
