#include "core/reports/ReportHeaderTexts.h"

#include "core/text/IniFile.h"

namespace {

const QString kHeaders = QStringLiteral("заголовки");
const QString kPressureSymbolKey = QStringLiteral("символ_давления");
const QString kDefaultPressureSymbol = QStringLiteral("P");

struct HeaderKey
{
    const char16_t* key;
    const char16_t* fallback;
};

constexpr HeaderKey kKeys[] = {
    {u"имя", u"Документ 1"},
    {u"объект", u"Объект 1"},
    {u"организация", u"Организация 1"},
    {u"исполнитель", u"Исполнитель 1"},
};

} // namespace

QStringList readReportHeaderTexts(const QString& iniPath)
{
    IniFile ini(iniPath);
    if (ini.load() != IniFile::LoadResult::Loaded)
        return QStringList(std::size(kKeys));
    QStringList texts;
    for (const HeaderKey& k : kKeys)
        texts << ini.readString(kHeaders, QString::fromUtf16(k.key), QString::fromUtf16(k.fallback));
    return texts;
}

QString readPressureSymbol(const QString& iniPath)
{
    IniFile ini(iniPath);
    if (ini.load() != IniFile::LoadResult::Loaded)
        return kDefaultPressureSymbol;
    return ini.readString(kHeaders, kPressureSymbolKey, kDefaultPressureSymbol);
}
