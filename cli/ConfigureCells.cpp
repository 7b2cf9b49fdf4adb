/*
 * Carries a profile section and then the settings options onto the cells of a
 * SaveValidator::Input, the form Save's validation checks. applyProfile reads the profiles file,
 * copies only the keys the section holds and brings its number cells into this locale's form.
 * applyOptions then writes one cell per option in the order given, so a later option overrides an
 * earlier one and overrides the profile when it runs after it. Checking what the values mean is
 * left to the validation; these functions refuse only unreadable files, missing sections, unknown
 * keys and option values no cell can take.
 */
#include "cli/ConfigureCells.h"

#include "cli/CliOptions.h"
#include "core/config/CellFormat.h"
#include "core/config/ChoiceTexts.h"
#include "core/config/LoggerAlarm.h"
#include "core/config/ProfileStore.h"
#include "core/device/Dorvat.h"
#include "core/text/Dictionary.h"
#include "core/text/IniFile.h"
#include "core/text/UserFiles.h"

#include <QLocale>

namespace {

// A number typed with a point, or written by the window in another locale, as the cells of this
// locale show it; any other text stays as it is (the validation refuses it).
QString localNumber(const QString& text)
{
    // Text this locale already reads is returned as typed, untrimmed, so "21,5" under a comma
    // locale is kept as it is.
    bool ok = false;
    QLocale().toDouble(text.trimmed(), &ok);
    if (ok)
        return text;
    // Otherwise the C locale and then the system locale are tried. Under a comma locale, "21.5"
    // fails the first parse, is read by the C locale as 21.5 and is rewritten by
    // cellformat::number in the cell format.
    for (const QLocale& other : {QLocale::c(), QLocale::system()}) {
        const double value = other.toDouble(text.trimmed(), &ok);
        if (ok)
            return cellformat::number(value);
    }
    return text;
}

// Only the four limit-value cells are converted. Times, the period and the name keep their text
// unchanged.
void localNumbers(SaveValidator::Input& input)
{
    ProfileCells& c = input.cells;
    for (QString* cell : {&c.thi, &c.rhhi, &c.tlo, &c.rhlo})
        *cell = localNumber(*cell);
}

std::optional<bool> onOff(const QString& value)
{
    // Exact, case-sensitive matches only: "ON" or "true" give no value, and the caller then
    // reports the option as taking on or off.
    if (value == QLatin1String("on") || value == QLatin1String("yes") || value == QLatin1String("1"))
        return true;
    if (value == QLatin1String("off") || value == QLatin1String("no") || value == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// "2026-05-01T08:00[:00]" or with a space: the date and the time cell.
bool splitDateTime(const QString& value, QString* date, QString* time)
{
    const QString text = value.trimmed();
    qsizetype at = text.indexOf(QLatin1Char('T'));
    if (at < 0)
        at = text.indexOf(QLatin1Char(' '));
    // at <= 0 refuses both a missing separator and one at the very start, so "T08:00" with no date
    // fails. "2026-05-01 08:00" splits at the space into "2026-05-01" and "08:00". A trailing
    // separator returns false, but only after the date cell has already been written.
    if (at <= 0)
        return false;
    *date = text.left(at);
    *time = text.mid(at + 1).trimmed();
    return !time->isEmpty();
}

} // namespace

namespace configurecells {

int applyProfile(SaveValidator::Input& input, const QString& path, const QString& name, const Dorvat& dorvat,
                 const Dictionary& dict, QString* error)
{
    // An empty path means the user's own profiles file in the settings folder, under
    // ProfileStore::kFileName.
    const QString file = path.isEmpty() ? userfiles::settingsFile(QLatin1String(ProfileStore::kFileName)) : path;
    IniFile ini(file);
    // Any result other than Loaded stops here. Failed reports the IniFile's own error text, and
    // every other result reports a generic cannot-read message naming the file.
    if (const IniFile::LoadResult loaded = ini.load(); loaded != IniFile::LoadResult::Loaded) {
        // A file that is there but cannot be read (a named pipe, say) is named with its cause.
        *error = loaded == IniFile::LoadResult::Failed ? ini.errorString() : QStringLiteral("cannot read %1").arg(file);
        return ExitFailure;
    }
    QString section = name;
    // With no name, the first section is used. A file with no sections at all is refused rather
    // than leaving the cells silently unchanged.
    if (section.isEmpty()) {
        if (ini.sections().isEmpty()) {
            *error = QStringLiteral("%1 holds no profile").arg(file);
            return ExitFailure;
        }
        section = ini.sections().front();
    }
    // The section is read with the dictionary's choice texts and only the limits this logger can
    // set. A null result is reported as the section not being in the file.
    const std::optional<ProfileStore::Loaded> loaded =
        ProfileStore::readProfile(ini, section, ChoiceTexts::of(dict), loggerlimits::settableLimitsOf(dorvat));
    if (!loaded) {
        *error = QStringLiteral("no profile %1 in %2").arg(section, file);
        return ExitFailure;
    }
    const QStringList keys = ini.keys(section);
    // Every key of the section is checked, ignoring case, before anything is copied. One unknown
    // key therefore leaves input untouched and returns ExitUsage rather than ExitFailure.
    for (const QString& key : keys) {
        if (!ProfileStore::keys().contains(key, Qt::CaseInsensitive)) {
            *error = dict.profile_unknown_key.arg(section, file, key);
            return ExitUsage;
        }
    }
    // Only the keys the section lists overwrite cells; every other cell keeps the logger's value.
    ProfileStore::copyCells(loaded->cells, keys, input.cells);
    // The start-type choice changes only when the profile set ts. It is 0 when ts equals the
    // dictionary's time text and 1 for anything else.
    if (keys.contains(QLatin1String("ts"), Qt::CaseInsensitive))
        input.startTypeChoice = input.cells.ts == dict.ts_time ? 0 : 1;
    // Runs after the copy, so limit values a profile stored with a point, or in another locale,
    // reach validation in this locale's form.
    localNumbers(input);
    return ExitOk;
}

// Names arrive without dashes, as kOptions lists them with dashes. A name that matches no branch
// is passed over silently. Period, time, number and name values are stored unchecked for the later
// validation.
bool applyOptions(SaveValidator::Input& input, const QList<QPair<QString, QString>>& settings,
                  const Dictionary& dict, QString* error)
{
    ProfileCells& c = input.cells;
    bool startGiven = false;
    for (const auto& [name, value] : settings) {
        // bad() writes an error such as "--record takes cyclic or full, not ring" and makes the
        // whole call return false. Cells written by earlier options stay changed.
        const auto bad = [&, name = name, value = value](const char* accepted) {
            *error = QStringLiteral("--%1 takes %2, not %3").arg(name, QLatin1String(accepted), value);
            return false;
        };
        if (name == QLatin1String("name")) {
            c.nm = value;
        } else if (name == QLatin1String("period")) {
            c.pr = value;
        } else if (name == QLatin1String("record")) {
            if (value != QLatin1String("cyclic") && value != QLatin1String("full"))
                return bad("cyclic or full");
            c.tw = value == QLatin1String("cyclic") ? dict.tw_cycl : dict.tw_full;
        } else if (name == QLatin1String("start")) {
            if (value != QLatin1String("button") && value != QLatin1String("time"))
                return bad("button or time");
            c.ts = value == QLatin1String("time") ? dict.ts_time : dict.ts_butt;
            // startGiven makes an explicit --start decide ts in either order. When it comes first,
            // the schedule options below leave ts alone; when it comes after them, it simply
            // overwrites the ts they set.
            startGiven = true;
        } else if (name == QLatin1String("start-time") || name == QLatin1String("end-time")) {
            const bool start = name == QLatin1String("start-time");
            if (!splitDateTime(value, start ? &c.tbeg : &c.tend, start ? &c.ttbeg : &c.ttend))
                return bad("a date and time such as 2026-05-01T08:00");
            // A schedule means the start by time, unless the start type was given as well.
            if (!startGiven)
                c.ts = dict.ts_time;
        } else if (name == QLatin1String("daily") || name == QLatin1String("indication")) {
            // --daily and --indication share on/off parsing and write sch or ind respectively.
            const std::optional<bool> flag = onOff(value);
            if (!flag)
                return bad("on or off");
            (name == QLatin1String("daily") ? c.sch : c.ind) = *flag;
        } else if (name == QLatin1String("high") || name == QLatin1String("low")) {
            (name == QLatin1String("high") ? c.lhi : c.llo) = true;
            (name == QLatin1String("high") ? c.thi : c.tlo) = localNumber(value);
        } else if (name == QLatin1String("high-rh") || name == QLatin1String("low-rh")) {
            (name == QLatin1String("high-rh") ? c.lhi : c.llo) = true;
            (name == QLatin1String("high-rh") ? c.rhhi : c.rhlo) = localNumber(value);
        } else if (name == QLatin1String("high-time") || name == QLatin1String("low-time")) {
            (name == QLatin1String("high-time") ? c.tmhi : c.tmlo) = value;
        } else if (name == QLatin1String("no-high") || name == QLatin1String("no-low")) {
            (name == QLatin1String("no-high") ? c.lhi : c.llo) = false;
        } else if (name == QLatin1String("start-delay")) {
            // The start delay is kept as text outside the cells, in input.stdelay.
            input.stdelay = value;
        }
    }
    // Recomputed from ts whatever options were given, so the choice also follows a ts set by the
    // profile or implied by --start-time.
    input.startTypeChoice = c.ts == dict.ts_time ? 0 : 1;
    return true;
}

} // namespace configurecells
