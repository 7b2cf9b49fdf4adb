#pragma once
// Key filter of the number edits: digits, backspace, one leading "-" and one ",". Other keys
// (and a key typed in front of a leading minus) are dropped; editing and navigation keys pass.
#include <QObject>

class QLineEdit;

class NumberKeyFilter : public QObject
{
    Q_OBJECT
public:
    // Installs itself on `edit` (and is owned by it).
    static void install(QLineEdit* edit);

    // Whether `text` typed into `edit` at its caret is accepted.
    static bool accepts(const QLineEdit& edit, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
