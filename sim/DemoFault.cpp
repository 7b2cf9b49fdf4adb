#include "sim/DemoFault.h"

#include "sim/VirtualLogger.h"

#include <algorithm>

namespace {

struct LoggerFault
{
    const char* name;
    Fault fault;
};

constexpr LoggerFault kLoggerFaults[] = {
    {"silent", Fault::Silent},   {"unplug", Fault::Unplug},             {"short", Fault::ShortAnswer},
    {"garbled", Fault::Garbled}, {"wrong-length", Fault::WrongLengths}, {"late", Fault::Late},
};

} // namespace

std::optional<DemoFault> DemoFault::parse(const QString& text, QString* error)
{
    DemoFault result;
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    const QString name = text.left(at);
    if (at >= 0) {
        bool ok = false;
        result.atRequest = text.mid(at + 1).toULongLong(&ok);
        if (!ok || result.atRequest < 1) {
            *error = QStringLiteral("--demo-fault=KIND@N needs a request number N from 1");
            return std::nullopt;
        }
    }
    if (name.isEmpty() && at < 0) {
        result.kind = Kind::None;
    } else if (name == QLatin1String("absent")) {
        result.kind = Kind::Absent;
    } else if (name == QLatin1String("unopenable")) {
        result.kind = Kind::Unopenable;
    } else if (name == QLatin1String("interrupt")) {
        result.kind = Kind::Interrupt;
    } else {
        result.kind = Kind::Logger;
        const auto* found = std::find_if(std::begin(kLoggerFaults), std::end(kLoggerFaults),
                                         [&name](const LoggerFault& f) { return name == QLatin1String(f.name); });
        if (found == std::end(kLoggerFaults)) {
            *error = QStringLiteral("unknown demo fault %1").arg(name);
            return std::nullopt;
        }
        result.fault = found->fault;
    }
    if (result.atRequest != 0 && result.kind != Kind::Logger) {
        *error = QStringLiteral("--demo-fault=%1 takes no request number").arg(name);
        return std::nullopt;
    }
    return result;
}

void DemoFault::scheduleOn(VirtualLogger& logger) const
{
    if (kind != Kind::Logger)
        return;
    // KIND@N: request N alone. KIND: every request from part-way through the download on (the
    // unplugged logger fails at request 40 itself, the others from 41).
    if (atRequest != 0)
        logger.scheduleFault(fault, atRequest - 1, 1);
    else
        logger.scheduleFault(fault, fault == Fault::Unplug ? kAfterRequests - 1 : kAfterRequests, UINT64_MAX);
}
