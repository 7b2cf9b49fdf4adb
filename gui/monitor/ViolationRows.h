#pragma once
// The limits-crossed rows 6..9 of the information table, from the alarm flags the logger sets in
// its configuration block. The settings table shows them on every fill, the online mode after
// each sample's configuration read.
#include <QString>

// Rows 6..9 of the information table report crossed limits (the layout draws them red and bold).
constexpr int kFirstViolationRow = 6;
constexpr int kLastViolationRow = 9;

class Dictionary;
class Dorvat;
class QTableWidget;

// Sets the text of a read-only cell of the information table (rows past its end are ignored).
void setInfoCell(QTableWidget& infoTable, int row, int column, const QString& text);

// Rows 6..9: for every flag set, its caption in column 1 and "YES" in column 2; for every flag
// not set (and loggers that are no alarm variant) both cells empty.
void showViolationRows(const Dorvat& dorvat, const Dictionary& d, QTableWidget& infoTable);
