#include "core/reports/ReportHeaderTexts.h"

#include "core/calibration/PressureSymbolIni.h"
#include "core/reports/ReportSettingsStore.h"

QStringList readReportHeaderTexts(const QString& iniPath)
{
    const reports::ReportSettingsStore::Loaded loaded = reports::ReportSettingsStore::load(iniPath);
    if (!loaded.exists || loaded.failed)
        return QStringList(4);
    const reports::ReportSettings& s = loaded.settings;
    return {s.docName, s.object, s.organization, s.performer};
}

QString readPressureSymbol(const QString& iniPath)
{
    return calib::readPressureSymbol(iniPath, QStringLiteral("P"));
}
