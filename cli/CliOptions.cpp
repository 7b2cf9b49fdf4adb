#include "cli/CliOptions.h"

#include "sim/DemoLogger.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

struct CommandRule
{
    const char* name;
    bool logger;   // talks to a logger: --demo allowed
    bool output;   // -o FILE: required
    bool raw;      // --raw allowed
    int files;     // positional file arguments
};

constexpr CommandRule kRules[] = {
    {"list", true, false, false, 0},
    {"info", true, false, false, 0},
    {"download", true, true, false, 0},
    {"dump", false, false, true, 1},
    {"export", false, true, false, 1},
    {"report", false, true, false, 1},
};

const char* const kLimitOptions[] = {"--upper1", "--lower1", "--upper2", "--lower2", "--upper3", "--lower3"};

// Options of the report command that take a value; false when `a` is none of them.
bool reportOption(const QString& a, const QStringList& arguments, qsizetype& i, CliOptions& o, QString* error)
{
    QString* target = nullptr;
    int slot = -1;
    if (a == QLatin1String("--from"))
        target = &o.reportFrom;
    else if (a == QLatin1String("--to"))
        target = &o.reportTo;
    for (int n = 0; n < 6; ++n)
        if (a == QLatin1String(kLimitOptions[n]))
            slot = n;
    if (!target && slot < 0)
        return false;
    if (i + 1 >= arguments.size()) {
        *error = QStringLiteral("%1 needs a value").arg(a);
        return true;
    }
    const QString value = arguments[++i];
    if (target)
        *target = value;
    else
        o.reportLimits.append({slot, value});
    return true;
}

const CommandRule* ruleOf(const QString& command)
{
    for (const CommandRule& r : kRules)
        if (command == QLatin1String(r.name))
            return &r;
    return nullptr;
}

// --format and --report-ini of export, as "--opt VALUE" or "--opt=VALUE": nothing when
// arguments[i] is neither, false on a usage error.
std::optional<bool> takeExportOption(const QStringList& arguments, qsizetype& i, CliOptions& o, QString* error)
{
    const QString& a = arguments[i];
    for (const auto& [name, target] : {std::pair{QStringLiteral("--format"), &o.exportFormat},
                                       std::pair{QStringLiteral("--report-ini"), &o.reportIni}}) {
        if (a == name) {
            if (i + 1 >= arguments.size()) {
                *error = QStringLiteral("%1 needs a value").arg(a);
                return false;
            }
            *target = arguments[++i];
        } else if (a.startsWith(name + QLatin1Char('='))) {
            *target = a.mid(name.size() + 1);
        } else {
            continue;
        }
        if (target == &o.exportFormat && o.exportFormat != QLatin1String("csv")
            && o.exportFormat != QLatin1String("xlsx")) {
            *error = QStringLiteral("--format takes csv or xlsx");
            return false;
        }
        return true;
    }
    return std::nullopt;
}

} // namespace

QString cliLimitOption(int slot)
{
    return slot >= 0 && slot < 6 ? QLatin1String(kLimitOptions[slot]) : QString();
}

std::optional<CliOptions> parseOptions(const QStringList& arguments, QString* error)
{
    CliOptions o;
    bool outputGiven = false;
    bool reportOptionGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            o.help = true;
        } else if (a == QLatin1String("--version")) {
            o.version = true;
        } else if (a == QLatin1String("--demo")) {
            o.demo = true;
        } else if (a.startsWith(QLatin1String("--demo="))) {
            o.demo = true;
            o.demoModel = canonicalDemoModel(a.mid(7));
            if (o.demoModel.isEmpty()) {
                *error = a.size() == 7 ? QStringLiteral("--demo= needs a model name; %1").arg(demoModelsText())
                                       : QStringLiteral("unknown demo model %1; %2").arg(a.mid(7), demoModelsText());
                return std::nullopt;
            }
        } else if (a.startsWith(QLatin1String("--demo-fault="))) {
            o.demoFault = a.mid(13);
        } else if (a == QLatin1String("--raw")) {
            o.raw = true;
        } else if (a == QLatin1String("-o") || a == QLatin1String("--output")) {
            if (i + 1 >= arguments.size()) {
                *error = QStringLiteral("%1 needs a file name").arg(a);
                return std::nullopt;
            }
            o.output = arguments[++i];
            outputGiven = true;
        } else if (a.startsWith(QLatin1String("--output="))) {
            o.output = a.mid(9);
            outputGiven = true;
        } else if (QString reportError; reportOption(a, arguments, i, o, &reportError)) {
            if (!reportError.isEmpty()) {
                *error = reportError;
                return std::nullopt;
            }
            reportOptionGiven = true;
        } else if (const std::optional<bool> taken = takeExportOption(arguments, i, o, error); taken) {
            if (!*taken)
                return std::nullopt;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            *error = QStringLiteral("unknown option %1").arg(a);
            return std::nullopt;
        } else if (o.command.isEmpty()) {
            o.command = a;
        } else {
            o.files << a;
        }
    }
    if (o.help || o.version)
        return o;
    if (o.demoModel.isEmpty())
        o.demoModel = QLatin1String(kDefaultDemoModel);
    if (o.command.isEmpty()) {
        *error = QStringLiteral("no command given");
        return std::nullopt;
    }
    const CommandRule* rule = ruleOf(o.command);
    if (!rule) {
        *error = QStringLiteral("unknown command %1").arg(o.command);
        return std::nullopt;
    }
    if (o.demo && !rule->logger) {
        *error = QStringLiteral("%1 reads a file, --demo does not apply").arg(o.command);
        return std::nullopt;
    }
    if (!o.demoFault.isEmpty() && !o.demo) {
        *error = QStringLiteral("--demo-fault needs --demo");
        return std::nullopt;
    }
    if (reportOptionGiven && o.command != QLatin1String("report")) {
        *error = QStringLiteral("--upperN, --lowerN, --from and --to apply to report only");
        return std::nullopt;
    }
    if (o.raw && !rule->raw) {
        *error = QStringLiteral("--raw applies to dump only");
        return std::nullopt;
    }
    if (!o.exportFormat.isEmpty() && o.command != QLatin1String("export")) {
        *error = QStringLiteral("--format applies to export only");
        return std::nullopt;
    }
    if (!o.reportIni.isEmpty() && o.command != QLatin1String("export") && o.command != QLatin1String("report")) {
        *error = QStringLiteral("--report-ini applies to export and report only");
        return std::nullopt;
    }
    if (rule->output && (!outputGiven || o.output.isEmpty())) {
        *error = QStringLiteral("%1 needs -o FILE").arg(o.command);
        return std::nullopt;
    }
    if (!rule->output && outputGiven) {
        *error = QStringLiteral("%1 takes no -o").arg(o.command);
        return std::nullopt;
    }
    if (o.files.size() != rule->files) {
        *error = rule->files ? QStringLiteral("%1 needs one data file").arg(o.command)
                             : QStringLiteral("%1 takes no file argument").arg(o.command);
        return std::nullopt;
    }
    return o;
}

