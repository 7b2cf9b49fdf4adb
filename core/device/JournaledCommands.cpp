#include "core/device/JournaledCommands.h"

#include "core/device/Dorvat.h"
#include "core/device/WriteJournal.h"
#include "core/text/ClockSeconds.h"

#include <QJsonArray>

namespace {

QString hexOf(std::span<const std::uint8_t> bytes)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())).toHex());
}

} // namespace

QString stateName(std::uint8_t state)
{
    switch (state) {
    case Dorvat::StateOff: return QStringLiteral("off");
    case Dorvat::StateOn: return QStringLiteral("on");
    case Dorvat::StateWaiting: return QStringLiteral("waiting");
    case Dorvat::StateError: return QStringLiteral("error");
    default: break;
    }
    return QStringLiteral("unknown");
}

IoStatus switchLoggerState(Dorvat& dorvat, std::uint8_t from, std::uint8_t state)
{
    JournaledWrite write(dorvat.writeJournal,
                         {QStringLiteral("state"), dorvat.serialNumber,
                          QJsonObject{{QStringLiteral("state"), QJsonArray{stateName(from), stateName(state)}}}});
    const IoStatus status = dorvat.setState(state);
    write.finish(status == IoStatus::Ok ? LoggerWriteResult::Done : LoggerWriteResult::Failed);
    return status;
}

IoStatus setLoggerClock(Dorvat& dorvat, std::uint32_t clockSeconds)
{
    JournaledWrite write(dorvat.writeJournal,
                         {QStringLiteral("set-clock"), dorvat.serialNumber,
                          QJsonObject{{QStringLiteral("clock"),
                                       QJsonArray{clockseconds::isoText(dorvat.loggerClock), clockseconds::isoText(clockSeconds)}}}});
    const IoStatus status = dorvat.setClock(clockSeconds);
    write.finish(status == IoStatus::Ok ? LoggerWriteResult::Done : LoggerWriteResult::Failed);
    return status;
}

QJsonObject blockChange(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after)
{
    QJsonArray runs;
    const std::size_t length = std::min(before.size(), after.size());
    for (std::size_t i = 0; i < length;) {
        if (before[i] == after[i]) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < length && before[end] != after[end])
            ++end;
        runs.append(QJsonObject{{QStringLiteral("at"), qint64(i)},
                                {QStringLiteral("before"), hexOf(before.subspan(i, end - i))},
                                {QStringLiteral("after"), hexOf(after.subspan(i, end - i))}});
        i = end;
    }
    return QJsonObject{{QStringLiteral("bytes"), runs}};
}
