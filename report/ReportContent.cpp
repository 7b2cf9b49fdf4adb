/*
 * Builds the texts and data of a logger report from its input. It decodes the recorded series,
 * parses the report limits, lists the rows outside them, names the channels, and fills the title
 * and statistics blocks with dictionary strings. buildReportContent drives the build and stops
 * early with NoData or BadLimits. Only once series, limits and channel names are set does it run
 * TitleBuilder and then statisticsBlock, both of which read the series and limits already stored
 * in the output. TitleBuilder appends lines to upperTitle, filterRight and rightTitle in a fixed
 * order, choosing alarm or plain sections from the logger's alarm kind and whether its alarm
 * limits are set.
 */
#include "report/ReportContent.h"

#include "core/device/Dorvat.h"
#include "core/measure/ChannelLabels.h"
#include "core/reports/AlarmAnalysis.h"
#include "core/reports/OutOfLimitListing.h"
#include "core/reports/ReportLabels.h"
#include "core/reports/ReportStatistics.h"
#include "core/text/ClockSeconds.h"
#include "core/text/Dictionary.h"
#include "core/config/LoggerLimits.h"
#include "core/config/DateTimeText.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace reports {

namespace {

// Stored extremes and limits are written with a decimal point whatever the locale.
QString pointNumber(double value)
{
    // Always two decimals: 23.5 gives "23.50".
    return fixedNumber(value, 2, QLocale::c());
}

std::uint32_t clockTime(std::int64_t clockSeconds)
{
    // Clamps to the 32-bit clock range, so a negative time becomes 0 and a larger one 0xFFFFFFFF.
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(clockSeconds, 0, 0xFFFFFFFF));
}

QString timeText(std::int64_t clockSeconds)
{
    return ::dateTimeText(clockTime(clockSeconds));
}

// The recording span: "<d> сут. h:mm:ss" beyond one day (`day` is " сут." or " d"), else h:mm:ss.
QString spanText(std::int64_t seconds, const QString& day)
{
    // Only strictly more than one day shows a day count. 90000 s gives "1" + day + " " +
    // durationText(3600), while exactly one day stays a plain duration.
    if (seconds > clockseconds::kSecondsPerDay)
        return QString::number(seconds / clockseconds::kSecondsPerDay) + day + QLatin1Char(' ')
               + durationText(seconds % clockseconds::kSecondsPerDay);
    return durationText(seconds);
}

struct AlarmFields
{
    // Bits of alarm violations. alarmResults reads bits 2 and 3 for channel 0 and bits 4 and 5 for
    // channel 1.
    std::uint8_t flags = 0;
    // Permitted times, counted in logging periods.
    std::uint16_t lowTime = 0;
    std::uint16_t highTime = 0;
};

// The RHT kind reads configRHT, other alarm kinds read configT, and None gives all zeros.
AlarmFields alarmFields(const Dorvat& d, AlarmKind kind)
{
    if (kind == AlarmKind::RHT)
        return {field::get(d.configRHT, cfg::c::alarmFlags), field::get(d.configRHT, cfg::c::lowLimitTime),
                field::get(d.configRHT, cfg::c::highLimitTime)};
    if (kind == AlarmKind::None)
        return {};
    return {field::get(d.configT, cfg::b::alarmFlags), field::get(d.configT, cfg::b::lowLimitTime),
            field::get(d.configT, cfg::b::highLimitTime)};
}

class TitleBuilder
{
public:
    // The alarm kind and whether any alarm limit is set are taken once, and they decide every
    // section below.
    TitleBuilder(const ReportInput& in, ReportContent& out)
        : in_(in)
        , d_(in.dict)
        , dev_(in.dorvat)
        , out_(out)
        , kind_(loggerlimits::alarmKindOf(in.dorvat))
        , alarmSet_(loggerlimits::view(in.dorvat).anySet())
    {}

