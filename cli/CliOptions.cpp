/*
 * Turns the command line into CliOptions and produces the tool's texts. parseOptions walks the
 * arguments, looks each option up in the option table, splits off or fetches its value and stores
 * it through take. It then checks the result against the command's row of the command table; an
 * argument list that starts with archive skips all of this. The help, per-command help and man
 * page are built from the same two tables and share the exit-code text. printOut, printErr, fail
 * and finishStandardOutput form the output path every command ends through.
 */
#include "cli/CliOptions.h"

#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "core/files/NativePath.h"
#include "sim/DemoLogger.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Indexed by slot: slot 0 is --upper1 and slot 5 is --lower3; cliLimitOption maps a slot back to
// its name.
const char* const kLimitOptions[] = {"--upper1", "--lower1", "--upper2", "--lower2", "--upper3", "--lower3"};

// Options whose value follows "=" only: a bare one means something of its own (--demo) or
// nothing (--demo-fault).
bool valueAfterEqualsOnly(const QString& name)
{
    return name == QLatin1String("--demo") || name == QLatin1String("--demo-fault");
}

// Stores one option with its value (empty for a flag); false with `error` set on a bad value.
bool take(CliOptions& o, const QString& name, const QString& value, bool hasValue, QString* error)
{
    // A bare --demo keeps the default model, which parseOptions fills in after its loop. A
    // repeated option overwrites its field, while limits and settings are appended.
    if (name == QLatin1String("--demo")) {
        o.demo = true;
        if (!hasValue)
            return true;
        QString bad;
        o.demoModels = canonicalDemoModels(value, &bad);
        // An empty list with no bad name means the value named no model at all, as in "--demo=";
        // otherwise bad holds the name that was not known.
        if (o.demoModels.isEmpty()) {
            *error = bad.isEmpty() ? QStringLiteral("--demo= needs a model name; %1").arg(demoModelsText())
                                   : QStringLiteral("unknown demo model %1; %2").arg(bad, demoModelsText());
            return false;
        }
    } else if (name == QLatin1String("--demo-fault")) {
        o.demoFault = value;
    } else if (name == QLatin1String("--demo-state")) {
        o.demoState = value;
    } else if (name == QLatin1String("--serial")) {
        // A serial number is a whole number; anything else is a typing error, not an absent logger.
        bool ok = false;
        // The value is converted only to check it, and the serial is kept as the text given. A
        // leading '+' is refused even when the number converts.
        value.toUInt(&ok);
        if (!ok || value.startsWith(QLatin1Char('+'))) {
            *error = QStringLiteral("--serial takes a serial number, not %1").arg(value);
            return false;
        }
        o.serial = value;
    } else if (name == QLatin1String("--device")) {
        o.device = value;
    } else if (name == QLatin1String("--output")) {
        o.output = value;
    } else if (name == QLatin1String("--json")) {
        o.json = true;
    } else if (name == QLatin1String("--all")) {
        o.all = true;
    } else if (name == QLatin1String("--yes")) {
        o.yes = true;
    } else if (name == QLatin1String("--raw")) {
        o.raw = true;
    } else if (name == QLatin1String("--offset")) {
        o.timeOffsets = true;
    } else if (name == QLatin1String("--no-archive")) {
        o.noArchive = true;
    } else if (name == QLatin1String("--profile")) {
        o.profile = value;
    } else if (name == QLatin1String("--profile-file")) {
        o.profileFile = value;
    } else if (name == QLatin1String("--count")) {
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        // Example: "--count 0" and "--count x" fail, while "--count 5" stores 5.
        if (!ok || n < 1) {
            *error = QStringLiteral("--count needs a whole number from 1");
            return false;
        }
        o.count = n;
    } else if (name == QLatin1String("--format")) {
        if (value != QLatin1String("csv") && value != QLatin1String("xlsx")) {
            *error = QStringLiteral("--format takes csv or xlsx");
            return false;
        }
        o.exportFormat = value;
    } else if (name == QLatin1String("--report-ini")) {
        o.reportIni = value;
    } else if (name == QLatin1String("--from")) {
        o.reportFrom = value;
    } else if (name == QLatin1String("--to")) {
        o.reportTo = value;
    } else if (name == QLatin1String("--lang")) {
        if (value != QLatin1String("ru") && value != QLatin1String("en")) {
            *error = QStringLiteral("--lang takes ru or en");
            return false;
        }
        o.reportLanguage = value;
    } else {
        // The six alarm-limit options are kept with their slot and raw value, unchecked here. Any
        // other option the table knows becomes a configure setting without its leading dashes:
        // "--name=Cold" becomes {"name", "Cold"}.
        for (int slot = 0; slot < 6; ++slot) {
            if (name == QLatin1String(kLimitOptions[slot])) {
                o.reportLimits.append({slot, value});
                return true;
            }
        }
        // The settings of configure.
        o.settings.append({name.mid(2), value});
    }
    return true;
}

