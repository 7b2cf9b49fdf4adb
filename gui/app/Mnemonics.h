#pragma once
// Alt+letter for the menus in whatever language the texts are: each menu title of the bar and
// each item of a menu gets the first letter of its text that no sibling uses yet. Texts that carry
// a mnemonic of their own keep it. Run again after every change of language.
class QMenu;
class QMenuBar;
class QString;

namespace mnemonics {

void assign(QMenuBar& bar);
// The items of one menu and its submenus (items added later get theirs when the menu opens).
void assign(QMenu& menu);

// `text` with '&' before its first letter not in `taken` (upper case letters), which takes it;
// unchanged when it has a mnemonic already or no free letter.
QString marked(const QString& text, QString& taken);

} // namespace mnemonics
