/*
 * Holds the subcommands and options as two constexpr arrays and answers every lookup on them.
 * commandTable and optionTable hand out the whole arrays as spans in table order. findCommand and
 * findOption search them by exact name and return a pointer into the static array, which stays
 * valid for the whole run and is never owned by the caller. optionApplies decides from an option's
 * space-separated command list, and from the command's logger flag, whether that command accepts
 * the option. Each command row's run pointer leads to its function in Commands.h, so adding a row
 * also needs that function.
 */
#include "cli/CommandTable.h"

#include "cli/Commands.h"

namespace {

// Each row follows CommandSpec: name, run, logger, needsOutput, files, usage, summary, details.
// logger is true for list, info, download, configure, erase, set-clock, start, stop and watch,
// which is what lets the "@logger" options reach them. needsOutput is set only for download,
// export and report. files is 1 for dump, export and report, 0 for the logger commands, and -1 for
// archive and help, which take further words of their own. The row order is the order commandTable
// returns and the order findCommand scans, and a later row with a duplicate name could never be
// found.
constexpr CommandSpec kCommands[] = {
    {"list", runList, true, false, 0, "list [--json]",
     "loggers present: device path, model, serial number, name, state (tab-separated)",
     "A logger another program holds, or one without permission, shows that instead of its\n"
     "identity. Nothing at all is printed when no logger is present."},
    {"info", runInfo, true, false, 0, "info [--serial N | --device PATH | --all] [--json]",
     "identity, state, clock, configuration and sessions of one logger",
     "--all: one line per logger (serial, model, name, state, clock, sessions), tab-separated;\n"
     "with --json one array of the objects info --json prints."},
    {"download", runDownload, true, true, 0, "download [--serial N | --device PATH] -o FILE.dvt | --all -o FOLDER",
     "download every session into a data file (-o - writes it to standard output), and into\n"
     "      the download archive unless --no-archive is given",
     "--all downloads every logger present into the folder -o names, one file per logger\n"
     "named SERIAL-YYYYMMDD-HHMMSS.dvt (-2, -3... added rather than replacing a file), one\n"
     "line each."},
    {"configure", runConfigure, true, false, 0,
     "configure [--serial N | --device PATH | --all] [--profile NAME] [--profile-file PATH] [SETTINGS] [--yes]",
     "write a configuration, as the window's Save does: the logger's recordings are erased",
     "The settings start from the logger's own; a profile changes only the keys its section\n"
     "holds, then the settings options change theirs. --profile NAME is the section NAME of\n"
     "the user's profiles (~/.config/dorvat/profiles.ini, the window's), or of --profile-file\n"
     "PATH; --profile-file alone takes that file's first section. Profile keys:\n"
     "  nm=TEXT       name             tw=tw_cycl|tw_full   record type\n"
     "  pr=H:MM:SS    period           ts=ts_time|ts_butt   start by time or button\n"
     "  sch=1|0       daily cycles     tbeg=DATE tend=DATE  start and end date\n"
     "  ind=1|0       indication       ttbeg=TIME ttend=TIME  start and end time of day\n"
     "  lhi=1|0 thi=V rhhi=V tmhi=H:MM:SS   upper limit: on, temperature, humidity, time\n"
     "  llo=1|0 tlo=V rhlo=V tmlo=H:MM:SS   lower limit (dates and numbers as the window\n"
     "                                      shows them in your locale)\n"
     "An unknown key is refused. Everything is checked as the window checks it, and a setting\n"
     "the logger cannot hold (limits without the alarm variant, humidity limits without RHT,\n"
     "a start delay without the delay variant) or a name the window would not take (more\n"
     "than 19 characters, a character outside the logger's code page, a control character)\n"
     "is refused with exit code 2; nothing is written then. Otherwise the logger is switched\n"
     "off, its sessions erased, the configuration written, its clock set from the PC clock,\n"
     "and it is restarted; it is then read back and must hold what was written.\n"
     "When a logger holds sessions, the command asks on a terminal first; without a terminal\n"
     "it needs --yes. --all checks every logger present first, asks once, then programs each\n"
     "one that passed; one line each (Saved, or refused and why); the exit code is that of\n"
     "the first that failed."},
    {"erase", runErase, true, false, 0, "erase [--serial N | --device PATH] [--yes]",
     "erase the logger's sessions (asks on a terminal; refuses without one unless --yes)", ""},
    {"set-clock", runSetClock, true, false, 0, "set-clock [--serial N | --device PATH | --all]",
     "set the logger's clock from the PC clock", ""},
    {"start", runStart, true, false, 0, "start [--serial N | --device PATH | --all]",
     "switch recording on (state \"on\"); nothing is sent when it records already", ""},
    {"stop", runStop, true, false, 0, "stop [--serial N | --device PATH | --all]",
     "switch recording off (state \"off\"); nothing is sent when it is off already", ""},
    {"watch", runWatch, true, false, 0, "watch [--serial N | --device PATH] [--json] [--count N]",
     "live readings at the logger's own measuring instants, one CSV line (or JSON object) each",
     "CSV lines: time,ch1[,ch2[,ch3]] with the time in ISO 8601 with its UTC offset. Each\n"
     "instant of the running recording appears once. Runs until Ctrl-C, or until --count N\n"
     "instants were printed; nothing is printed while the logger does not record."},
    {"dump", runDump, false, false, 1, "dump FILE.dvt|- [--raw] [--offset]",
     "records as CSV on stdout: session,record,time,ch1[,ch2[,ch3]]",
     "The time is the logger's wall-clock time in ISO 8601, without its UTC offset unless\n"
     "--offset is given. --raw: the raw 16-bit codes instead of the values. - reads the\n"
     "data file from standard input."},
    {"export", runExport, false, true, 1, "export FILE.dvt -o OUT.csv|OUT.xlsx|- [--format csv|xlsx]",
     "records as a CSV file for a spreadsheet in your locale, or the window's workbook",
     "The workbook (xlsx) carries the title texts of the report settings (the user's\n"
     "report.ini, ~/.config/dorvat/report.ini, or --report-ini PATH)."},
    {"report", runReport, false, true, 1, "report FILE.dvt|- -o REPORT.pdf|- [LIMITS] [--from T] [--to T]",
     "the printable report as PDF",
     "Texts, limits and time window come from the user's report.ini (~/.config/dorvat), or from\n"
     "--report-ini PATH; --upper1 V --lower1 V ... --lower3 V enable limits, --from/--to\n"
     "DATETIME (ISO 8601) the window. A logger with alarm limits is judged by its own limits\n"
     "(--upperN/--lowerN are refused for it). - reads the data file from standard input."},
    {"archive", runArchive, false, false, -1, "archive list|get|import|delete|path [OPTIONS]",
     "the download archive (dorvat-cli archive --help for its options)", ""},
    {"help", runHelp, false, false, -1, "help [COMMAND]", "this text, or one command's usage and options", ""},
};

// Each row follows OptionSpec: name with its dashes, value placeholder (nullptr for a flag),
// commands, help. optionApplies splits commands on single spaces, so each name there must be
// spelled exactly as in kCommands. "@logger" covers every command whose logger flag is set, so a
// new logger command gets --serial, --device and the demo options without editing these rows. Help
// texts may span several lines joined by \n. --lower1 through --lower3, --upper2 and --upper3 have
// no help of their own, because the --upper1 text names the whole range. The configure rows from
// --name to --start-delay are the names applyOptions matches once their dashes are dropped.
constexpr OptionSpec kOptions[] = {
    {"--serial", "N", "@logger", "the logger with this serial number"},
    {"--device", "PATH", "@logger", "the logger at this device path (as list shows it)"},
    {"--demo", "[=MODEL,...]", "@logger",
     "virtual loggers instead of USB: T, RHT (default), 2Pt,\n"
     "K, PT, RHTP, MA or 2MV, with variants such as RHT-A,\n"
     "T-D (or T-1), RHT-C; several separated by commas. Their\n"
     "lock is the user's own (in $XDG_RUNTIME_DIR), so demos of\n"
     "different users never meet"},
    {"--demo-state", "DIR", "@logger", "keep each virtual logger's state in DIR between runs"},
    {"--demo-fault", "=KIND[@N]", "@logger",
     "testing aid for --demo: absent, unopenable, interrupt\n"
     "(Ctrl-C part-way), or a fault of the logger: silent,\n"
     "unplug, short, garbled, late, wrong-length; @N: only\n"
     "at request N (from 1), otherwise from part-way through\n"
     "a download on"},
    {"--output", "FILE", "download export report",
     "output file; - for standard output. download writes a\n"
     ".dvt data file, export .csv or .xlsx, report .pdf; a name\n"
     "with another of these extensions is refused. A device,\n"
     "pipe or folder is never replaced; a symbolic link is\n"
     "followed and the file behind it replaced"},
    {"--json", nullptr, "list info watch", "JSON output (see the JSON OUTPUT section of the man page)"},
    {"--all", nullptr, "configure download info set-clock start stop",
     "every logger present, one after another, one line each\n(download: -o names a folder)"},
    {"--yes", nullptr, "configure erase", "do not ask: erase the logger's sessions"},
    {"--profile", "NAME", "configure", "the profile NAME (the user's profiles, or --profile-file)"},
    {"--profile-file", "PATH", "configure", "the profiles file to read"},
    {"--name", "TEXT", "configure", "logger name (at most 19 characters)"},
    {"--period", "H:MM:SS", "configure", "recording period"},
    {"--record", "cyclic|full", "configure", "record type: overwrite the oldest, or stop when full"},
    {"--start", "button|time", "configure", "start type"},
    {"--start-time", "DATETIME", "configure", "start by time: the start (2026-05-01T08:00)"},
    {"--end-time", "DATETIME", "configure", "start by time: the end"},
    {"--daily", "on|off", "configure", "start by time: daily cycles"},
    {"--indication", "on|off", "configure", "the logger's light"},
    {"--high", "VALUE", "configure", "alarm loggers: upper temperature limit"},
    {"--high-rh", "VALUE", "configure", "alarm RHT loggers: upper humidity limit"},
    {"--high-time", "H:MM:SS", "configure", "time allowed beyond the upper limit"},
    {"--no-high", nullptr, "configure", "no upper limit"},
    {"--low", "VALUE", "configure", "alarm loggers: lower temperature limit"},
    {"--low-rh", "VALUE", "configure", "alarm RHT loggers: lower humidity limit"},
    {"--low-time", "H:MM:SS", "configure", "time allowed beyond the lower limit"},
    {"--no-low", nullptr, "configure", "no lower limit"},
    {"--start-delay", "MINUTES", "configure", "start-delay loggers: 0 to 60 minutes"},
    {"--count", "N", "watch", "stop after N instants"},
    {"--raw", nullptr, "dump", "raw 16-bit codes"},
    {"--offset", nullptr, "dump", "each time with its UTC offset (2026-05-01T08:00:00+03:00),\nas watch, info and archive print times"},
    {"--no-archive", nullptr, "download", "keep this download out of the archive"},
    {"--format", "csv|xlsx", "export", "output format (default: by the extension of -o,\n"
     ".csv or .xlsx; CSV without an extension)"},
    {"--report-ini", "PATH", "export report", "report settings (default: ~/.config/dorvat/report.ini)"},
    {"--upper1", "V", "report", "enable a limit (--upper1 .. --upper3, --lower1 .. --lower3)"},
    {"--lower1", "V", "report", nullptr},
    {"--upper2", "V", "report", nullptr},
    {"--lower2", "V", "report", nullptr},
    {"--upper3", "V", "report", nullptr},
    {"--lower3", "V", "report", nullptr},
    {"--from", "DATETIME", "report", "start of the time window (ISO 8601)"},
    {"--to", "DATETIME", "report", "end of the time window"},
    {"--lang", "ru|en", "report", "the report's language (en: from eng.xml, as the window uses it)"},
};

} // namespace

