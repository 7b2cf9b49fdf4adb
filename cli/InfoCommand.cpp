/*
 * Reads a chosen logger's session table and current state and prints them. For one logger the
 * output is a captioned block: model, serial, firmware, dates, state, clock, configuration, limits
 * and sessions. With --all it is one tab-separated line per logger, and with --json it is JSON,
 * gathered into a single array when --all is also given. Small helpers turn seconds into clock and
 * date texts and turn raw limit codes into readable limits. A configuration with a wrong checksum
 * is still shown, but the run fails.
 */
#include "cli/CliDictionary.h"
#include "cli/Commands.h"
#include "cli/CountText.h"
#include "cli/InfoJson.h"
#include "cli/LoggerConnection.h"
#include "cli/LoggerTexts.h"
#include "core/measure/LimitCodes.h"
#include "core/measure/SessionTiming.h"
#include "core/text/ClockSeconds.h"
#include "core/text/Cp1251.h"
#include "core/text/Dictionary.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using clitext::isoText;

QString durationText(std::uint64_t seconds)
{
    // The hours wrap at 24 and whole days go in front. Example: 90061 s is 1 day and 3661 s, which
    // prints "1 d 01:01:01".
    const QString clock = QStringLiteral("%1:%2:%3")
                              .arg(seconds / 3600 % 24, 2, 10, QLatin1Char('0'))
                              .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                              .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return seconds >= 86400 ? QStringLiteral("%1 d %2").arg(seconds / 86400).arg(clock) : clock;
}

void row(const char* caption, const QString& value)
{
    // The negative field width left-aligns the caption in 18 columns, so all values start in the
    // same column.
    printOut(QStringLiteral("%1 %2").arg(QLatin1String(caption), -18).arg(value));
}

QString dateText(std::uint32_t clockSeconds)
{
    // A date alone when the time of day is exactly midnight.
    return clockSeconds % 86400 == 0 ? isoText(clockSeconds).left(10) : isoText(clockSeconds);
}

QString clockText(const Dorvat& d)
{
    // Computed in signed 64 bits, so a logger clock behind the PC gives a negative difference.
    // Example: logger 100, PC 130 gives -30, printed as "30 s behind the PC clock".
    const std::int64_t difference = std::int64_t{d.loggerClock} - clockseconds::now();
    QString relation = QStringLiteral("same as the PC clock");
    if (difference > 0)
        relation = QStringLiteral("%1 s ahead of the PC clock").arg(difference);
    else if (difference < 0)
        relation = QStringLiteral("%1 s behind the PC clock").arg(-difference);
    return QStringLiteral("%1 (%2)").arg(isoText(d.loggerClock), relation);
}

struct LimitPair
{
    measure::LimitKind kind;
    std::uint16_t code;
    const char* quantity;
};

QString limitText(std::initializer_list<LimitPair> limits, std::uint16_t time, std::uint32_t period)
{
    QStringList parts;
    for (const LimitPair& l : limits) {
        // Only limits that are switched on are listed; if none is set, the row reads "none".
        if (measure::isLimitSet(l.kind, l.code))
            parts << QStringLiteral("%1 %2").arg(QLatin1String(l.quantity)).arg(measure::decodeLimit(l.kind, l.code));
    }
    if (parts.isEmpty())
        return QStringLiteral("none");
    // The allowed time is stored in periods and widened before multiplying. Example: 3 periods of
    // 600 s gives 1800 s, shown as "00:30:00".
    return parts.join(QStringLiteral(", "))
         + QStringLiteral(", allowed %1").arg(durationText(std::uint64_t{time} * period));
}

void printLimits(const Dorvat& d)
{
    using measure::LimitKind;
    // The T and 2Pt variants read the same config block, and the kind decides how each code is
    // decoded. A logger with none of the three alarm variants gets no limit rows.
    if (d.alarmVariantT || d.alarmVariant2Pt) {
        const LimitKind kind = d.alarmVariantT ? LimitKind::T : LimitKind::TwoPt;
        // The stored bits are taken as an unsigned code; decodeLimit turns them into a value.
        const auto code = [&](field::I16 f) { return static_cast<std::uint16_t>(field::get(d.configT, f)); };
        row("High limit:", limitText({{kind, code(cfg::b::highLimit), "temperature"}},
                                     field::get(d.configT, cfg::b::highLimitTime), d.period));
        row("Low limit:", limitText({{kind, code(cfg::b::lowLimit), "temperature"}},
                                    field::get(d.configT, cfg::b::lowLimitTime), d.period));
    } else if (d.alarmVariantRHT) {
        const auto& c = d.configRHT;
        row("High limit:",
            limitText({{LimitKind::RhtTemperature, field::get(c, cfg::c::tempHighLimit), "temperature"},
                       {LimitKind::RhtHumidity, field::get(c, cfg::c::humHighLimit), "humidity"}},
                      field::get(c, cfg::c::highLimitTime), d.period));
        row("Low limit:",
            limitText({{LimitKind::RhtTemperature, field::get(c, cfg::c::tempLowLimit), "temperature"},
                       {LimitKind::RhtHumidity, field::get(c, cfg::c::humLowLimit), "humidity"}},
                      field::get(c, cfg::c::lowLimitTime), d.period));
    }
}

