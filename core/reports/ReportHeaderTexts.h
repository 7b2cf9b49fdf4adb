#pragma once
// The title texts of the report settings (document name, object, organization, performer) as
// report.ini keeps them, for the places that print them without the settings grid at hand.
#include <QString>
#include <QStringList>

// The four texts in that order. A key missing from the file gives its default ("Документ 1" ...);
// without a readable file the grid stays empty, and so do the texts.
QStringList readReportHeaderTexts(const QString& iniPath);

// The pressure channel's symbol kept in the same file, "P" when it has none.
QString readPressureSymbol(const QString& iniPath);
