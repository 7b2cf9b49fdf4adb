#include "core/calibration/PressureSymbolIni.h"

#include "core/text/IniFile.h"

namespace calib {

namespace {

const QString kSection = QStringLiteral("заголовки");
const QString kKey = QStringLiteral("символ_давления");

} // namespace

QString readPressureSymbol(const QString& iniPath, const QString& fallback)
{
    IniFile ini(iniPath);
    if (ini.load() != IniFile::LoadResult::Loaded)
        return fallback;
    const QString symbol = ini.readString(kSection, kKey);
    return symbol.isEmpty() ? fallback : symbol;
}

bool writePressureSymbol(const QString& iniPath, const QString& symbol)
{
    IniFile ini(iniPath);
    // A file that exists but cannot be read is not overwritten with this one key alone.
    if (ini.load() == IniFile::LoadResult::Failed)
        return false;
    ini.writeString(kSection, kKey, symbol);
    return ini.save();
}

} // namespace calib
