#include "core/config/SaveValidator.h"

#include "core/config/CellTime.h"
#include "core/device/ConfigLayout.h"
#include "core/measure/LimitCodes.h"
#include "core/text/ClockSeconds.h"
#include "core/text/Cp1251.h"
#include "core/text/Dictionary.h"

#include <QLocale>
#include <cmath>

namespace {

using Piece = SaveMessage::Piece;

constexpr bool kRefill = true;
constexpr bool kNoRefill = false;

Piece literal(const QString& text) { return Piece{QString(), text}; }
// The key travels with the text so callers can tell the messages apart.
#define DICT_PIECE(member) Piece{QStringLiteral(#member), dictionary_.member}

// The rows a time message is about, in brackets after it, so the user knows which cell to fix.
QList<Piece> namingRows(QList<Piece> message, const QList<Piece>& rows)
{
    message << literal(QStringLiteral(" ("));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            message << literal(QStringLiteral(", "));
        message << rows[i];
    }
    message << literal(QStringLiteral(")"));
    return message;
}

// The time editor's cells; a text that is no time of day ends Save without a refill.
SaveMessage notATime(const Dictionary& dictionary, const QString& text, const QList<Piece>& rows)
{
    return SaveMessage(namingRows({literal(QStringLiteral("«%1» — ").arg(text)),
                                   Piece{QStringLiteral("not_a_time"), dictionary.not_a_time}},
                                  rows),
                       kNoRefill);
}

// Channel 1 of each alarm variant; humidity is the RHT variant's second limit.
measure::LimitKind temperatureKind(AlarmKind alarm)
{
    switch (alarm) {
    case AlarmKind::TwoPt: return measure::LimitKind::TwoPt;
    case AlarmKind::RHT: return measure::LimitKind::RhtTemperature;
    case AlarmKind::T:
    case AlarmKind::None: break;
    }
    return measure::LimitKind::T;
}

