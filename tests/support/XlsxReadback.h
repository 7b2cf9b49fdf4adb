#pragma once
// Reads a written .xlsx workbook back with an independent reader (Debian's python3-openpyxl run by
// /usr/bin/python3), so tests check what a spreadsheet program sees, not what the writer meant.
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

struct XlsxCell
{
    enum class Kind { Empty, Text, Number, Date };
    Kind kind = Kind::Empty;
    QString text;      // Text
    double number = 0; // Number
    QDateTime date;    // Date, to the second, no zone (held as Qt::UTC)
    QString format;    // the cell's number format
};

struct XlsxSheet
{
    bool ok = false;
    QString error; // why the workbook could not be read
    QStringList sheets;
    int rows = 0;
    int columns = 0;
    QMap<QString, double> widths; // by column letter
    QMap<QString, XlsxCell> cells;

    // The cell at "B2", empty when nothing is written there.
    XlsxCell cell(const QString& address) const { return cells.value(address); }
};

XlsxSheet readXlsx(const QString& path);
