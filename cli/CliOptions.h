#pragma once
// Command line of dorvat-cli: the options every subcommand shares, the exit codes and the one-line
// error report.
#include <QString>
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
    ExitCancelled = 130,  // Ctrl-C
};

struct CliOptions
{
    QString command;
    bool help = false;
    bool demo = false;
    QString demoModel = QStringLiteral("RHT");
    QString demoFault; // testing aid: absent, unopenable, silent, unplug, interrupt
    QString output;
    bool raw = false;
    QString exportFormat; // export: "csv" or "xlsx"; empty: by the output's extension
    QString reportIni;    // export to xlsx: the report settings with the title texts
    QStringList files;
};

// Parses the arguments after the program name. On a usage error returns nothing and sets `error`.
std::optional<CliOptions> parseOptions(const QStringList& arguments, QString* error);

QString helpText();

// Prints "dorvat-cli: <message>" on stderr and returns `code`.
int fail(int code, const QString& message);

// A line on stdout / stderr, UTF-8.
void printOut(const QString& line);
void printErr(const QString& line);