std::optional<float> userNumber(const QString& text)
{
    bool ok = false;
    const float v = QLocale().toFloat(text.trimmed(), &ok);
    // "nan" and "inf" parse, but no limit can hold them.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

struct SaveValidator::LimitCells
{
    bool on;
    const QString& temperature;
    const QString& humidity;
    const QString& time;
    Piece row; // the caption of the limit's first row, naming it in messages
};

SaveValidator::Range SaveValidator::temperatureRange(AlarmKind alarm)
{
    switch (alarm) {
    case AlarmKind::T: return {-40, 80};
    case AlarmKind::TwoPt: return {-50, 200};
    case AlarmKind::RHT: return {-40, 125};
    case AlarmKind::None: break;
    }
    return {0, 0};
}

SaveValidator::SaveValidator(const Dictionary& dictionary, std::uint32_t now)
    : dictionary_(dictionary)
    , texts_(ChoiceTexts::of(dictionary))
    , now_(now)
{
}

SaveValidator::Result SaveValidator::validate(const Input& input, const Logger& logger) const
{
    Result r;
    ConfigSettings& s = r.settings;
    if ((r.failure = checkPeriod(input, logger, s)))
        return r;
    if ((r.failure = checkRecordType(input, s)))
        return r;
    if ((r.failure = checkStartType(input, s)))
        return r;
    takeName(input, s);
    if ((r.failure = checkSchedule(input, s)))
        return r;
    s.indication = input.cells.ind ? 1 : 0;
    s.dailyCycles = input.cells.sch && input.startTypeChoice == 0 ? 1 : 0;

    if (logger.alarm != AlarmKind::None) {
        const std::uint32_t period = s.period.value_or(logger.period);
        const ProfileCells& c = input.cells;
        if ((r.failure = checkLimit({c.lhi, c.thi, c.rhhi, c.tmhi, DICT_PIECE(LimitHigh)}, logger, period, s.high)))
            return r;
        if ((r.failure = checkLimit({c.llo, c.tlo, c.rhlo, c.tmlo, DICT_PIECE(LimitLow)}, logger, period, s.low)))
            return r;
    }
    if (logger.delayVariant && (r.failure = checkStartDelay(input, s)))
        return r;
    return r;
}

std::optional<SaveMessage> SaveValidator::checkPeriod(const Input& input, const Logger& logger,
                                                      ConfigSettings& s) const
{
    if (input.cells.pr.isEmpty())
        return std::nullopt;
    const std::optional<int> seconds = CellTime::secondsOfDay(input.cells.pr);
    if (!seconds)
        return notATime(dictionary_, input.cells.pr, {DICT_PIECE(PeriodWrite)});
    if (*seconds <= 0)
        return SaveMessage(namingRows({DICT_PIECE(error_time)}, {DICT_PIECE(PeriodWrite)}), kRefill);
    // Up to and including the boundary the logger ignores the 17th period bit when it reads the
    // block, so a longer period would come back shortened.
    const auto limit = logger.manufactureDate <= cfg::kPeriodHighSince ? kMaxOldPeriod : 0xFFFFFFFFu;
    if (static_cast<std::uint32_t>(*seconds) > limit)
        return SaveMessage({DICT_PIECE(Period18Error)}, kRefill);
    s.period = static_cast<std::uint32_t>(*seconds);
    return std::nullopt;
}

std::optional<SaveMessage> SaveValidator::checkRecordType(const Input& input, ConfigSettings& s) const
{
    const QString& tw = input.cells.tw;
    if (tw.isEmpty())
        return std::nullopt;
    if (tw == texts_.recordCyclic)
        s.recordType = 0;
    else if (tw == texts_.recordFull)
        s.recordType = 1;
    else
        return SaveMessage({DICT_PIECE(error_tw)}, kNoRefill);
    return std::nullopt;
}

std::optional<SaveMessage> SaveValidator::checkStartType(const Input& input, ConfigSettings& s) const
{
    const QString& ts = input.cells.ts;
    if (ts.isEmpty())
        return std::nullopt;
    if (ts == texts_.startByTime)
        s.startType = 0;
    else if (ts == texts_.startByButton)
        s.startType = 1;
    else
        return SaveMessage({DICT_PIECE(error_ts)}, kNoRefill);
    return std::nullopt;
}

void SaveValidator::takeName(const Input& input, ConfigSettings& s) const
{
    if (input.cells.nm.isEmpty())
        return;
    const QByteArray field = Cp1251::encodeField(input.cells.nm, cfg::kNameLength);
    s.name = field;
    // What the logger will report back, so a reconnection recognises it.
    s.deviceName = Cp1251::decodeField(field, cfg::kNameLength);
}

std::optional<SaveMessage> SaveValidator::checkSchedule(const Input& input, ConfigSettings& s) const
{
    const ProfileCells& c = input.cells;
    if (c.ts != texts_.startByTime)
        return std::nullopt;
    const std::optional<QDateTime> start = CellTime::dateTime(c.tbeg, c.ttbeg);
    const std::optional<QDateTime> end = CellTime::dateTime(c.tend, c.ttend);
    const QList<Piece> startRows{DICT_PIECE(DateStart), DICT_PIECE(TimeStart)};
    const QList<Piece> endRows{DICT_PIECE(DateEnd), DICT_PIECE(TimeEnd)};
    if (!start || !end)
        return SaveMessage(namingRows({DICT_PIECE(error_time)}, !start ? startRows : endRows), kNoRefill);
    const std::uint32_t startSeconds = clockseconds::fromDateTime(*start);
    const std::uint32_t endSeconds = clockseconds::fromDateTime(*end);
    // A start in the past names the start; an end in the past or not after the start, the end.
    if (startSeconds <= now_)
        return SaveMessage(namingRows({DICT_PIECE(error_time)}, startRows), kNoRefill);
    if (endSeconds <= now_ || startSeconds >= endSeconds)
        return SaveMessage(namingRows({DICT_PIECE(error_time)}, endRows), kNoRefill);
    s.startTime = startSeconds;
    s.endTime = endSeconds;
    return std::nullopt;
}

std::optional<SaveMessage> SaveValidator::checkLimit(const LimitCells& cells, const Logger& logger,
                                                     std::uint32_t period,
                                                     std::optional<LimitSetting>& out) const
{
    LimitSetting limit;
    std::uint32_t seconds = 0;
    if (cells.on) {
        const Range range = temperatureRange(logger.alarm);
        // An RHT logger may watch one of its two quantities only: the other's cell stays empty.
        const bool rht = logger.alarm == AlarmKind::RHT;
        const bool noTemperature = rht && cells.temperature.trimmed().isEmpty() && !cells.humidity.trimmed().isEmpty();
        const bool noHumidity = rht && cells.humidity.trimmed().isEmpty() && !noTemperature;
        limit.code = measure::unsetLimitCode(temperatureKind(logger.alarm));
        if (!noTemperature) {
            const std::optional<float> t = userNumber(cells.temperature);
            if (!t)
                return SaveMessage({DICT_PIECE(WrongT), DICT_PIECE(FormatExamples)}, kRefill);
            if (*t > range.high || *t < range.low)
                return SaveMessage({DICT_PIECE(TempAllowed), literal(QString::number(range.low)),
                                    literal(QStringLiteral("°C...+")),
                                    literal(QString::number(range.high)), literal(QStringLiteral("°C"))},
                                   kRefill);
            limit.code = measure::encodeLimit(temperatureKind(logger.alarm), *t);
        }
        if (rht && noHumidity) {
            limit.humidityCode = measure::unsetLimitCode(measure::LimitKind::RhtHumidity);
        } else if (rht) {
            const std::optional<float> h = userNumber(cells.humidity);
            if (!h)
                return SaveMessage({DICT_PIECE(WrongH), DICT_PIECE(FormatExamples)}, kRefill);
            if (*h > kHumidityRange.high || *h < kHumidityRange.low)
                return SaveMessage({DICT_PIECE(HumiAllowed), literal(QString::number(kHumidityRange.low)),
                                    literal(QStringLiteral("%...+")),
                                    literal(QString::number(kHumidityRange.high)),
                                    literal(QStringLiteral("%"))},
                                   kRefill);
            limit.humidityCode = measure::encodeLimit(measure::LimitKind::RhtHumidity, *h);
        }
        const std::optional<int> time = CellTime::secondsOfDay(cells.time);
        if (!time)
            return notATime(dictionary_, cells.time, {cells.row, DICT_PIECE(MaxTime)});
        seconds = static_cast<std::uint32_t>(*time);
    } else {
        limit.code = measure::unsetLimitCode(temperatureKind(logger.alarm));
        if (logger.alarm == AlarmKind::RHT)
            limit.humidityCode = measure::unsetLimitCode(measure::LimitKind::RhtHumidity);
    }

    // A zero period (nothing read yet) cannot count a non-zero time; refuse it like a wrong time.
    if (period == 0 && seconds != 0)
        return SaveMessage(namingRows({DICT_PIECE(error_time)}, {cells.row, DICT_PIECE(MaxTime)}), kRefill);
    const std::uint32_t periods = seconds == 0 ? 0 : seconds / period;
    if (periods > kMaxLimitPeriods) {
        const std::uint64_t longest = std::uint64_t{kMaxLimitPeriods} * period;
        const QString duration = QStringLiteral("%1:%2:%3")
                                     .arg(longest / 3600)
                                     .arg(longest % 3600 / 60)
                                     .arg(longest % 60);
        return SaveMessage({DICT_PIECE(TimeAllowed), literal(duration)}, kRefill);
    }
    limit.periods = static_cast<std::uint16_t>(periods);
    out = limit;
    return std::nullopt;
}

std::optional<SaveMessage> SaveValidator::checkStartDelay(const Input& input, ConfigSettings& s) const
{
    bool ok = false;
    const int d = QLocale().toInt(input.stdelay.trimmed(), &ok);
    if (!ok || d < 0 || d > kMaxStartDelay)
        return SaveMessage({literal(dictionary_.startDelayError)}, kRefill);
    s.startDelay = static_cast<std::uint8_t>(d);
    return std::nullopt;
}
