#pragma once
// The way to the loggers for the subcommands that talk to one: the hidapi backend, or with --demo
// one or several virtual loggers (their state kept in files with --demo-state). Lists the loggers,
// picks the one --serial or --device names (or the only one present), and tells apart "no
// logger", "busy" and "present but not openable".
#include "cli/CliOptions.h"
#include "cli/CliWriteJournal.h"
#include "core/device/Dorvat.h"
#include "sim/DemoSet.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class VirtualLogger;

struct ListedDevice
{
    std::string path;
    QString product;
    QString serial; // as the enumeration gives it; may be empty
    bool openable = false;
};

class LoggerConnection
{
public:
    // Nothing (and `error` set) for an unknown demo model or fault, or a demo state that cannot
    // be read.
    static std::unique_ptr<LoggerConnection> create(const CliOptions& options, QString* error);
    ~LoggerConnection();

    // Every HID device whose product string is the logger's.
    std::vector<ListedDevice> loggers();
    // Whether another program holds the logger's lock now.
    bool lockHeldElsewhere() const;

    // The loggers the command talks to: the one --serial or --device names, the only one present,
    // or with `all` every one. ExitOk, or the code after printing why (none present, none
    // matching, several present and none chosen: ExitUsage naming them).
    int choose(std::vector<ListedDevice>* chosen, bool all = false);
    // Opens and identifies the logger at `path` with a fresh device object (dropping the one
    // before and its lock); ExitOk, or the code after printing the reason.
    int connect(const std::string& path);
    // As connect(), saying nothing: false when it cannot be opened or does not answer.
    bool identifyQuietly(const std::string& path);
    // choose() one, then connect() to it.
    int connectChosen();

    // The end of a command: writes the demo loggers' state files when --demo-state was given.
    // Returns `code`, or ExitFailure (after saying why) when a state could not be written.
    int finish(int code);

    Dorvat& dorvat() { return *dorvat_; }
    bool isDemo() const { return !hidapi_; }

private:
    LoggerConnection() = default;
    std::vector<ListedDevice> listedByBackend();
    // The logger's serial number: the enumeration's, or asked from the logger when it gave none.
    QString serialOf(const ListedDevice& device);
    bool matches(const ListedDevice& device);
    // A fresh device object for the logger at `path`, the one before closed (its lock freed).
    Dorvat& prepare(const std::string& path);

    CliOptions options_;
    std::unique_ptr<HidBackend> backend_;
    bool hidapi_ = false;
    DemoSet demoLoggers_;
    // Devices the demo backend shows, with the product strings it gives them.
    std::vector<ListedDevice> demoCatalogue_;
    // Declared before the device object, which is told of every write to it.
    CliWriteJournal writeJournal_;
    std::unique_ptr<Dorvat> dorvat_;
    bool interruptPartWay_ = false;
    std::uint64_t exchanges_ = 0;
};

// The frame of a command that talks to one logger, or with --all to every one present in turn:
// makes the connection, opens and identifies each chosen logger, runs `action` on it, and finishes
// (the demo's state kept). With --all a logger that failed gets its line on stdout too. Returns the
// exit code of the first that failed (Ctrl-C ends the round).
int runOnChosenLogger(const CliOptions& options, const std::function<int(Dorvat& dorvat)>& action);
