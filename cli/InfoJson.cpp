/*
 * Turns the state a Dorvat already holds into the `info` JSON object; nothing here talks to the
 * logger. infoJson writes identity and clock fields first. The configuration follows through
 * insertConfiguration, but only when the configuration block's seal is intact. Then comes one
 * entry per session. insertConfiguration gets the alarm limits from limitsJson, which picks the
 * config block of the logger's variant, gathers each side's raw codes into a Side and converts
 * each side with limitJson.
 */
#include "cli/InfoJson.h"

#include "cli/JsonNumber.h"
#include "cli/LoggerTexts.h"
#include "core/device/Dorvat.h"
#include "core/measure/LimitCodes.h"
#include "core/measure/SessionTiming.h"
#include "core/text/ClockSeconds.h"
#include "core/text/Cp1251.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

namespace {

// Raw codes of one side of the alarm limits: temperature, humidity (left 0 on temperature-only
// variants, where limitJson never reads it) and how many periods the value may stay past the
// limit.
struct Side
{
    std::uint16_t temperature;
    std::uint16_t humidity;
    std::uint16_t periods;
};

// Keeps only the limits whose code marks them as set, so a side with none comes out as an empty
// object without allowedSeconds. The allowed time is periods times the logging period, multiplied
// in 64 bits: 3 periods at 600 s gives 1800.
QJsonObject limitJson(const Dorvat& d, measure::LimitKind kind, const Side& side)
{
    QJsonObject o;
    if (measure::isLimitSet(kind, side.temperature))
        o.insert(QStringLiteral("temperature"), jsonNumber(measure::decodeLimit(kind, side.temperature)));
    // Humidity is shown only on the RHT variant and is always decoded as RhtHumidity, whatever
    // kind the temperature uses.
    if (d.alarmVariantRHT && measure::isLimitSet(measure::LimitKind::RhtHumidity, side.humidity))
        o.insert(QStringLiteral("humidity"), jsonNumber(measure::decodeLimit(measure::LimitKind::RhtHumidity, side.humidity)));
    if (o.isEmpty())
        return o;
    o.insert(QStringLiteral("allowedSeconds"), static_cast<qint64>(std::uint64_t{side.periods} * d.period));
    return o;
}

// Only for the alarm variants whose limits the logger holds.
QJsonObject limitsJson(const Dorvat& d)
{
    QJsonObject limits;
    Side high{};
    Side low{};
    measure::LimitKind kind = measure::LimitKind::T;
    // The delay check comes first, so a logger flagged as both delay and alarm variant still shows
    // no limits.
    if (d.delayVariant) {
        return limits; // its settings live in the delay block, which has no limits
    } else if (d.alarmVariantRHT) {
        const auto& c = d.configRHT;
        kind = measure::LimitKind::RhtTemperature;
        high = {field::get(c, cfg::c::tempHighLimit), field::get(c, cfg::c::humHighLimit), field::get(c, cfg::c::highLimitTime)};
        low = {field::get(c, cfg::c::tempLowLimit), field::get(c, cfg::c::humLowLimit), field::get(c, cfg::c::lowLimitTime)};
    } else if (d.alarmVariantT || d.alarmVariant2Pt) {
        const auto& c = d.configT;
        kind = d.alarmVariantT ? measure::LimitKind::T : measure::LimitKind::TwoPt;
        // The limit codes are I16 fields; the cast keeps their bit pattern for isLimitSet and
        // decodeLimit.
        const auto code = [&](field::I16 f) { return static_cast<std::uint16_t>(field::get(c, f)); };
        high = {code(cfg::b::highLimit), 0, field::get(c, cfg::b::highLimitTime)};
        low = {code(cfg::b::lowLimit), 0, field::get(c, cfg::b::lowLimitTime)};
    } else {
        return limits;
    }
    limits.insert(QStringLiteral("high"), limitJson(d, kind, high));
    limits.insert(QStringLiteral("low"), limitJson(d, kind, low));
    return limits;
}

void insertConfiguration(QJsonObject& o, const Dorvat& d)
{
    const auto& c = d.config;
    // The name is a fixed-length slice of the raw configuration bytes at kNameOffset, decoded from
    // CP1251.
    const QByteArrayView name(reinterpret_cast<const char*>(c.data()) + cfg::kNameOffset, cfg::kNameLength);
    o.insert(QStringLiteral("name"), Cp1251::decodeField(name, cfg::kNameLength));
    o.insert(QStringLiteral("periodSeconds"), static_cast<qint64>(d.period));
    const std::uint8_t recordType = field::get(c, cfg::recordType);
    o.insert(QStringLiteral("recordType"), recordType == 0   ? QStringLiteral("cyclic")
                                           : recordType == 1 ? QStringLiteral("full")
                                                             : QStringLiteral("undefined"));
    const std::uint8_t startType = field::get(c, cfg::startType);
    o.insert(QStringLiteral("startType"), startType == 0   ? QStringLiteral("time")
                                          : startType == 1 ? QStringLiteral("button")
                                                           : QStringLiteral("undefined"));
    // Start and end appear only for a timed start; a button start writes neither.
    if (startType == 0) {
        o.insert(QStringLiteral("start"), clitext::isoWithOffset(field::get(c, cfg::startTime)));
        o.insert(QStringLiteral("end"), clitext::isoWithOffset(field::get(c, cfg::endTime)));
    }
    if (d.delayVariant)
        o.insert(QStringLiteral("startDelayMinutes"), static_cast<int>(field::get(d.configDelay, cfg::d::startDelay)));
    const QJsonObject limits = limitsJson(d);
    if (!limits.isEmpty())
        o.insert(QStringLiteral("limits"), limits);
}

} // namespace