// Checks the parsed options against the command's row of the table.
bool checkCommand(const CliOptions& o, const QStringList& given, bool outputGiven, QString* error)
{
    // The command is looked up only after all options are read, so an unknown option is reported
    // before an unknown command.
    const CommandSpec* command = findCommand(o.command);
    if (!command) {
        *error = QStringLiteral("unknown command %1").arg(o.command);
        return false;
    }
    // given holds each option name once, spelled as --output where -o was typed.
    for (const QString& name : given) {
        const OptionSpec* option = findOption(name);
        if (optionApplies(*option, *command))
            continue;
        if (name.startsWith(QLatin1String("--demo")))
            *error = QStringLiteral("%1 reads a file, %2 does not apply").arg(o.command, name);
        else
            *error = QStringLiteral("%1 does not apply to %2 (see dorvat-cli help %2)").arg(name, o.command);
        return false;
    }
    // Example: "--demo-state ~/d info" without --demo fails here; when both demo options are
    // given, the fault option is the one named.
    if ((!o.demoFault.isEmpty() || !o.demoState.isEmpty()) && !o.demo) {
        *error = QStringLiteral("%1 needs --demo").arg(o.demoFault.isEmpty() ? QStringLiteral("--demo-state")
                                                                          : QStringLiteral("--demo-fault"));
        return false;
    }
    // Each of the three choices counts 1; more than one in total is refused, and none at all is
    // allowed.
    if (int(!o.serial.isEmpty()) + int(!o.device.isEmpty()) + int(o.all) > 1) {
        *error = QStringLiteral("give only one of --serial, --device and --all");
        return false;
    }
    // An explicit empty value, as in "--output=", counts as missing.
    if (command->needsOutput && (!outputGiven || o.output.isEmpty())) {
        *error = QStringLiteral("%1 needs -o FILE").arg(o.command);
        return false;
    }
    // A non-negative files value is the exact number of positional arguments the command needs; a
    // negative one allows zero or one, and its message refers to help.
    if (command->files >= 0 && o.files.size() != command->files) {
        *error = command->files ? QStringLiteral("%1 needs one data file").arg(o.command)
                                : QStringLiteral("%1 takes no file argument").arg(o.command);
        return false;
    }
    if (command->files < 0 && o.files.size() > 1) {
        *error = QStringLiteral("help takes one command name");
        return false;
    }
    return true;
}

QString optionLabel(const OptionSpec& o)
{
    QString label = QLatin1String(o.name);
    if (label == QLatin1String("--output"))
        label = QStringLiteral("-o, --output");
    // "--demo[=MODEL,...]", "--demo-fault=KIND[@N]", "--serial N"
    if (o.value)
        label += (valueAfterEqualsOnly(label) ? QString() : QStringLiteral(" ")) + QLatin1String(o.value);
    return label;
}

// "  LABEL   help", the help's further lines under its first.
QString optionLines(const OptionSpec& o)
{
    // An option with no help text produces no lines.
    if (!o.help)
        return {};
    const QStringList lines = QString::fromLatin1(o.help).split(QLatin1Char('\n'));
    // Two spaces, the label padded to 26 and one space make 29 columns, so continuation lines are
    // indented 29 to line up; a longer label is not cut and pushes its first line right.
    QString text = QStringLiteral("  %1 %2\n").arg(optionLabel(o), -26).arg(lines.front());
    for (const QString& line : lines.mid(1))
        text += QString(29, QLatin1Char(' ')) + line + QLatin1Char('\n');
    return text;
}

// Shared by helpText and manPageText; the man page drops the first line.
const char* const kExitCodes =
    "Exit codes (every command):\n"
    "  0    success\n"
    "  1    other failure: output not writable, data the file format cannot hold, a\n"
    "       configuration not read back, a question answered No, an archive not usable\n"
    "  2    wrong usage: an unknown option, a value or setting refused (nothing was\n"
    "       changed), several loggers present and none chosen, --yes missing in a script\n"
    "  3    no logger found (or none with the serial number or path given)\n"
    "  4    logger busy: another program holds it\n"
    "  5    no permission to open the logger (install the udev rule 70-dorvat.rules)\n"
    "  6    the logger stopped answering\n"
    "  7    damaged data file, or not a data file of this program\n"
    "  8    the logger holds no records: nothing saved\n"
    "  9    the logger answered wrongly (check the cable): nothing saved\n"
    "  130  cancelled with Ctrl-C (watch included): nothing saved\n"
    "With --all each logger has its line and the exit code is that of the first that failed.\n";

