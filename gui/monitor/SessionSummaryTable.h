#pragma once
// The session list of the top bar (`sessTable`): a header row, then one row per downloaded
// session with its number, start, end (or "_active" for the running one) and record count, and a
// check box.
#include <QList>
#include <QString>

class Dictionary;
class Dorvat;
class QTableWidget;
class SessionStore;

class SessionSummaryTable
{
public:
    enum Column { Number = 0, Begin = 1, End = 2, Values = 3, Check = 4 };
    // Rows above the first session's row.
    static constexpr int HeaderRows = 1;
    static constexpr int kColumns = 5;

    SessionSummaryTable(QTableWidget& grid, const Dictionary& dict) : grid_(grid), dict_(dict) {}

    // fillSessionSummary: also stores each finished session's end time in dorvat.sessionInfo.
    void fillSessionSummary(Dorvat& dorvat, const SessionStore& store);
    // Leaves the header row alone.
    void clear();
    // The running session's end in the dictionary's current language.
    void retranslate();

private:
    void setText(int row, int column, const QString& text);
    void fitColumns();

    QTableWidget& grid_;
    const Dictionary& dict_;
    // The rows of the sessions still recording ("_active" in the end column).
    QList<int> activeRows_;
};
