/*
 * Adds two actions after a separator in the Settings menu, for saving and deleting a profile, and
 * gives each an object name. Their enabled state mirrors the GetData action. Each slot checks
 * dorvat_.connected and then passes the window's messages to ProfileRow.
 */
#include "gui/config/ProfileMenu.h"

#include "core/device/Dorvat.h"
#include "gui/app/TMainForm.h"
#include "gui/config/ProfileRow.h"
#include "gui/monitor/MainFormUi.h"

#include <QMenu>

ProfileMenu::ProfileMenu(TMainForm& window, const Dorvat& dorvat, ProfileRow& profiles, QObject* parent)
    : QObject(parent), window_(window), dorvat_(dorvat), profiles_(profiles)
{
    QMenu* menu = window_.ui()->Settings;
    menu->addSeparator();
    save_ = menu->addAction(QString(), this, &ProfileMenu::saveProfileAs);
    save_->setObjectName(QStringLiteral("m_saveprofile"));
    delete_ = menu->addAction(QString(), this, &ProfileMenu::deleteChosenProfile);
    delete_->setObjectName(QStringLiteral("m_deleteprofile"));
    QAction* download = window_.ui()->GetData;
    for (QAction* action : {save_, delete_}) {
        // The current state is copied first, because enabledChanged only reports later changes.
        action->setEnabled(download->isEnabled());
        connect(download, &QAction::enabledChanged, action, &QAction::setEnabled);
    }
    // The actions start with no text, so it is set here and again on each retranslate call.
    retranslate();
}

void ProfileMenu::saveProfileAs()
{
    if (dorvat_.connected)
        profiles_.saveProfileAs(window_.messages());
}

void ProfileMenu::deleteChosenProfile()
{
    if (dorvat_.connected)
        profiles_.deleteChosenProfile(window_.messages());
}

void ProfileMenu::retranslate()
{
    save_->setText(window_.dictionary().save_profile_as);
    delete_->setText(window_.dictionary().delete_profile);
}