QString helpText()
{
    return QStringLiteral(
        "Usage: dorvat-cli COMMAND [OPTIONS]\n"
        "\n"
        "Commands:\n"
        "  list                      loggers present, their device path and whether another\n"
        "                            program holds the logger (nothing when none is present)\n"
        "  info                      identity, state, clock, configuration and sessions\n"
        "  download -o FILE.dvt      download every session into a data file\n"
        "  dump FILE.dvt [--raw]     records as CSV on stdout: session,record,time,ch1[,ch2[,ch3]]\n"
        "                            (--raw: the raw 16-bit codes instead of the values)\n"
        "  export FILE.dvt -o OUT.csv  records as a CSV file for a spreadsheet in your locale\n"
        "  report FILE.dvt -o REPORT.pdf  the printable report as PDF: texts, limits and time\n"
        "                            window from the user's report.ini (~/.config/dorvat), or from\n"
        "                            --report-ini PATH; --upper1 V --lower1 V ... --lower3 V\n"
        "                            enable limits, --from/--to DATETIME (ISO 8601) the window\n"
        "  export FILE.dvt -o OUT.xlsx the workbook of the window's \"Excel\" export, with the\n"
        "                            title texts of the report settings\n"
        "\n"
        "Options:\n"
        "  --demo[=MODEL]            use a virtual logger instead of USB: T, RHT (default), 2Pt, K,\n"
        "                            PT, RHTP, MA or 2MV, with variants such as RHT-A, T-D (or T-1),\n"
        "                            RHT-C\n"
        "  --demo-fault=KIND[@N]     testing aid for --demo: absent, unopenable, interrupt (Ctrl-C\n"
        "                            part-way), or a fault of the logger: silent, unplug, short,\n"
        "                            garbled, late, wrong-length; @N: only at request N (from 1),\n"
        "                            otherwise from part-way through a download on\n"
        "  -o, --output FILE         output file\n"
        "  --format csv|xlsx         export: the output format (default: by the extension of -o)\n"
        "  --report-ini PATH         export to xlsx and report: report settings (default:\n"
        "                            the user's report.ini, ~/.config/dorvat/report.ini)\n"
        "  -h, --help                this text\n"
        "  --version                 the program's version\n"
        "\n"
        "Exit codes:\n"
        "  0    success\n"
        "  1    other failure (output not writable, data the file format cannot hold)\n"
        "  2    wrong usage\n"
        "  3    no logger found (info, download)\n"
        "  4    logger busy: another program holds it\n"
        "  5    no permission to open the logger (install the udev rule 70-dorvat.rules)\n"
        "  6    the logger stopped answering\n"
        "  7    damaged data file, or not a data file of this program\n"
        "  8    the logger holds no records: nothing saved\n"
        "  9    the logger answered wrongly (check the cable): nothing saved\n"
        "  130  cancelled with Ctrl-C: nothing saved\n");
}

void printOut(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
}

void printErr(const QString& line)
{
    std::fflush(stdout);
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

int fail(int code, const QString& message)
{
    printErr(QStringLiteral("dorvat-cli: ") + message);
    return code;
}

QString versionText()
{
    return QStringLiteral("dorvat-cli %1").arg(QLatin1String(DORVAT_VERSION));
}

int finishStandardOutput(int code)
{
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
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