    // The sections run in a fixed order: recording times, alarm statistics, limits, time window
    // when no value limit is active, then the right-hand block.
    void build()
    {
        const ReportSeries& s = out_.series;
        QStringList& up = out_.upperTitle;
        up << d_.rep_datetime;
        if (!s.empty()) {
            up << d_.rep_begin + timeText(s.times.front()) << d_.rep_end + timeText(s.times.back())
               << d_.rep_interval + durationText(dev_.period); // "0:10:00", as the logger's papers write it
            if (dev_.delayVariant)
                up << d_.StartDelay + QStringLiteral(": ")
                          + QString::number(field::get(dev_.configDelay, cfg::d::startDelay));
        } else {
            up << d_.rep_begin << d_.rep_end << d_.rep_interval;
        }
        // Recording span, count and extremes appear only for a logger with an alarm kind.
        if (kind_ != AlarmKind::None)
            alarmStatistics();
        up << QString() << d_.rep_filters_value;
        // With no alarm limit set, the ticked report limits are listed; otherwise the logger's
        // limits with their permitted times.
        if (!alarmSet_)
            enabledLimits();
        else
            alarmLimits();
        up << QString();
        // The time window is shown only when no value limit is in force.
        if (!out_.limits.anyLimit())
            timeLimits();
        rightTitle();
    }

private:
    void alarmStatistics()
    {
        const ReportSeries& s = out_.series;
        QStringList& up = out_.upperTitle;
        // A span needs at least two points.
        if (s.size() > 1)
            up << d_.RecTime + QStringLiteral(": ") + spanText(s.times.back() - s.times.front(), d_.Day);
        up << d_.MeasNumbers + QStringLiteral(": ") + QString::number(s.size());
        const QString celsius = QStringLiteral("°С"); // Cyrillic С, as the logger's own papers write it
        const auto extremes = [&](int channel, const QString& tag, const QString& unit) {
            const auto [lo, hi] = extremesOf(static_cast<std::size_t>(channel));
            up << d_.MaxValue + tag + pointNumber(hi) + unit << d_.MinValue + tag + pointNumber(lo) + unit;
        };
        if (kind_ == AlarmKind::T) {
            extremes(0, QStringLiteral(": "), celsius);
        } else if (kind_ == AlarmKind::TwoPt) {
            extremes(0, d_.OfChannel + QStringLiteral("1: "), celsius);
            extremes(1, d_.OfChannel + QStringLiteral("2: "), celsius);
        } else {
            extremes(0, QStringLiteral("T: "), celsius);
            extremes(1, QStringLiteral("RH: "), QStringLiteral("%"));
        }
    }

    // Minimum and maximum over the finite values of the whole series, ignoring the time window. It
    // gives (0, 0) when the channel is absent or has no finite value.
    std::pair<double, double> extremesOf(std::size_t channel) const
    {
        const ReportSeries& s = out_.series;
        double lo = 0.0;
        double hi = 0.0;
        bool any = false;
        if (channel < s.channels) {
            for (float v : s.values[channel]) {
                if (!std::isfinite(v))
                    continue;
                // The first finite value seeds both ends.
                lo = any ? std::min<double>(lo, v) : v;
                hi = any ? std::max<double>(hi, v) : v;
                any = true;
            }
        }
        return {lo, hi};
    }

    void enabledLimits()
    {
        // Type code 1 has one channel, 9 has three, and any other has two. Each channel has two
        // slots: slot 2c is the upper limit and 2c+1 the lower.
        const int channels = out_.typeCode == 1 ? 1 : out_.typeCode == 9 ? 3 : 2;
        for (int slot = 0; slot < 2 * channels; ++slot) {
            if (in_.settings.limitOn(slot))
                out_.upperTitle << in_.rowLabels[static_cast<std::size_t>(slot)] + QStringLiteral(": ")
                                       + in_.settings.limits[static_cast<std::size_t>(slot)];
        }
        // Type code 6 also lists the output parameters held in its adjustment area.
        if (out_.typeCode == 6) {
            const PtOutput pt = ptOutputOf(ptImage(dev_));
            const auto& c = in_.ptCaptions;
            // Shortest exact form, as the output-parameters window shows them, without groups.
            const auto output = [](double v) {
                // Default locale without group separators, so 10000 is written with no grouping.
                QLocale locale;
                locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
                return locale.toString(v);
            };
            out_.upperTitle << QString() << c[0] + QStringLiteral(": ") + pt.quantity
                            << c[1] + QStringLiteral(": ") + pt.unit
                            << c[2] + QStringLiteral(": ") + output(pt.outputLow)
                            << c[3] + QStringLiteral(": ") + output(pt.outputHigh)
                            << c[4] + QStringLiteral(": ") + in_.pressureSymbol;
        }
    }

