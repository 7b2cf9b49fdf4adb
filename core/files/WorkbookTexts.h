#pragma once
// The texts of an exported workbook: the title lines of column A and the column headers, in the
// chosen language.
#include <QString>
#include <QStringList>
#include <array>

class Dictionary;
class Dorvat;

struct WorkbookTexts
{
    std::array<QString, 6> titles; // column A, rows 1 to 6
    QString timeHeader;            // a time column's header; its session number follows a blank
    QStringList channelHeaders;    // one per channel; missing ones stay empty
};

// Titles: the four report texts (document name, object, organization, performer), then
// "DeviceName: <name>" and "SerialNumber: <decimal>". Headers: "_time.session" and, per channel,
// the parameter and unit of the chart's channel table joined by ", " ("T, °C"); a channel the
// table does not name (models shown unconverted) is called by its number ("Канал 3").
WorkbookTexts workbookTexts(const Dorvat& dorvat, const Dictionary& dict, const QStringList& reportTexts,
                            const QString& pressureSymbol);
