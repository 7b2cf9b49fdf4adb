/*
 * Reads and writes report.ini through IniFile. One table ties each text field of ReportSettings to
 * its section and key through a member pointer, and load, save and timeKeyName all walk that
 * table. A second table gives the limit keys in LimitSlot order. Any key that is missing takes its
 * text from ReportSettings::defaults(). save loads the existing file first, so it only overwrites
 * the keys it owns.
 */
#include "core/reports/ReportSettingsStore.h"

#include "core/text/UserFiles.h"

#include "core/text/IniFile.h"

#include <QDir>

namespace reports {

namespace {

const QString kTitles = QStringLiteral("заголовки");
const QString kLimits = QStringLiteral("границы");
const QString kTime = QStringLiteral("время");
const QString kChecks = QStringLiteral("галки");
const QString kPressureSymbol = QStringLiteral("символ_давления");

// `section` is compared by address in save, so it must point at one of the named section
// constants, not at an equal string.
struct TextKey
{
    const QString* section;
    const char16_t* key;
    QString ReportSettings::*text;
};

const TextKey kTextKeys[] = {
    {&kTitles, u"имя", &ReportSettings::docName},
    {&kTitles, u"объект", &ReportSettings::object},
    {&kTitles, u"организация", &ReportSettings::organization},
    {&kTitles, u"исполнитель", &ReportSettings::performer},
    {&kTime, u"мин", &ReportSettings::timeFrom},
    {&kTime, u"макс", &ReportSettings::timeTo},
};

// Indexed by LimitSlot, so entry n is the key of slot n.
const char16_t* const kLimitKeys[kLimitSlots] = {u"верх1", u"низ1", u"верх2", u"низ2", u"верх3", u"низ3"};

} // namespace

ReportSettings ReportSettings::defaults()
{
    ReportSettings s;
    s.docName = QStringLiteral("Документ 1");
    s.object = QStringLiteral("Объект 1");
    s.organization = QStringLiteral("Организация 1");
    s.performer = QStringLiteral("Исполнитель 1");
    // Written with a decimal comma, which parseLimitNumber reads as 0.
    s.limits.fill(QStringLiteral("0,00"));
    // Both ends are a bare date, the form windowTimeText writes for midnight.
    s.timeFrom = QStringLiteral("01.12.2014");
    s.timeTo = QStringLiteral("01.12.2014");
    return s;
}

// `slot` must be 0..5; it indexes kLimitKeys unchecked.
QString ReportSettingsStore::limitKeyName(int slot)
{
    return QStringLiteral("[%1] %2").arg(kLimits, QString::fromUtf16(kLimitKeys[slot]));
}

QString ReportSettingsStore::timeKeyName(bool end)
{
    // The entry is found by member pointer, so this name always matches the key that load and save
    // use; an absent entry would give an empty string.
    const auto member = end ? &ReportSettings::timeTo : &ReportSettings::timeFrom;
    for (const TextKey& k : kTextKeys)
        if (k.text == member)
            return QStringLiteral("[%1] %2").arg(*k.section, QString::fromUtf16(k.key));
    return {};
}

QString ReportSettingsStore::defaultPath()
{
    return userfiles::settingsFile(QLatin1String(kFileName));
}

ReportSettingsStore::Loaded ReportSettingsStore::load(const QString& path)
{
    Loaded loaded;
    IniFile ini(path);
    const IniFile::LoadResult result = ini.load();
    if (result != IniFile::LoadResult::Loaded) {
        // Any result other than Loaded or Failed is reported as a missing file. In that case
        // `settings` stays default-constructed, not filled from defaults().
        loaded.failed = result == IniFile::LoadResult::Failed;
        if (loaded.failed) {
            loaded.error = ini.errorString();
            loaded.problem = ini.problem();
        } else {
            loaded.problem.path = path;
            loaded.problem.cause = FileCause::NotFound;
            loaded.error = QStringLiteral("cannot read %1: %2").arg(path, fileCauseEnglish(loaded.problem));
        }
        return loaded;
    }
    loaded.exists = true;
    const ReportSettings defaults = ReportSettings::defaults();
    ReportSettings& s = loaded.settings;
    for (const TextKey& k : kTextKeys) {
        const QString key = QString::fromUtf16(k.key);
        // `s.*k.text` assigns through the member pointer; a missing key gives that field's
        // default.
        s.*k.text = ini.readString(*k.section, key, defaults.*k.text);
    }
    for (int slot = 0; slot < kLimitSlots; ++slot)
        s.limits[slot] = ini.readString(kLimits, QString::fromUtf16(kLimitKeys[slot]), defaults.limits[slot]);
    // Check keys are "0" to "6", in the order of `checks`, and a missing check reads as off.
    for (std::size_t n = 0; n < s.checks.size(); ++n)
        s.checks[n] = ini.readBool(kChecks, QString::number(n), false);
    // Checked first, so an absent key stays nullopt and is told apart from an empty symbol.
    if (ini.hasKey(kTitles, kPressureSymbol))
        loaded.pressureSymbol = ini.readString(kTitles, kPressureSymbol);
    return loaded;
}

bool ReportSettingsStore::save(const QString& path, const ReportSettings& s, QString* error, FileProblem* problem)
{
    IniFile ini(path);
    // Start from the file as it is, so that keys written by others survive; a file that exists
    // but cannot be read is not replaced.
    if (ini.load() == IniFile::LoadResult::Failed) {
        if (error)
            *error = ini.errorString();
        if (problem)
            *problem = ini.problem();
        // A missing file is not a failure here: saving goes on with an empty ini and creates the
        // file.
        return false;
    }
    // Sections in the order a new file lists them: titles, limits, time window, check boxes.
    const auto writeTexts = [&](const QString& section) {
        for (const TextKey& k : kTextKeys)
            if (k.section == &section)
                ini.writeString(section, QString::fromUtf16(k.key), s.*k.text);
    };
    writeTexts(kTitles);
    for (int slot = 0; slot < kLimitSlots; ++slot)
        ini.writeString(kLimits, QString::fromUtf16(kLimitKeys[slot]), s.limits[slot]);
    writeTexts(kTime);
    for (std::size_t n = 0; n < s.checks.size(); ++n)
        ini.writeString(kChecks, QString::number(n), s.checks[n] ? QStringLiteral("1") : QStringLiteral("0"));
    if (!ini.save()) {
        if (error)
            *error = ini.errorString();
        if (problem)
            *problem = ini.problem();
        return false;
    }
    return true;
}

} // namespace reports
