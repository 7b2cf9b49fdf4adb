#pragma once
// Keeps number edits to what a number can hold: digits, one decimal separator, a minus only in
// front. Installed on the filter bounds, the chart axis edits and the clock-correction edit.
// Editing keys without text (arrows, Delete, shortcuts) pass untouched.
#include <QChar>
#include <QObject>
#include <QString>

class QLineEdit;

class NumberKeyFilter : public QObject
{
    Q_OBJECT
public:
    explicit NumberKeyFilter(QObject* parent = nullptr) : QObject(parent) {}

    // Installs one shared filter on `edit` (parented to the edit's window).
    static void install(QLineEdit* edit);

    // Whether `key` typed at `caret` into `text` is taken. `decimal` is the separator the locale
    // reads numbers with; backspace is '\b'.
    static bool accepts(const QString& text, int caret, QChar key, QChar decimal);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
