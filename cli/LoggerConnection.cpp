/*
 * Finds, chooses and connects to loggers, either through hidapi or, in demo mode, through a
 * virtual backend filled with simulated loggers and an optional fault. create builds the backend
 * and a first Dorvat. loggers filters the enumeration by product string and probes whether each
 * can be opened. choose applies --serial, --device and --all to that list. connect turns each open
 * and identification outcome into an exit code. Every prepare replaces the Dorvat, so at most one
 * logger is open at a time. finish drops the Dorvat before saving the demo loggers.
 */
#include "cli/LoggerConnection.h"

#include "cli/CliDictionary.h"
#include "core/device/HidapiBackend.h"
#include "core/device/ProcessLock.h"
#include "core/text/Dictionary.h"
#include "sim/DemoFault.h"
#include "sim/DemoLogger.h"
#include "sim/DemoSet.h"
#include "sim/VirtualHidBackend.h"
#include "sim/VirtualLogger.h"

#include <QDir>
#include <hidapi.h>

#include <csignal>

namespace {

// A null string from the enumeration becomes an empty QString.
QString wideText(const wchar_t* text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

// A serial number as given on the command line and as a logger or the enumeration gives it:
// the same text, or the same number.
bool sameSerial(const QString& wanted, const QString& serial)
{
    // An empty serial never matches, not even an empty wanted one. Otherwise the text is compared
    // case-insensitively, then as numbers, so 0042 and 42 match.
    if (serial.isEmpty())
        return false;
    if (wanted.compare(serial, Qt::CaseInsensitive) == 0)
        return true;
    bool okWanted = false;
    bool okSerial = false;
    const qulonglong a = wanted.toULongLong(&okWanted);
    const qulonglong b = serial.toULongLong(&okSerial);
    return okWanted && okSerial && a == b;
}

QString describe(const ListedDevice& d)
{
    const QString path = QString::fromStdString(d.path);
    return d.serial.isEmpty() ? path : QStringLiteral("%1 (%2)").arg(d.serial, path);
}

} // namespace

LoggerConnection::~LoggerConnection() = default;

// A real connection needs only the hidapi backend. A demo one fills demoCatalogue_ with the
// virtual backend's built-in devices first, pairing paths in order up to the shorter list. It then
// adds an unopenable logger or the demo set, according to the fault. A fault or set that cannot be
// parsed returns nullptr with error filled.
std::unique_ptr<LoggerConnection> LoggerConnection::create(const CliOptions& options, QString* error)
{
    std::unique_ptr<LoggerConnection> c(new LoggerConnection);
    c->options_ = options;
    if (!options.demo) {
        c->backend_ = std::make_unique<HidapiBackend>();
        c->hidapi_ = true;
        c->dorvat_ = std::make_unique<Dorvat>(*c->backend_);
        return c;
    }

    auto backend = std::make_unique<VirtualHidBackend>(true);
    // The two stand-ins the virtual backend always shows first.
    c->demoCatalogue_ = {{"", QStringLiteral("Dorvat 2.0X"), {}, true}, {"", QStringLiteral("USB Keyboard"), {}, true}};
    const std::vector<std::string> builtIn = backend->enumerate();
    for (std::size_t i = 0; i < builtIn.size() && i < c->demoCatalogue_.size(); ++i)
        c->demoCatalogue_[i].path = builtIn[i];

    const std::optional<DemoFault> fault = DemoFault::parse(options.demoFault, error);
    if (!fault)
        return nullptr;
    c->interruptPartWay_ = fault->kind == DemoFault::Kind::Interrupt;
    if (fault->kind == DemoFault::Kind::Unopenable) {
        const std::string path = backend->addOtherDevice(u"Dorvat 2.0", false);
        c->demoCatalogue_.push_back({path, QString::fromLatin1(Dorvat::kProductString), {}, false});
    } else if (fault->kind != DemoFault::Kind::Absent) {
        std::optional<DemoSet> set = DemoSet::make(options.demoModels, options.demoState, error);
        if (!set)
            return nullptr;
        for (const DemoSet::Member& member : set->members) {
            const std::string path = backend->addLogger(member.logger);
            c->demoCatalogue_.push_back({path, QString::fromLatin1(Dorvat::kProductString),
                                         QString::number(member.logger->setup().serial), true});
        }
        // The fault is scheduled on the first logger of the set only.
        fault->scheduleOn(*set->members.front().logger);
        c->demoLoggers_ = std::move(*set);
    }
    c->backend_ = std::move(backend);
    c->dorvat_ = std::make_unique<Dorvat>(*c->backend_, demoLockDirectory());
    c->dorvat_->link.setLockName(QByteArray(kDemoLockName));
    return c;
}

std::vector<ListedDevice> LoggerConnection::listedByBackend()
{
    // In demo mode the catalogue is the whole enumeration. With hidapi, zero vendor and product
    // ids enumerate every HID device; entries without a path are skipped and serials are trimmed.
    if (!hidapi_)
        return demoCatalogue_;
    std::vector<ListedDevice> all;
    hid_device_info* list = hid_enumerate(0, 0);
    for (hid_device_info* info = list; info; info = info->next) {
        if (info->path)
            all.push_back({info->path, wideText(info->product_string), wideText(info->serial_number).trimmed(), true});
    }
    hid_free_enumeration(list);
    return all;
}

std::vector<ListedDevice> LoggerConnection::loggers()
{
    const QString wanted = QString::fromLatin1(Dorvat::kProductString);
    std::vector<ListedDevice> found;
    for (ListedDevice d : listedByBackend()) {
        if (d.product != wanted)
            continue;
        // Whether a logger can be opened is probed here, so the list can report no-permission
        // without a full connect.
        d.openable = backend_->open(d.path) != nullptr;
        found.push_back(std::move(d));
    }
    return found;
}

bool LoggerConnection::lockHeldElsewhere() const
{
    // Probes the same lock name the Dorvat uses. A failure to acquire means busy, except when the
    // lock file cannot be opened at all, which counts as not held. An acquired lock is released at
    // once.
    ProcessLock probe(hidapi_ ? QString() : demoLockDirectory());
    if (!probe.acquire(hidapi_ ? QByteArray(Dorvat::kProductString) : QByteArray(kDemoLockName)))
        return probe.result() != ProcessLock::Result::CannotOpen;
    probe.release();
    return false;
}

QString LoggerConnection::serialOf(const ListedDevice& device)
{
    // The enumerated serial is preferred; an unopenable device returns whatever it has, possibly
    // empty. Asking the logger goes through prepare and so replaces the current Dorvat.
    if (!device.serial.isEmpty() || !device.openable)
        return device.serial;
    // The enumeration gave none: ask the logger itself.
    if (prepare(device.path).openLink() != VUSB::kOpened || dorvat_->readSerial() != IoStatus::Ok)
        return {};
    return QString::number(dorvat_->serialNumber);
}

Dorvat& LoggerConnection::prepare(const std::string& path)
{
    dorvat_.reset(); // closes the logger before and frees its lock
    dorvat_ = std::make_unique<Dorvat>(*backend_, hidapi_ ? QString() : demoLockDirectory());
    if (!hidapi_)
        dorvat_->link.setLockName(QByteArray(kDemoLockName));
    dorvat_->link.setWantedPath(path);
    dorvat_->writeJournal = &writeJournal_.journal();
    // A Ctrl-C of the user part-way through a download.
    if (interruptPartWay_) {
        // The count is a member of the connection, and the equality test makes SIGINT fire once,
        // on the kAfterRequests-th exchange.
        dorvat_->beforeExchange = [this] {
            if (++exchanges_ == DemoFault::kAfterRequests)
                std::raise(SIGINT);
        };
    }
    return *dorvat_;
}

bool LoggerConnection::identifyQuietly(const std::string& path)
{
    Dorvat& d = prepare(path);
    // Unlike connect, a failure here reports nothing, so it cannot break into a listing; it leaves
    // only connected false.
    d.connected = d.openLink() == VUSB::kOpened && d.identificationSequence() == IoStatus::Ok;
    return d.connected;
}

bool LoggerConnection::matches(const ListedDevice& device)
{
    // A --device path takes precedence over --serial and must equal the path exactly.
    if (!options_.device.isEmpty())
        return QString::fromStdString(device.path) == options_.device;
    return sameSerial(options_.serial, serialOf(device));
}

int LoggerConnection::choose(std::vector<ListedDevice>* chosen, bool all)
{
    chosen->clear();
    const std::vector<ListedDevice> present = loggers();
    // With a serial or path, all matching loggers are collected and then cut to the first. Without
    // either, more than one logger is a usage error unless all is set: two present gives "2
    // loggers present: …". An empty list is handed to connect({}) to find the reason. If that
    // connect succeeds anyway, the result is still "no logger found".
    if (!options_.serial.isEmpty() || !options_.device.isEmpty()) {
        for (const ListedDevice& d : present)
            if (matches(d))
                chosen->push_back(d);
        if (chosen->empty()) {
            return fail(ExitNoLogger, options_.device.isEmpty()
                                          ? QStringLiteral("no logger with serial number %1").arg(options_.serial)
                                          : QStringLiteral("no logger at %1").arg(options_.device));
        }
        chosen->resize(1);
        return ExitOk;
    }
    if (present.size() > 1 && !all) {
        QStringList names;
        for (const ListedDevice& d : present)
            names << describe(d);
        return fail(ExitUsage, QStringLiteral("%1 loggers present: %2; choose one with --serial N or --device PATH")
                                   .arg(present.size())
                                   .arg(names.join(QStringLiteral(", "))));
    }
    *chosen = present;
    if (!chosen->empty())
        return ExitOk;
    // Says why: none present, or none that can be opened.
    const int code = connect({});
    return code == ExitOk ? fail(ExitNoLogger, QStringLiteral("no logger found")) : code;
}

int LoggerConnection::connectChosen()
{
    std::vector<ListedDevice> chosen;
    if (const int code = choose(&chosen); code != ExitOk)
        return code;
    // choose returns ExitOk only with at least one entry, so front() has a logger.
    return connect(chosen.front().path);
}

int LoggerConnection::connect(const std::string& path)
{
    Dorvat& d = prepare(path);
    const int opened = d.openLink();
    // The open result decides the message. Busy is split by whether the lock belongs to another
    // user. A lock file that cannot be opened is a general failure.
    if (opened == VUSB::kBusy) {
        return fail(ExitBusy, d.link.lockResult() == ProcessLock::Result::BusyOtherUser
                                  ? QStringLiteral("the logger is in use by a program of another user")
                                  : QStringLiteral("the logger is in use by another program"));
    }
    if (opened == VUSB::kLockFailed)
        return fail(ExitFailure, QStringLiteral("cannot open the lock file %1").arg(d.link.lockProblem()));
    if (opened != VUSB::kOpened) {
        // Any other open failure is blamed on permission when an unopenable logger sits at the
        // path, or at any path when none was given; otherwise no logger is found.
        for (const ListedDevice& device : loggers()) {
            if (!device.openable && (path.empty() || device.path == path)) {
                return fail(ExitNoPermission,
                            QStringLiteral("no permission to open the logger at %1: install the udev "
                                           "rule 70-dorvat.rules (sudo cp packaging/linux/70-dorvat.rules "
                                           "/etc/udev/rules.d/ && sudo udevadm control --reload && sudo "
                                           "udevadm trigger), then plug the logger in again")
                                .arg(QString::fromStdString(device.path)));
            }
        }
        return fail(ExitNoLogger, QStringLiteral("no logger found"));
    }
    const IoStatus status = d.identificationSequence();
    // A wrong answer and no answer get different exit codes, and only full identification sets
    // connected.
    if (status == IoStatus::Unexpected)
        return fail(ExitWrongAnswer, QStringLiteral("the logger answered wrongly; check the cable and try again"));
    if (status != IoStatus::Ok)
        return fail(ExitNoAnswer, QStringLiteral("the logger stopped answering"));
    d.connected = true;
    return ExitOk;
}

int LoggerConnection::finish(int code)
{
    dorvat_.reset(); // frees the lock before the files are written
    QString error;
    // A save error replaces only a successful code, so an earlier failure's code is kept.
    if (!demoLoggers_.save(&error) && code == ExitOk)
        return fail(ExitFailure, error);
    return code;
}

int runOnChosenLogger(const CliOptions& options, const std::function<int(Dorvat& dorvat)>& action)
{
    QString error;
    const std::unique_ptr<LoggerConnection> connection = LoggerConnection::create(options, &error);
    if (!connection)
        return fail(ExitUsage, error);
    std::vector<ListedDevice> chosen;
    if (const int code = connection->choose(&chosen, options.all); code != ExitOk)
        return connection->finish(code);
    int first = ExitOk;
    for (const ListedDevice& device : chosen) {
        int code = connection->connect(device.path);
        // Prefers the serial the logger reported and falls back to the enumerated one, then to the
        // path, for the failure line.
        const QString serial = code == ExitOk ? QString::number(connection->dorvat().serialNumber) : device.serial;
        if (code == ExitOk)
            code = action(connection->dorvat());
        // Every logger has its line: the action printed the good ones, the reason went to stderr.
        if (options.all && !options.json && code != ExitOk)
            printOut(cliDictionary().logger_failed.arg(serial.isEmpty() ? QString::fromStdString(device.path) : serial)
                         .arg(code));
        // The first failing code becomes the exit code: Ok, NoAnswer, Ok returns NoAnswer. A
        // cancellation stops the remaining loggers.
        if (first == ExitOk)
            first = code;
        if (code == ExitCancelled)
            break;
    }
    return connection->finish(first);
}
