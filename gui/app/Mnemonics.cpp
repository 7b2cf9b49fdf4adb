#include "gui/app/Mnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>

namespace {

// The letter after a single '&' ("&&" is a literal ampersand); a null character for none.
QChar ownMnemonic(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toUpper();
        ++i;
    }
    return {};
}

// A menu's title is the text of its action, so the bar and the menus are one case.
void assignActions(const QList<QAction*>& actions)
{
    QString taken;
    for (QAction* action : actions) {
        if (const QChar own = ownMnemonic(action->text()); !action->isSeparator() && !own.isNull())
            taken += own;
    }
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        action->setText(mnemonics::marked(action->text(), taken));
        if (QMenu* menu = action->menu())
            assignActions(menu->actions());
    }
}

} // namespace

namespace mnemonics {

QString marked(const QString& text, QString& taken)
{
    if (!ownMnemonic(text).isNull())
        return text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar letter = text[i].toUpper();
        if (!text[i].isLetterOrNumber() || taken.contains(letter))
            continue;
        taken += letter;
        return text.left(i) + QLatin1Char('&') + text.mid(i);
    }
    return text;
}

void assign(QMenuBar& bar)
{
    assignActions(bar.actions());
}

void assign(QMenu& menu)
{
    assignActions(menu.actions());
}

} // namespace mnemonics