// Only the last session can be recording, and only while the logger is on: with 3 sessions and
// StateOn, index 2 is recording and 0 and 1 are not.
bool sessionRecording(const Dorvat& d, std::size_t index)
{
    return index + 1 == d.effectiveSessionCount() && d.loggerState == Dorvat::StateOn;
}

std::uint64_t sessionRecordCount(const Dorvat& d, std::size_t index)
{
    const SessionInfo& info = d.sessionInfo[index];
    // A running session ends at the logger's current write position, a finished one at its stored
    // end address. Each record holds valueCount two-byte values, so with 2 values a 400-byte range
    // is 100 records; a zero valueCount gives 0 rather than dividing by zero.
    const std::uint32_t last = sessionRecording(d, index) ? d.activeSessionEnd() : info.endAddress;
    const std::uint32_t recordSize = d.valueCount * 2;
    return recordSize ? measure::rangeLength(info.startAddress, last) / recordSize : 0;
}

QJsonObject infoJson(const Dorvat& d)
{
    const auto& c = d.config;
    QJsonObject o;
    o.insert(QStringLiteral("model"), d.modelText());
    o.insert(QStringLiteral("serial"), static_cast<qint64>(d.serialNumber));
    o.insert(QStringLiteral("firmware"), d.firmwareText());
    o.insert(QStringLiteral("manufactured"), clitext::isoWithOffset(field::get(c, cfg::manufactureDate)));
    o.insert(QStringLiteral("state"), clitext::stateKey(d.loggerState));
    o.insert(QStringLiteral("clock"), clitext::isoWithOffset(d.loggerClock));
    // The logger clock is widened to signed 64 bits before subtracting, so a logger behind the PC
    // gives a negative offset: logger at 990 and PC at 1000 gives -10.
    o.insert(QStringLiteral("clockOffsetSeconds"), static_cast<qint64>(std::int64_t{d.loggerClock} - clockseconds::now()));
    // A block that fails its own checksum holds no settings to show.
    o.insert(QStringLiteral("configurationDamaged"), d.configSealBroken);
    if (!d.configSealBroken)
        insertConfiguration(o, d);

    QJsonArray sessions;
    for (std::size_t s = 0; s < d.effectiveSessionCount(); ++s) {
        const SessionInfo& info = d.sessionInfo[s];
        QJsonObject session{{QStringLiteral("index"), static_cast<qint64>(s)},
                            {QStringLiteral("start"), clitext::isoWithOffset(info.startTime)},
                            {QStringLiteral("recording"), sessionRecording(d, s)},
                            {QStringLiteral("records"), static_cast<qint64>(sessionRecordCount(d, s))}};
        // A recording session has no end yet; a finished one gets an end that sessionEndTime
        // computes from its start, the period and valueCount.
        if (!sessionRecording(d, s))
            session.insert(QStringLiteral("end"), clitext::isoWithOffset(measure::sessionEndTime(info, d.period, d.valueCount)));
        sessions.append(session);
    }
    o.insert(QStringLiteral("sessions"), sessions);
    return o;
}

void printJson(const QJsonObject& object)
{
    std::fputs(QJsonDocument(object).toJson(QJsonDocument::Indented).constData(), stdout);
}
