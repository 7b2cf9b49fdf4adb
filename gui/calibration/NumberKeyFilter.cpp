/*
 * Drops key presses on a QLineEdit whose single printed character does not belong in a signed
 * decimal with a comma. eventFilter lets non-printing and Ctrl keys through and asks accepts about
 * the rest.
 */
#include "gui/calibration/NumberKeyFilter.h"

#include <QKeyEvent>
#include <QLineEdit>

void NumberKeyFilter::install(QLineEdit* edit)
{
    edit->installEventFilter(new NumberKeyFilter(edit));
}

bool NumberKeyFilter::accepts(const QLineEdit& edit, const QString& text)
{
    if (text.size() != 1)
        return false;
    const QChar key = text[0];
    const QString current = edit.text();
    const int caret = edit.cursorPosition();
    // Any key typed with the caret in front of an existing minus is refused, e.g. text "-12",
    // caret 0 and key "5" would give "5-12".
    if (!current.isEmpty() && caret == 0 && current.startsWith(QLatin1Char('-')))
        return false;
    if (key.isDigit() && key.unicode() < 128)
        return true;
    if (key == QLatin1Char('-'))
        return caret == 0;
    if (key == QLatin1Char(','))
        return !current.contains(QLatin1Char(','));
    return false;
}

bool NumberKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* edit = qobject_cast<QLineEdit*>(watched);
    const QString text = key->text();
    // Backspace, Delete, arrows and shortcuts carry no printable text and pass.
    if (!edit || text.isEmpty() || !text[0].isPrint() || (key->modifiers() & Qt::ControlModifier))
        return false;
    return !accepts(*edit, text);
}
