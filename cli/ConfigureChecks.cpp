/*
 * Finds, before anything is written, settings a logger cannot hold and names it cannot store, and
 * returns the message to show, or nothing. Each settings check maps what was asked to a settings
 * row key and asks settingsupport::missingFor which feature the logger lacks; the first refusal
 * found is returned. unheldOption covers the command-line options, unheldProfileLimit the
 * profile's limit flags and humidity values, and nameRefusal turns a DeviceNameRule verdict into a
 * message.
 */
#include "cli/ConfigureChecks.h"

#include "core/config/DeviceNameRule.h"
#include "core/config/SettingSupport.h"
#include "core/text/Dictionary.h"

#include <tuple>

namespace {

// The settings row an option writes; empty for the rows every logger holds. "--no-high" and
// "--no-low" ask for what a logger without limits already is, so they are not listed.
QString rowOf(const QString& option)
{
    static const QPair<const char*, const char*> rows[] = {
        {"high", "thi"}, {"high-rh", "rhhi"}, {"high-time", "tmhi"}, {"low", "tlo"},
        {"low-rh", "rhlo"}, {"low-time", "tmlo"}, {"start-delay", "stdelay"}};
    // Linear lookup by exact name: "high-rh" gives "rhhi", while "name" or "period" give an empty
    // string, which unheldOption skips.
    for (const auto& [name, row] : rows)
        if (option == QLatin1String(name))
            return QLatin1String(row);
    return {};
}

std::optional<QString> refusal(const QString& what, const QString& rowKey, const SaveValidator::Logger& logger,
                               const QString& model, const Dictionary& dict)
{
    // Each missing feature picks its own dictionary message, filled first with what was asked and
    // then with the model. Missing::None means the logger holds the row.
    switch (settingsupport::missingFor(rowKey, logger)) {
    case settingsupport::Missing::None: return std::nullopt;
    case settingsupport::Missing::Limits: return dict.cfg_no_limits.arg(what, model);
    case settingsupport::Missing::HumidityLimits: return dict.cfg_no_humidity_limits.arg(what, model);
    case settingsupport::Missing::StartDelay: return dict.cfg_no_start_delay.arg(what, model);
    }
    return std::nullopt;
}

// A control character as its code ("U+0009"): printed as it is it would break the line.
QString codeOf(const QString& character)
{
    // Only the first character counts. A tab becomes "U+0009": its code in hex, padded to four
    // digits and upper-cased.
    return QStringLiteral("U+%1").arg(character.at(0).unicode(), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

namespace configurechecks {

std::optional<QString> unheldOption(const QList<QPair<QString, QString>>& settings, const SaveValidator::Logger& logger,
                                    const QString& model, const Dictionary& dict)
{
    for (const auto& [name, value] : settings) {
        const QString row = rowOf(name);
        if (row.isEmpty())
            continue;
        // The refusal quotes the option as typed, such as "--high-rh 80", and only the first
        // refused option is reported.
        if (auto why = refusal(QStringLiteral("--%1 %2").arg(name, value), row, logger, model, dict))
            return why;
    }
    return std::nullopt;
}

std::optional<QString> unheldProfileLimit(const ProfileCells& c, const SaveValidator::Logger& logger,
                                          const QString& model, const Dictionary& dict)
{
    // Walks the upper limit and then the lower one. A limit that is switched off is not checked at
    // all, whatever values its cells hold.
    for (const auto& [on, flagKey, humidity, humidityKey] :
         {std::tuple{c.lhi, "lhi", &c.rhhi, "rhhi"}, std::tuple{c.llo, "llo", &c.rhlo, "rhlo"}}) {
        if (!on)
            continue;
        if (auto why = refusal(QStringLiteral("%1=1").arg(QLatin1String(flagKey)), QLatin1String(flagKey), logger, model, dict))
            return why;
        // The humidity row is asked only when its cell holds non-blank text, so a temperature-only
        // limit passes on a logger without humidity limits.
        if (humidity->trimmed().isEmpty())
            continue;
        if (auto why = refusal(QStringLiteral("%1=%2").arg(QLatin1String(humidityKey), *humidity),
                               QLatin1String(humidityKey), logger, model, dict))
            return why;
    }
    return std::nullopt;
}

std::optional<QString> nameRefusal(const QString& source, const QString& name, const Dictionary& dict)
{
    // TooLong fills in the source and then the maximum length with a second arg. The two character
    // problems quote the offending character, and a control character as its U+ code.
    const DeviceNameRule::Verdict verdict = DeviceNameRule::check(name);
    switch (verdict.problem) {
    case DeviceNameRule::Problem::None: return std::nullopt;
    case DeviceNameRule::Problem::TooLong: return dict.name_too_long.arg(source).arg(DeviceNameRule::kMaxLength);
    case DeviceNameRule::Problem::OutsideCodePage: return dict.name_not_storable.arg(source, verdict.character);
    case DeviceNameRule::Problem::ControlCharacter: return dict.name_control_character.arg(source, codeOf(verdict.character));
    }
    return std::nullopt;
}

} // namespace configurechecks