// roff needs its own escapes for backslashes and for a line starting with a dot or a quote.
QString roff(QString text)
{
    // Backslashes become \e before anything else, so the backslashes in the \- and \& added below
    // stay escapes.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    // Every hyphen becomes \-, roff's minus sign, which is how option names are written.
    text.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // \& is a zero-width character, so a line starting with a dot or a quote is printed instead of
    // being read as a request.
    for (QString& line : lines)
        if (line.startsWith(QLatin1Char('.')) || line.startsWith(QLatin1Char('\'')))
            line.prepend(QStringLiteral("\\&"));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString cliLimitOption(int slot)
{
    // A slot outside 0 to 5 gives an empty string.
    return slot >= 0 && slot < 6 ? QLatin1String(kLimitOptions[slot]) : QString();
}

std::optional<CliOptions> parseOptions(const QStringList& arguments, QString* error)
{
    CliOptions o;
    // The archive command has options of its own (cli/ArchiveCommand.cpp).
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("archive")) {
        o.command = arguments.first();
        o.commandArguments = arguments.mid(1);
        return o;
    }
    bool outputGiven = false;
    QStringList given;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Help, version and man page are handled before the table lookup, so they work with any
        // command or with none.
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            o.help = true;
            continue;
        }
        if (a == QLatin1String("--version")) {
            o.version = true;
            continue;
        }
        if (a == QLatin1String("--man-page")) {
            o.manPage = true;
            continue;
        }
        // A lone "-" is positional, like any argument not starting with a dash; the first
        // positional argument is the command and all later ones are files.
        if (!a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) {
            if (o.command.isEmpty())
                o.command = a;
            else
                o.files << a;
            continue;
        }
        // The argument is split at the first '=', so "--name=a=b" gives the value "a=b".
        const qsizetype equals = a.indexOf(QLatin1Char('='));
        QString name = equals < 0 ? a : a.left(equals);
        // -o is the only short alias; it becomes --output for the lookup, the error texts and the
        // given list.
        if (name == QLatin1String("-o"))
            name = QStringLiteral("--output");
        const OptionSpec* option = findOption(name);
        if (!option) {
            *error = QStringLiteral("unknown option %1").arg(a);
            return std::nullopt;
        }
        QString value;
        const bool hasValue = equals >= 0;
        if (hasValue) {
            value = a.mid(equals + 1);
            // A value after '=' is refused for a flag, except for the two demo options, whose
            // value is only ever written that way.
            if (!option->value && !valueAfterEqualsOnly(name)) {
                *error = QStringLiteral("%1 takes no value").arg(name);
                return std::nullopt;
            }
        } else if (option->value && !valueAfterEqualsOnly(name)) {
            if (i + 1 >= arguments.size()) {
                *error = name == QLatin1String("--output") ? QStringLiteral("%1 needs a file name").arg(a)
                                                           : QStringLiteral("%1 needs a value").arg(a);
                return std::nullopt;
            }
            value = arguments[++i];
        }
        if (!take(o, name, value, hasValue, error))
            return std::nullopt;
        // outputGiven stays true once -o appears, so checkCommand can tell "-o=" from no -o.
        outputGiven = outputGiven || name == QLatin1String("--output");
        if (!given.contains(name))
            given << name;
    }
    // The default model is filled in even without --demo, and demoModel is always the first entry
    // of the list.
    if (o.demoModels.isEmpty())
        o.demoModels = QStringList{QLatin1String(kDefaultDemoModel)};
    o.demoModel = o.demoModels.front();
    // --version and --man-page need no command, skip every check and take precedence over --help.
    if (o.version || o.manPage)
        return o;
    // "CMD --help" is "help CMD".
    if (o.help) {
        // "info --help" becomes "help info"; "help --help" keeps the files it already had.
        if (!o.command.isEmpty() && o.command != QLatin1String("help"))
            o.files = QStringList{o.command};
        o.command = QStringLiteral("help");
        return o;
    }
    if (o.command.isEmpty()) {
        *error = QStringLiteral("no command given");
        return std::nullopt;
    }
    // The checks run only for a real command, after help and version have returned.
    if (!checkCommand(o, given, outputGiven, error))
        return std::nullopt;
    return o;
}

