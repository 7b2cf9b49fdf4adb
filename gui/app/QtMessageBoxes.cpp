#include "gui/app/QtMessageBoxes.h"

#include <QInputDialog>
#include <QMessageBox>

namespace {

// The boxes' title. Not the application's display name: the platform appends that to every
// window title not ending with it, which doubled the name in the English main window's title.
const QString kBoxTitle = QStringLiteral("Dorvat-2.0");

int runBox(QWidget* parent, QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
           QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, kBoxTitle, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    return box.exec();
}

} // namespace

void QtMessageBoxes::information(const QString& text)
{
    runBox(parent_, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtMessageBoxes::warning(const QString& text)
{
    runBox(parent_, QMessageBox::Warning, text, QMessageBox::Close, QMessageBox::Close);
}

void QtMessageBoxes::error(const QString& text)
{
    runBox(parent_, QMessageBox::Critical, text, QMessageBox::Close, QMessageBox::Close);
}

bool QtMessageBoxes::confirm(const QString& text)
{
    // Every question asked is about something that cannot be undone: Enter and Escape answer No.
    return runBox(parent_, QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

QString QtMessageBoxes::askText(const QString& prompt, const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent_, kBoxTitle, prompt,
                                               QLineEdit::Normal, initial, &ok);
    return ok ? text : QString();
}