    void limitPair(QStringList& lines, int channel, const QString& unit)
    {
        const AlarmFields f = alarmFields(dev_, kind_);
        const auto permitted = [&](std::uint16_t periods) {
            // Periods times the logging period in seconds, computed in 64 bits, then reduced
            // modulo a day. 12 periods of 600 s give 7200 s, shown as "2:00:00".
            const std::uint64_t seconds = static_cast<std::uint64_t>(periods) * dev_.period;
            return durationText(static_cast<std::int64_t>(seconds % clockseconds::kSecondsPerDay));
        };
        if (in_.settings.limitOn(2 * channel))
            lines << d_.LimitHigh + unit + in_.settings.limits[static_cast<std::size_t>(2 * channel)]
                  << d_.MaxTime + QStringLiteral(": ") + permitted(f.highTime);
        if (in_.settings.limitOn(2 * channel + 1))
            lines << d_.LimitLow + unit + in_.settings.limits[static_cast<std::size_t>(2 * channel + 1)]
                  << d_.MaxTime + QStringLiteral(": ") + permitted(f.lowTime);
    }

    void alarmLimits()
    {
        // The first channel goes to upperTitle, and for RHT the second goes to filterRight.
        limitPair(out_.upperTitle, 0, QStringLiteral(",°C: "));
        if (kind_ == AlarmKind::RHT) {
            out_.filterRight << QString();
            limitPair(out_.filterRight, 1, QStringLiteral(",%: "));
        }
        out_.upperTitle << QString() << d_.Results + QStringLiteral(":");
        const AlarmFields f = alarmFields(dev_, kind_);
        if (kind_ == AlarmKind::T) {
            // The last argument is the flag bit of a low violation: bit 2 for channel 0 and bit 4
            // for channel 1.
            alarmResults(out_.upperTitle, 0, QStringLiteral(": "), f, 2);
        } else if (kind_ == AlarmKind::TwoPt) {
            alarmResults(out_.upperTitle, 0, d_.OfChannel + QStringLiteral(" 1: "), f, 2);
            alarmResults(out_.upperTitle, 1, d_.OfChannel + QStringLiteral(" 2: "), f, 4);
        } else {
            alarmResults(out_.upperTitle, 0, QStringLiteral(" T: "), f, 2);
            out_.filterRight << QString() << d_.Results + QStringLiteral(":");
            alarmResults(out_.filterRight, 1, QStringLiteral(" RH: "), f, 4);
        }
    }

    // `lowBit`: the alarmFlags bit of a low violation of this channel; the high one follows it.
    void alarmResults(QStringList& lines, int channel, const QString& tag, const AlarmFields& f, int lowBit)
    {
        const ReportSeries& s = out_.series;
        // With lowBit 4 and flags 0x20, only highFlag is true.
        const bool lowFlag = f.flags & (1u << lowBit);
        const bool highFlag = f.flags & (1u << (lowBit + 1));
        // The limits of rows 6..9 (filled from the logger), whether or not they are ticked.
        const auto limitOf = [&](int slot) {
            // Parses the typed limit text, so a malformed text gives no value.
            return parseLimitNumber(in_.settings.limits[static_cast<std::size_t>(slot)]);
        };
        const auto low = limitOf(2 * channel + 1);
        const auto high = limitOf(2 * channel);
        // The same records as the listing and the statistics: those inside the time window.
        std::vector<std::size_t> inWindow;
        std::vector<float> values;
        // `values` holds the in-window readings, and `inWindow` maps each of its positions back to
        // a series index. Both stay empty for an absent channel.
        if (static_cast<std::size_t>(channel) < s.channels) {
            for (std::size_t i = 0; i < s.size(); ++i) {
                if (!out_.limits.inWindow(s.times[i]))
                    continue;
                inWindow.push_back(i);
                values.push_back(s.values[static_cast<std::size_t>(channel)][i]);
            }
        }
        // A side is checked only when its flag is set and its limit parses. The permitted times
        // are passed in periods.
        const AlarmResult r = analyseAlarm(values, {lowFlag && low.has_value(), low.value_or(0.0), f.lowTime},
                                           {highFlag && high.has_value(), high.value_or(0.0), f.highTime});
        const auto result = [&](const QString& key, bool flag, const Violation& v) {
            lines << key + tag + (flag ? d_.YES : d_.NO);
            // A flag the data does not show a long enough run for has no start to give.
            if (flag && v.found)
                lines << d_.StartAt + timeText(s.times[inWindow[v.start]]) + d_.During
                             + durationText(static_cast<std::int64_t>(v.periods) * dev_.period);
        };
        // The high result is written before the low one.
        result(d_.ViolaOfHigh, highFlag, r.high);
        result(d_.ViolaOfLow, lowFlag, r.low);
    }