QString helpText()
{
    QString text = QStringLiteral("Usage: dorvat-cli COMMAND [OPTIONS]\n"
                                  "       dorvat-cli help COMMAND   (or COMMAND --help): one command's options\n\n"
                                  "Commands:\n");
    // Each command's usage goes on one line with its summary indented under it.
    for (const CommandSpec& c : commandTable())
        text += QStringLiteral("  %1\n      %2\n").arg(QLatin1String(c.usage), QLatin1String(c.summary));
    text += QStringLiteral("\nOptions:\n");
    for (const OptionSpec& o : optionTable())
        text += optionLines(o);
    // -h and --version are not in the option table, so their lines are written here with the same
    // 26-column label.
    text += QStringLiteral("  %1 this text\n  %2 the program's version\n\n")
                .arg(QStringLiteral("-h, --help"), -26)
                .arg(QStringLiteral("--version"), -26);
    return text + QLatin1String(kExitCodes);
}

QString commandHelpText(const QString& name)
{
    // An unknown name gives an empty string.
    const CommandSpec* command = findCommand(name);
    if (!command)
        return {};
    // archive gets its own help text, since its options are parsed elsewhere.
    if (name == QLatin1String("archive"))
        return archiveHelpText();
    QString text = QStringLiteral("Usage: dorvat-cli %1\n\n%2\n").arg(QLatin1String(command->usage),
                                                                     QLatin1String(command->summary));
    // details is dereferenced, so every command row must carry a string, empty when the command
    // has no details.
    if (*command->details)
        text += QLatin1Char('\n') + QLatin1String(command->details) + QLatin1Char('\n');
    QString options;
    for (const OptionSpec& o : optionTable())
        if (optionApplies(o, *command))
            options += optionLines(o);
    if (!options.isEmpty())
        text += QStringLiteral("\nOptions:\n") + options;
    return text;
}

