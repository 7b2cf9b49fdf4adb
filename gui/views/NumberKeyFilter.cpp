/*
 * Lets only characters a number can hold into line edits. install shares one filter object per
 * window, which it finds among the window's direct children by object name and creates on first
 * use. eventFilter turns each printable key press into one character, with backspace as '\b', and
 * swallows the event when accepts refuses it.
 */
#include "gui/views/NumberKeyFilter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

namespace {

constexpr const char* kFilterName = "numberKeyFilter";

} // namespace

void NumberKeyFilter::install(QLineEdit* edit)
{
    if (!edit)
        return;
    QWidget* owner = edit->window();
    auto* filter = owner->findChild<NumberKeyFilter*>(QLatin1String(kFilterName), Qt::FindDirectChildrenOnly);
    if (!filter) {
        filter = new NumberKeyFilter(owner);
        filter->setObjectName(QLatin1String(kFilterName));
    }
    // Removing first makes a repeated install on the same edit harmless, because the filter is
    // never stacked twice.
    edit->removeEventFilter(filter);
    edit->installEventFilter(filter);
}

bool NumberKeyFilter::accepts(const QString& text, int caret, QChar key, QChar decimal)
{
    const bool isMinus = key == QLatin1Char('-');
    const bool isDecimal = key == decimal;
    if (!key.isDigit() && key != QLatin1Char('\b') && !isMinus && !isDecimal)
        return false;
    // QChar::isDigit is also true for digits of other scripts, whose code points lie above '9'.
    if (key.isDigit() && key.unicode() > '9')
        return false; // other scripts' digits would not convert
    // A minus is taken only at the very start: with text "12", '-' at caret 0 passes and '-' at
    // caret 1 is refused.
    if (isMinus && caret != 0)
        return false;
    // Nothing goes in front of a leading minus.
    if (!text.isEmpty() && caret == 0 && text.startsWith(QLatin1Char('-')))
        return false;
    // At most one separator; the check looks at the whole text, selected or not.
    if (isDecimal && text.contains(decimal))
        return false;
    return true;
}

bool NumberKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* edit = qobject_cast<QLineEdit*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    if (!edit || key->text().size() != 1)
        return false;
    // Shortcuts pass through unfiltered.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    QChar typed = key->text().front();
    // Backspace is mapped to '\b' so accepts sees one code for it.
    if (key->key() == Qt::Key_Backspace)
        typed = QLatin1Char('\b');
    if (!typed.isPrint() && typed != QLatin1Char('\b'))
        return false;
    const QString decimal = QLocale().decimalPoint();
    // The locale's decimal point is a string; its first character is used, or a comma when it is
    // empty.
    const QChar separator = decimal.isEmpty() ? QLatin1Char(',') : decimal.front();
    return !accepts(edit->text(), edit->cursorPosition(), typed, separator);
}