    void timeLimits()
    {
        QStringList& up = out_.upperTitle;
        const ReportSeries& s = out_.series;
        up << d_.rep_time_limits;
        // With a window, its bounds are listed; otherwise the first and last recorded times, left
        // blank for an empty series.
        if (out_.limits.window) {
            up << d_.rep_filter_match << d_._minimum + QStringLiteral(": ") + timeText(out_.limits.from)
               << d_._maximum + QStringLiteral(": ") + timeText(out_.limits.to);
        } else {
            up << d_._minimum + QStringLiteral(": ") + (s.empty() ? QString() : timeText(s.times.front()))
               << d_._maximum + QStringLiteral(": ") + (s.empty() ? QString() : timeText(s.times.back()));
        }
    }

    void rightTitle()
    {
        const ReportSettings& st = in_.settings;
        // Always six lines, in this order.
        out_.rightTitle << d_.rep_object_control + QStringLiteral(": ") + st.object
                        << d_.rep_organization + QStringLiteral(": ") + st.organization
                        << d_.rep_performer + QStringLiteral(": ") + st.performer
                        << d_.rep_device_type + QStringLiteral("Dorvat-M")
                        << d_.SerialNumber + QStringLiteral(": ") + QString::number(dev_.serialNumber)
                        << d_.DeviceName + QStringLiteral(": ") + dev_.deviceName;
    }

    const ReportInput& in_;
    const Dictionary& d_;
    const Dorvat& dev_;
    ReportContent& out_;
    AlarmKind kind_;
    bool alarmSet_;
};

// Writes the statistics lines from channelStatistics over the series within the limits. Channels
// among the first three whose unit is "°C" are flagged as temperature.
void statisticsBlock(const ReportInput& in, ReportContent& out, const QList<measure::ChannelLabel>& labels)
{
    const Dictionary& d = in.dict;
    std::array<bool, 3> temperature{};
    for (qsizetype c = 0; c < labels.size() && c < 3; ++c)
        temperature[static_cast<std::size_t>(c)] = labels[c].unit == QStringLiteral("°C");
    const auto stats = channelStatistics(out.series, out.limits, in.dorvat.period, temperature);
    const auto number = [&](double v) { return std::isfinite(v) ? fixedNumber(v, 2) : d.rep_not_finite; };
    // A model shown unconverted records whole numbers: its extremes are written as such, and a
    // limit as typed when it is one.
    const auto reading = [&](double v) {
        // In raw mode, a whole value such as 125.0 is written by rawNumber; 12.5, or any value
        // outside raw mode, is written with two decimals.
        return out.rawValues && std::isfinite(v) && v == std::round(v) ? rawNumber(v) : number(v);
    };
    out.statistics << d.rep_statistics;
    for (std::size_t c = 0; c < stats.size(); ++c) {
        const ChannelStatistics& s = stats[c];
        const QString unit = c < static_cast<std::size_t>(labels.size()) ? labels[static_cast<qsizetype>(c)].unit.trimmed() : QString();
        QString line = out.channelNames[c] + (unit.isEmpty() ? QString() : QStringLiteral(", ") + unit)
                     + QStringLiteral(": ") + d.stat_samples + QStringLiteral(" ") + QString::number(s.count);
        // Minimum, maximum and mean appear only when the channel has samples, and the kinetic mean
        // only when it was computed.
        if (s.count > 0) {
            line += QStringLiteral("; ") + d.stat_minimum + QStringLiteral(" ") + reading(s.minimum)
                  + QStringLiteral("; ") + d.stat_maximum + QStringLiteral(" ") + reading(s.maximum)
                  + QStringLiteral("; ") + d.stat_mean + QStringLiteral(" ") + number(s.mean);
            if (s.meanKinetic)
                line += QStringLiteral("; ") + d.stat_mkt + QStringLiteral(" ") + number(*s.meanKinetic);
        }
        // Values beyond the number range are named, never summed into a figure.
        if (s.notFinite > 0)
            line += QStringLiteral("; ") + QString::number(s.notFinite) + QLatin1Char(' ') + d.stat_not_finite;
        if (s.noReading > 0)
            line += QStringLiteral("; ") + QString::number(s.noReading) + QLatin1Char(' ') + d.stat_no_reading;
        out.statistics << line;
        const int channel = static_cast<int>(c);
        // One indented line per active limit gives the time spent beyond it.
        if (out.limits.upper(channel))
            out.statistics << QStringLiteral("    ") + d.stat_above + QStringLiteral(" ") + reading(*out.limits.upper(channel))
                                  + QStringLiteral(": ") + durationText(s.secondsAbove);
        if (out.limits.lower(channel))
            out.statistics << QStringLiteral("    ") + d.stat_below + QStringLiteral(" ") + reading(*out.limits.lower(channel))
                                  + QStringLiteral(": ") + durationText(s.secondsBelow);
    }
}

} // namespace

