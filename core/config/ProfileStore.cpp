#include "core/config/ProfileStore.h"

#include "core/text/IniFile.h"
#include "core/text/UserFiles.h"

namespace {

const QString kCyclic = QStringLiteral("tw_cycl");
const QString kFull = QStringLiteral("tw_full");
const QString kByTime = QStringLiteral("ts_time");
const QString kByButton = QStringLiteral("ts_butt");

} // namespace

ProfileStore::ProfileStore(QString path)
    : path_(std::move(path))
{
}

QString ProfileStore::file() const
{
    return path_.isEmpty() ? userfiles::settingsFile(QLatin1String(kFileName)) : path_;
}

std::optional<QStringList> ProfileStore::listProfiles() const
{
    IniFile ini(file());
    if (ini.load() != IniFile::LoadResult::Loaded)
        return std::nullopt;
    return ini.sections();
}

bool ProfileStore::saveProfile(const QString& section, const ProfileCells& c,
                               const ChoiceTexts& texts, QString* error) const
{
    IniFile ini(file());
    // An unreadable file is not replaced: it may hold profiles written by other means.
    if (ini.load() == IniFile::LoadResult::Failed) {
        if (error)
            *error = ini.errorString();
        return false;
    }
    writeProfile(ini, section, c, texts);
    if (!ini.save()) {
        if (error)
            *error = ini.errorString();
        return false;
    }
    return true;
}

void ProfileStore::writeProfile(IniFile& ini, const QString& section, const ProfileCells& c, const ChoiceTexts& texts)
{
    ini.writeString(section, QStringLiteral("nm"), c.nm);
    ini.writeString(section, QStringLiteral("tw"), c.tw == texts.recordCyclic ? kCyclic : kFull);
    ini.writeString(section, QStringLiteral("pr"), c.pr);
    ini.writeString(section, QStringLiteral("ts"), c.ts == texts.startByTime ? kByTime : kByButton);
    ini.writeBool(section, QStringLiteral("sch"), c.sch);
    ini.writeString(section, QStringLiteral("tbeg"), c.tbeg);
    ini.writeString(section, QStringLiteral("tend"), c.tend);
    ini.writeString(section, QStringLiteral("ttbeg"), c.ttbeg);
    ini.writeString(section, QStringLiteral("ttend"), c.ttend);
    ini.writeBool(section, QStringLiteral("ind"), c.ind);
    ini.writeBool(section, QStringLiteral("lhi"), c.lhi);
    ini.writeString(section, QStringLiteral("thi"), c.thi);
    ini.writeString(section, QStringLiteral("rhhi"), c.rhhi);
    ini.writeString(section, QStringLiteral("tmhi"), c.tmhi);
    ini.writeBool(section, QStringLiteral("llo"), c.llo);
    ini.writeString(section, QStringLiteral("tlo"), c.tlo);
    ini.writeString(section, QStringLiteral("rhlo"), c.rhlo);
    ini.writeString(section, QStringLiteral("tmlo"), c.tmlo);
}

bool ProfileStore::saveLastProfile(const ProfileCells& cells, const ChoiceTexts& texts,
                                   QString* error) const
{
    return saveProfile(QString::fromLatin1(kLastProfile), cells, texts, error);
}

std::optional<ProfileStore::Loaded> ProfileStore::loadProfile(const QString& section,
                                                              const ChoiceTexts& texts,
                                                              AlarmKind alarm) const
{
    if (section.isEmpty() || section == QLatin1String("null"))
        return std::nullopt;
    IniFile ini(file());
    if (ini.load() != IniFile::LoadResult::Loaded)
        return std::nullopt;
    return readProfile(ini, section, texts, alarm);
}

