#include "cli/LoggerConnection.h"

#include "core/device/HidapiBackend.h"
#include "core/device/ProcessLock.h"
#include "sim/DemoLogger.h"
#include "sim/VirtualHidBackend.h"
#include "sim/VirtualLogger.h"

#include <hidapi.h>

#include <csignal>

namespace {

// Requests into a demo session before a fault strikes when no request is named: past
// identification and the session table, inside the memory download.
constexpr std::uint64_t kFaultAfterRequests = 40;

struct FaultKind
{
    const char* name;
    Fault fault;
};

// The virtual logger's faults reachable from the command line.
constexpr FaultKind kFaultKinds[] = {
    {"silent", Fault::Silent},   {"unplug", Fault::Unplug},           {"short", Fault::ShortAnswer},
    {"garbled", Fault::Garbled}, {"wrong-length", Fault::WrongLengths}, {"late", Fault::Late},
};

QString productText(const wchar_t* text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

// "KIND" or "KIND@N": the kind, and the request (from 1) it hits; 0 for none given.
bool splitFault(const QString& text, QString* kind, std::uint64_t* request)
{
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    *kind = text.left(at);
    *request = 0;
    if (at < 0)
        return true;
    bool ok = false;
    *request = text.mid(at + 1).toULongLong(&ok);
    return ok && *request >= 1;
}

const FaultKind* faultKind(const QString& name)
{
    for (const FaultKind& k : kFaultKinds)
        if (name == QLatin1String(k.name))
            return &k;
    return nullptr;
}

} // namespace

LoggerConnection::~LoggerConnection() = default;

std::unique_ptr<LoggerConnection> LoggerConnection::create(const CliOptions& options, QString* error)
{
    std::unique_ptr<LoggerConnection> c(new LoggerConnection);
    if (!options.demo) {
        c->backend_ = std::make_unique<HidapiBackend>();
        c->hidapi_ = true;
        c->dorvat_ = std::make_unique<Dorvat>(*c->backend_);
        return c;
    }

    auto backend = std::make_unique<VirtualHidBackend>(true);
    // The two stand-ins the virtual backend always shows first.
    c->demoCatalogue_ = {{"", QStringLiteral("Dorvat 2.0X"), true}, {"", QStringLiteral("USB Keyboard"), true}};
    const std::vector<std::string> builtIn = backend->enumerate();
    for (std::size_t i = 0; i < builtIn.size() && i < c->demoCatalogue_.size(); ++i)
        c->demoCatalogue_[i].path = builtIn[i];

    QString fault;
    std::uint64_t atRequest = 0;
    if (!splitFault(options.demoFault, &fault, &atRequest)) {
        *error = QStringLiteral("--demo-fault=KIND@N needs a request number N from 1");
        return nullptr;
    }
    const FaultKind* kind = faultKind(fault);
    const bool interrupt = fault == QLatin1String("interrupt");
    if (!fault.isEmpty() && !kind && !interrupt && fault != QLatin1String("absent")
        && fault != QLatin1String("unopenable")) {
        *error = QStringLiteral("unknown demo fault %1").arg(fault);
        return nullptr;
    }
    if (atRequest != 0 && !kind) {
        *error = QStringLiteral("--demo-fault=%1 takes no request number").arg(fault);
        return nullptr;
    }
    if (fault == QLatin1String("unopenable")) {
        const std::string path = backend->addOtherDevice(u"Dorvat 2.0", false);
        c->demoCatalogue_.push_back({path, QString::fromLatin1(Dorvat::kProductString), false});
    } else if (fault != QLatin1String("absent")) {
        c->demoLogger_ = makeDemoLogger(options.demoModel);
        if (!c->demoLogger_) {
            *error = QStringLiteral("unknown demo model %1").arg(options.demoModel);
            return nullptr;
        }
        const std::string path = backend->addLogger(c->demoLogger_);
        c->demoCatalogue_.push_back({path, QString::fromLatin1(Dorvat::kProductString), true});
        c->demoLogger_->setRequestLogging(false);
        // KIND@N: request N alone. KIND: every request from part-way through the download on (the
        // unplugged logger fails at request 40 itself, the others from 41).
        if (kind && atRequest != 0) {
            c->demoLogger_->scheduleFault(kind->fault, atRequest - 1, 1);
        } else if (kind) {
            const std::uint64_t after = kind->fault == Fault::Unplug ? kFaultAfterRequests - 1 : kFaultAfterRequests;
            c->demoLogger_->scheduleFault(kind->fault, after, UINT64_MAX);
        }
    }
    c->backend_ = std::move(backend);
    c->dorvat_ = std::make_unique<Dorvat>(*c->backend_, demoLockDirectory());
    c->dorvat_->link.setLockName(QByteArray(kDemoLockName));
    // A Ctrl-C of the user part-way through a download.
    if (interrupt) {
        LoggerConnection* self = c.get();
        c->dorvat_->beforeExchange = [self] {
            if (++self->exchanges_ == kFaultAfterRequests)
                std::raise(SIGINT);
        };
    }
    return c;
}

std::vector<ListedDevice> LoggerConnection::listedByBackend()
{
    if (!hidapi_)
        return demoCatalogue_;
    std::vector<ListedDevice> all;
    hid_device_info* list = hid_enumerate(0, 0);
    for (hid_device_info* info = list; info; info = info->next) {
        if (info->path)
            all.push_back({info->path, productText(info->product_string), true});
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
        d.openable = backend_->open(d.path) != nullptr;
        found.push_back(std::move(d));
    }
    return found;
}

bool LoggerConnection::lockHeldElsewhere() const
{
    ProcessLock probe(hidapi_ ? QString() : demoLockDirectory());
    if (!probe.acquire(hidapi_ ? QByteArray(Dorvat::kProductString) : QByteArray(kDemoLockName)))
        return probe.result() != ProcessLock::Result::CannotOpen;
    probe.release();
    return false;
}

int LoggerConnection::connect()
{
    Dorvat& d = *dorvat_;
    const int opened = d.openLink();
    if (opened == VUSB::kBusy) {
        return fail(ExitBusy, d.link.lockResult() == ProcessLock::Result::BusyOtherUser
                                  ? QStringLiteral("the logger is in use by a program of another user")
                                  : QStringLiteral("the logger is in use by another program"));
    }
    if (opened == VUSB::kLockFailed)
        return fail(ExitFailure, QStringLiteral("cannot open the lock file %1").arg(d.link.lockProblem()));
    if (opened != VUSB::kOpened) {
        for (const ListedDevice& device : loggers()) {
            if (!device.openable) {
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
    if (status == IoStatus::Unexpected)
        return fail(ExitWrongAnswer, QStringLiteral("the logger answered wrongly; check the cable and try again"));
    if (status != IoStatus::Ok)
        return fail(ExitNoAnswer, QStringLiteral("the logger stopped answering"));
    d.connected = true;
    return ExitOk;
}
