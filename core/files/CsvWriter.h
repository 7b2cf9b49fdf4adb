#pragma once
// Records as CSV text, one line per record. Two audiences:
//  - Dump: "session,record,time,ch1[,ch2[,ch3]]" for programs: ISO 8601 wall-clock time, '.' as
//    the decimal point and the shortest text that gives the stored value back, whatever the
//    locale; DumpRaw prints the raw 16-bit codes of the record instead of the channel values.
//  - Spreadsheet: for a spreadsheet opened in the user's locale: UTF-8 with BOM, a header row, the
//    locale's decimal separator (';' between fields when it is ','), the locale's date and time.
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>

class Dorvat;
class QIODevice;
class SessionStore;

class CsvWriter
{
public:
    enum class Style { Dump, DumpRaw, Spreadsheet };

    explicit CsvWriter(Style style, const QLocale& locale = QLocale());

    // Dump styles: each time followed by the UTC offset this machine's zone had then (+03:00), as
    // the command line prints times elsewhere. Off by default: the plain form is what scripts read.
    void setTimeOffsets(bool on) { timeOffsets_ = on; }

    // Spreadsheet only: the header row's texts, one per column.
    void setHeader(const QStringList& columns) { header_ = columns; }

    // Every whole record of every session. Stops with false when `out` fails or `cancelled`
    // says so (asked between sessions and every few thousand records).
    bool write(const Dorvat& dorvat, const SessionStore& store, QIODevice& out,
               const std::function<bool()>& cancelled = {}) const;

    QChar fieldSeparator() const { return separator_; }

    // Shortest text that reads back as the same float, '.' as the decimal point; empty for NaN.
    static QString plainNumber(float value);
    // The same in the writer's locale (decimal separator and minus sign).
    QString localeNumber(float value) const;

private:
    QString field(const QString& text) const;
    bool writeDump(const Dorvat& dorvat, const SessionStore& store, QIODevice& out,
                   const std::function<bool()>& cancelled) const;

    Style style_;
    QLocale locale_;
    QChar separator_;
    QStringList header_;
    bool timeOffsets_ = false;
};