// The array converts to a span covering all of its rows, in declaration order.
std::span<const CommandSpec> commandTable()
{
    return kCommands;
}

// Same conversion for the options, so callers can walk them without knowing the array's size.
std::span<const OptionSpec> optionTable()
{
    return kOptions;
}

// Linear, case-sensitive comparison against each row's name; "List", an abbreviation such as "lst"
// or an empty string finds nothing and gives null. A name listed twice would always resolve to its
// first row.
const CommandSpec* findCommand(const QString& name)
{
    for (const CommandSpec& c : kCommands)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

// The name must carry its leading dashes: "--serial" is found, "serial" is not. A short form such
// as "-o" has no row here, so it too gives null.
const OptionSpec* findOption(const QString& name)
{
    for (const OptionSpec& o : kOptions)
        if (name == QLatin1String(o.name))
            return &o;
    return nullptr;
}

bool optionApplies(const OptionSpec& option, const CommandSpec& command)
{
    // QString::split keeps empty parts by default, so a doubled space would only add an empty
    // entry, which no command name equals.
    const QStringList commands = QString::fromLatin1(option.commands).split(QLatin1Char(' '));
    // Worked cases: --json ("list info watch") applies to watch but not to dump. --serial
    // ("@logger") applies to info, whose logger flag is true, but not to dump, whose flag is
    // false. A row naming both specific commands and "@logger" would pass either test.
    return commands.contains(QLatin1String(command.name))
        || (command.logger && commands.contains(QStringLiteral("@logger")));
}