std::optional<ProfileStore::Loaded> ProfileStore::readProfile(const IniFile& ini, const QString& section,
                                                              const ChoiceTexts& texts, AlarmKind alarm)
{
    if (section.isEmpty() || section == QLatin1String("null") || !ini.hasSection(section))
        return std::nullopt;

    const auto text = [&](const char* key, const QString& fallback = {}) {
        return ini.readString(section, QString::fromLatin1(key), fallback);
    };
    const auto flag = [&](const char* key, bool fallback) {
        return ini.readBool(section, QString::fromLatin1(key), fallback);
    };

    Loaded out;
    ProfileCells& c = out.cells;
    const QString tw = text("tw", kCyclic);
    const QString ts = text("ts", kByButton);
    c.nm = text("nm");
    c.tw = tw == kCyclic ? texts.recordCyclic : texts.recordFull;
    c.pr = text("pr", QStringLiteral("0:00:01"));
    c.ts = ts == kByButton ? texts.startByButton : texts.startByTime;
    c.sch = flag("sch", false);
    c.tbeg = text("tbeg");
    c.tend = text("tend");
    c.ttbeg = text("ttbeg");
    c.ttend = text("ttend");
    c.ind = flag("ind", true);
    c.lhi = flag("lhi", false);
    c.thi = text("thi");
    c.rhhi = text("rhhi");
    c.tmhi = text("tmhi");
    c.llo = flag("llo", false);
    c.tlo = text("tlo");
    c.rhlo = text("rhlo");
    c.tmlo = text("tmlo");

    // An unknown start-type code shows the by-time text, so the schedule stays visible with it.
    if (ts == kByButton)
        out.hiddenRows << QStringLiteral("sch") << QStringLiteral("tbeg") << QStringLiteral("tend")
                       << QStringLiteral("ttbeg") << QStringLiteral("ttend");

    if (alarm == AlarmKind::None) {
        out.hiddenRows << QStringLiteral("lhi") << QStringLiteral("thi") << QStringLiteral("rhhi")
                       << QStringLiteral("tmhi") << QStringLiteral("llo") << QStringLiteral("tlo")
                       << QStringLiteral("rhlo") << QStringLiteral("tmlo");
        return out;
    }
    const auto limitRows = [&](bool on, const char* value, const char* humidity, const char* time) {
        if (!on)
            out.hiddenRows << QString::fromLatin1(value) << QString::fromLatin1(time);
        if (!on || alarm != AlarmKind::RHT)
            out.hiddenRows << QString::fromLatin1(humidity);
    };
    limitRows(c.lhi, "thi", "rhhi", "tmhi");
    limitRows(c.llo, "tlo", "rhlo", "tmlo");
    return out;
}

const QStringList& ProfileStore::keys()
{
    static const QStringList all{
        QStringLiteral("nm"),  QStringLiteral("tw"),   QStringLiteral("pr"),   QStringLiteral("ts"),
        QStringLiteral("sch"), QStringLiteral("tbeg"), QStringLiteral("tend"), QStringLiteral("ttbeg"),
        QStringLiteral("ttend"), QStringLiteral("ind"), QStringLiteral("lhi"), QStringLiteral("thi"),
        QStringLiteral("rhhi"), QStringLiteral("tmhi"), QStringLiteral("llo"), QStringLiteral("tlo"),
        QStringLiteral("rhlo"), QStringLiteral("tmlo")};
    return all;
}

void ProfileStore::copyCells(const ProfileCells& from, const QStringList& keys, ProfileCells& to)
{
    const std::pair<const char*, QString ProfileCells::*> texts[] = {
        {"nm", &ProfileCells::nm},       {"tw", &ProfileCells::tw},       {"pr", &ProfileCells::pr},
        {"ts", &ProfileCells::ts},       {"tbeg", &ProfileCells::tbeg},   {"tend", &ProfileCells::tend},
        {"ttbeg", &ProfileCells::ttbeg}, {"ttend", &ProfileCells::ttend}, {"thi", &ProfileCells::thi},
        {"rhhi", &ProfileCells::rhhi},   {"tmhi", &ProfileCells::tmhi},   {"tlo", &ProfileCells::tlo},
        {"rhlo", &ProfileCells::rhlo},   {"tmlo", &ProfileCells::tmlo}};
    const std::pair<const char*, bool ProfileCells::*> flags[] = {
        {"sch", &ProfileCells::sch}, {"ind", &ProfileCells::ind}, {"lhi", &ProfileCells::lhi}, {"llo", &ProfileCells::llo}};
    const auto given = [&keys](const char* key) { return keys.contains(QLatin1String(key), Qt::CaseInsensitive); };
    for (const auto& [key, member] : texts)
        if (given(key))
            to.*member = from.*member;
    for (const auto& [key, member] : flags)
        if (given(key))
            to.*member = from.*member;
}

bool ProfileStore::deleteProfile(const QString& section, QString* error) const
{
    IniFile ini(file());
    const IniFile::LoadResult result = ini.load();
    if (result == IniFile::LoadResult::Missing || (result == IniFile::LoadResult::Loaded && !ini.hasSection(section)))
        return true;
    if (result == IniFile::LoadResult::Loaded) {
        ini.eraseSection(section);
        if (ini.save())
            return true;
    }
    if (error)
        *error = ini.errorString();
    return false;
}