QString manPageText()
{
    QString page = QStringLiteral(".TH DORVAT-CLI 1 \"\" \"dorvat-cli %1\" \"User Commands\"\n"
                                  ".SH NAME\ndorvat\\-cli \\- the Dorvat data loggers from the command line\n"
                                  ".SH SYNOPSIS\n.B dorvat\\-cli\n.I COMMAND\n[\\fIOPTIONS\\fR]\n"
                                  ".SH COMMANDS\n")
                       .arg(QLatin1String(DORVAT_VERSION));
    // Each command's details are joined into one line so that roff fills them as a paragraph after
    // a .br break.
    for (const CommandSpec& c : commandTable()) {
        page += QStringLiteral(".TP\n.B %1\n%2\n").arg(roff(QLatin1String(c.usage)), roff(QLatin1String(c.summary)));
        if (*c.details)
            page += QStringLiteral(".br\n") + roff(QString::fromLatin1(c.details).replace(QLatin1Char('\n'), QLatin1Char(' '))) + QLatin1Char('\n');
    }
    page += QStringLiteral(".SH OPTIONS\n");
    for (const OptionSpec& o : optionTable()) {
        // Options without help text are left out, as optionLines also does.
        if (!o.help)
            continue;
        page += QStringLiteral(".TP\n.B %1\n%2\n").arg(roff(optionLabel(o)), roff(QLatin1String(o.help)));
    }
    page += QStringLiteral(".TP\n.B \\-h, \\-\\-help\nthe commands and options; with a command, its page (also COMMAND \\-\\-help)\n"
                           ".TP\n.B \\-\\-version\nthe program's version\n");
    page += QStringLiteral(
        ".SH JSON OUTPUT\n"
        "Field names are English; numbers are JSON numbers; times are ISO 8601 with the UTC offset.\n"
        ".TP\n.B list \\-\\-json\n"
        "An array of objects: path, model, serial (number), name, state (off, on, waiting, error,\n"
        "unknown), status (free, busy, no\\-permission); model, serial, name and state only for a\n"
        "free logger.\n"
        ".TP\n.B info \\-\\-json\n"
        "An object: model, serial, firmware, manufactured, state, clock, clockOffsetSeconds,\n"
        "configurationDamaged (true for a block that fails its checksum: the settings that follow\n"
        "are then left out and the exit status is 1), name, periodSeconds, recordType (cyclic, full), startType (time, button), start and end\n"
        "(start by time), startDelayMinutes (start\\-delay loggers), limits (alarm loggers:\n"
        "high and low, each with temperature, humidity when set, allowedSeconds), and sessions,\n"
        "an array of objects with index, start, end (absent while recording), recording, records.\n"
        ".TP\n.B watch \\-\\-json\n"
        "One object per line: time, values (an array of numbers, one per channel).\n"
        ".SH EXIT STATUS\n");
    // Taking the section from field 1 drops the heading line. Newlines become .br requests after
    // the roff escaping, so the inserted dots are not escaped.
    page += roff(QString::fromLatin1(kExitCodes).section(QLatin1Char('\n'), 1)).replace(QLatin1Char('\n'), QStringLiteral("\n.br\n"));
    // .nf and .fi keep the archive help's own line layout instead of refilling it.
    page += QStringLiteral("\n.SH THE ARCHIVE\n.nf\n") + roff(archiveHelpText()) + QStringLiteral(".fi\n");
    page += QStringLiteral(
        ".SH FILES\n"
        ".TP\n.I ~/.config/dorvat/profiles.ini\n"
        "the profiles configure \\-\\-profile NAME reads: the window's last_profile and named profiles.\n"
        ".TP\n.I ~/.config/dorvat/report.ini\n"
        "report settings for report and export (unless \\-\\-report\\-ini PATH).\n"
        ".TP\n.I ~/.config/dorvat/dorvat.ini\n"
        "the window's settings; the archive address chosen in its Options.\n"
        ".TP\n.I ~/.local/share/dorvat/archive.sqlite\n"
        "the download archive, unless DORVAT_ARCHIVE or the window's Options name another.\n"
        ".TP\n.I $XDG_RUNTIME_DIR\n"
        "the loggers' locks, shared with the window.\n"
        ".SH ENVIRONMENT\n"
        ".TP\n.B DORVAT_ARCHIVE\n"
        "the archive's address: an SQLite file in a folder that exists, or\n"
        "postgresql://[user@][host][:port][/database][?key=value...]; other kinds are refused.\n"
        ".TP\n.B PGPASSFILE\n"
        "the PostgreSQL password file (default ~/.pgpass); a password is never part of the address.\n"
        ".TP\n.BR XDG_CONFIG_HOME \", \" XDG_DATA_HOME \", \" XDG_RUNTIME_DIR\n"
        "move ~/.config, ~/.local/share and the lock folder.\n"
        ".SH EXAMPLES\n"
        ".TP\n.B dorvat\\-cli list\n"
        "the loggers present: path, model, serial number, name, state.\n"
        ".TP\n.B dorvat\\-cli configure \\-\\-all \\-\\-yes \\-\\-profile\\-file lab.ini \\-\\-profile cold\n"
        "programs every logger present from the section [cold] of lab.ini.\n"
        ".TP\n.B dorvat\\-cli download \\-\\-all \\-o crate/\n"
        "reads out every logger present, one file each, named by serial number and time.\n"
        ".TP\n.B dorvat\\-cli download \\-o \\- | dorvat\\-cli dump \\-\\-offset \\-\n"
        "the records of the logger as CSV, through a pipe.\n"
        ".TP\n.B dorvat\\-cli archive list \\-\\-serial 9217 \\-\\-from 2026\\-12\\-01T08:00\n"
        "the archived downloads of one logger since a moment.\n"
        ".TP\n.B dorvat\\-cli \\-\\-demo=T,RHT\\-A \\-\\-demo\\-state ~/demo info \\-\\-all\n"
        "tries a script on two virtual loggers that keep their state between runs.\n"
        ".SH SEE ALSO\n.BR dorvat (1)\n");
    return page;
}

// A file name in a line goes out as the bytes it was given in, whatever its encoding.
void printOut(const QString& line)
{
    // nativePath turns the text into bytes for the platform; the newline is added before
    // conversion, so each call writes one full line.
    std::fputs(nativePath(line + QLatin1Char('\n')).constData(), stdout);
}

void printErr(const QString& line)
{
    // Standard output is flushed first so that text written to both streams appears in call order
    // when they share a terminal.
    std::fflush(stdout);
    std::fputs(nativePath(line + QLatin1Char('\n')).constData(), stderr);
}

int fail(int code, const QString& message)
{
    // Returns the code, so a caller can write return fail(code, message).
    printErr(QStringLiteral("dorvat-cli: ") + message);
    return code;
}

QString versionText()
{
    return QStringLiteral("dorvat-cli %1").arg(QLatin1String(DORVAT_VERSION));
}

int finishStandardOutput(int code)
{
    // errno is cleared so that only an error from this flush or from earlier writes is named, not
    // a stale value.
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    // ferror also catches an earlier failed write even when this last flush succeeds.
    if (flushed && !std::ferror(stdout))
        return code;
    const int reason = errno;
    std::clearerr(stdout);
    QString message = QStringLiteral("cannot write to standard output");
    if (reason)
        message += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(reason));
    // A command that failed already said why.
    return code == ExitOk ? fail(ExitFailure, message) : code;
}