// `row` indexes `rows`, which holds series indices, so it must be below rows.size().
QString ReportContent::dateTimeText(std::size_t row) const
{
    return ::dateTimeText(clockSeconds(row));
}

std::uint32_t ReportContent::clockSeconds(std::size_t row) const
{
    return clockTime(series.times[rows[row]]);
}

QString ReportContent::valueText(std::size_t row, int column) const
{
    // A column beyond the series' channels gives an empty text.
    if (column < 0 || static_cast<std::size_t>(column) >= series.channels)
        return {};
    const float v = series.values[static_cast<std::size_t>(column)][rows[row]];
    // Only an infinite value gets the dictionary's text; a NaN goes on to formatting.
    if (std::isinf(v))
        return notFiniteText;
    if (rawValues)
        return rawNumber(v);
    // Column 2 passes 5 to reportNumber, and the other columns pass 4.
    return reportNumber(v, column == 2 ? 5 : 4);
}

std::span<const std::uint8_t> ptImage(const Dorvat& d)
{
    // The slice of the adjustment image that belongs to type code 6.
    constexpr std::uint8_t kPT = 6;
    return std::span<const std::uint8_t>(d.adjustment).subspan(adj::areaOffset(kPT), adj::length(kPT));
}

BuildResult buildReportContent(const ReportInput& in)
{
    BuildResult result;
    ReportContent& c = result.content;
    const Dorvat& d = in.dorvat;
    c.typeCode = d.typeCode;
    // Type code 9 selects RHTP, 6 selects PT, and any other selects one shared chart.
    c.design = d.typeCode == 9 ? ReportDesign::RHTP : d.typeCode == 6 ? ReportDesign::PT : ReportDesign::OneChart;

    // Limits are parsed first but checked only after the series. An empty series therefore reports
    // NoData even when the limits are also bad.
    const std::optional<ReportLimits> limits = parseReportLimits(in.settings);
    c.series = decodeSeries(d, in.store);
    if (c.series.empty()) {
        result.outcome = BuildOutcome::NoData;
        return result;
    }
    // A flag only: a series of one or two points still builds.
    result.fewPoints = c.series.size() < 3;
    if (!limits) {
        result.outcome = BuildOutcome::BadLimits;
        return result;
    }
    c.limits = *limits;
    c.alarmLogger = loggerlimits::alarmKindOf(d) != AlarmKind::None;
    // The table rows are the series indices of readings outside the limits.
    c.rows = listOutOfLimits(c.series, d.typeCode, c.limits);

    const PtOutput pt = ptOutputOf(ptImage(d));
    const auto labels = measure::channelLabels(d.typeCode, in.dict, in.pressureSymbol, pt.unit);
    // With no channel labels, values are shown unconverted.
    c.rawValues = labels.isEmpty();
    for (std::size_t ch = 0; ch < 3; ++ch)
        c.channelNames[ch] = ch < static_cast<std::size_t>(labels.size()) ? labels[static_cast<qsizetype>(ch)].parameter
                                                                          : QString::number(ch + 1);
    // An RHT logger titles the limit lines of its first two channels.
    if (loggerlimits::alarmKindOf(d) == AlarmKind::RHT)
        c.limitTitles = {true, true, false};
    c.boundTitle = in.dict.BoundOf;
    c.twoPtAlarm = loggerlimits::alarmKindOf(d) == AlarmKind::TwoPt;

    c.docName = in.settings.docName;
    c.docDate = in.dict.rep_date_doc + QLocale().toString(in.today, QLocale::ShortFormat);
    c.archiveSource = in.archiveSource;
    // Must follow the settings above, because TitleBuilder reads the series, limits and type code
    // stored in `c`. statisticsBlock then needs channelNames.
    TitleBuilder(in, c).build();
    statisticsBlock(in, c, labels);

    c.notFiniteText = in.dict.rep_not_finite;
    c.hourSuffix = in.dict.hour_suffix;
    c.tableTitle = in.dict.rep_tabletitle;
    c.dateTimeHeader = in.dict.rep_dateandtime;
    c.parameterHeader = in.dict.rep_parameter;
    c.columnHeaders = valueColumnHeaders(d.typeCode, in.dict, pt);
    // Same channel count per type code as enabledLimits.
    c.valueColumns = d.typeCode == 1 ? 1 : d.typeCode == 9 ? 3 : 2;
    return result;
}

} // namespace reports
