#pragma once
// The row registry of the settings table: captions in row order and the row of every key. Rows
// are found by key everywhere; only the name row has a fixed number. The registry follows the
// dictionary, so a translation applied later changes the captions at the next rebuild.
#include <QHash>
#include <QString>
#include <QStringList>

class Dictionary;

class SettingsRows
{
public:
    static constexpr int kNameRow = 2;
    // Row 0 is the header; the registry fills rows 1..kRowCount-1.
    static constexpr int kRowCount = 24;

    // Keys in row order, rows 1..23; they are also the keys of profiles.ini.
    static const QStringList& keys();

    // The rows of the start schedule (shown only for a start on schedule).
    static const QStringList& scheduleKeys();

    void registerSettingsRows(const Dictionary& dictionary);

    // Entry i is the caption of row i + 1.
    const QStringList& rowCaptions() const { return rowCaptions_; }
    // -1 for a key that has not been registered.
    int row(const QString& key) const { return rowIndex_.value(key, -1); }
    // The key of a row, empty for the header and unknown rows.
    QString keyOf(int row) const;

private:
    QStringList rowCaptions_;
    QHash<QString, int> rowIndex_;
};