void printConfiguration(const Dorvat& d)
{
    const auto& c = d.config;
    // The name is read as raw bytes at its fixed place in the configuration and decoded as CP1251.
    const QByteArrayView name(reinterpret_cast<const char*>(c.data()) + cfg::kNameOffset, cfg::kNameLength);
    row("Name:", Cp1251::decodeField(name, cfg::kNameLength));
    row("Period:", QStringLiteral("%1 (%2 s)").arg(durationText(d.period)).arg(d.period));
    const std::uint8_t recordType = field::get(c, cfg::recordType);
    // Values other than 0 and 1 are shown as UNDEF rather than being mapped to a type.
    row("Record type:", recordType == 0 ? QStringLiteral("cyclic")
                        : recordType == 1 ? QStringLiteral("until full")
                                          : QStringLiteral("UNDEF"));
    const std::uint8_t startType = field::get(c, cfg::startType);
    row("Start type:", startType == 0 ? QStringLiteral("by time")
                       : startType == 1 ? QStringLiteral("by button")
                                        : QStringLiteral("UNDEF"));
    // Start and end times are printed only for a start by time.
    if (startType == 0) {
        row("Start:", isoText(field::get(c, cfg::startTime)));
        row("End:", isoText(field::get(c, cfg::endTime)));
    }
    if (d.delayVariant)
        row("Start delay:", QStringLiteral("%1 min").arg(field::get(d.configDelay, cfg::d::startDelay)));
    printLimits(d);
}

void printSessions(const Dorvat& d)
{
    const std::size_t count = d.effectiveSessionCount();
    row("Sessions:", QString::number(count));
    for (std::size_t s = 0; s < count; ++s) {
        const SessionInfo& info = d.sessionInfo[s];
        const bool active = sessionRecording(d, s);
        const std::uint64_t records = sessionRecordCount(d, s);
        // A session still recording has no end yet. For the others the end is computed from the
        // start, the period and the values per record.
        const QString end = active ? QStringLiteral("recording")
                                   : isoText(measure::sessionEndTime(info, d.period, d.valueCount));
        // The index takes two columns and the end is padded to 19 characters, so the record counts
        // line up under each other.
        printOut(QStringLiteral("  %1  %2  %3  %4")
                     .arg(s, 2)
                     .arg(isoText(info.startTime), end.leftJustified(19))
                     .arg(counted(qint64(records), "record", "records")));
    }
}

void printWhole(const Dorvat& d)
{
    row("Model:", d.modelText());
    row("Serial number:", QString::number(d.serialNumber));
    row("Firmware:", d.firmwareText());
    row("Manufactured:", dateText(field::get(d.config, cfg::manufactureDate)));
    row("State:", clitext::stateText(d.loggerState));
    row("Logger clock:", clockText(d));
    // With a broken seal the configuration fields are not printed, since they do not hold the
    // logger's settings; the sessions still are.
    if (d.configSealBroken)
        row("Configuration:", QStringLiteral("damaged (wrong checksum)"));
    else
        printConfiguration(d);
    printSessions(d);
}

} // namespace

int runInfo(const CliOptions& options)
{
    // Each logger's callback adds to it, and it is printed once after all loggers, so the output
    // is a single JSON document.
    QJsonArray all; // info --all --json: one array
    const int code = runOnChosenLogger(options, [&options, &all](Dorvat& d) {
        // The current state is read only after the session table was read. An Unexpected status
        // from either read means a wrong answer; any other failure means no answer.
        IoStatus status = d.readSessionTable();
        if (status == IoStatus::Ok)
            status = d.readCurrent();
        if (status == IoStatus::Unexpected)
            return fail(ExitWrongAnswer, QStringLiteral("the logger answered wrongly; check the cable and try again"));
        if (status != IoStatus::Ok)
            return fail(ExitNoAnswer, QStringLiteral("the logger stopped answering"));
        // Shown, so the user sees which logger it is, but the run fails: the settings are not the logger's.
        const int code = d.configSealBroken ? fail(ExitFailure, cliDictionary().config_damaged) : int(ExitOk);
        if (options.json && options.all) {
            all.append(infoJson(d));
        } else if (options.json) {
            printJson(infoJson(d));
        } else if (options.all) {
            // One line per logger; info --serial N shows the whole of one.
            printOut(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
                         .arg(d.serialNumber)
                         .arg(d.modelText(), Cp1251::decodeField(cfg::name(d.config), cfg::kNameLength), clitext::stateText(d.loggerState),
                              clitext::isoWithOffset(d.loggerClock),
                              counted(qint64(d.effectiveSessionCount()), "session", "sessions")));
        } else {
            printWhole(d);
        }
        return code;
    });
    if (options.json && options.all)
        printOut(QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Indented)).trimmed());
    return code;
}
