#include "gui/config/ProfileRow.h"

#include "core/config/ChoiceTexts.h"
#include "gui/config/LoggerLimits.h"
#include "gui/config/SettingsGrid.h"

#include <QTableWidget>
#include <QWidget>

const QString& ProfileRow::listHeading()
{
    static const QString heading = QStringLiteral("Выбор профиля");
    return heading;
}

ProfileRow::ProfileRow(SettingsGrid& grid, const Dictionary& dictionary, const Dorvat& dorvat,
                       QWidget* focusTarget, ProfileStore store)
    : grid_(grid)
    , d_(dictionary)
    , dorvat_(dorvat)
    , focusTarget_(focusTarget)
    , store_(std::move(store))
{
}

void ProfileRow::listProfiles()
{
    if (std::optional<QStringList> names = store_.listProfiles())
        profileNames_ = std::move(*names);
}

QStringList ProfileRow::listItems()
{
    listProfiles();
    return QStringList{listHeading()} + profileNames_;
}

void ProfileRow::choose(int item, const QString& text)
{
    currentProfileName_ = item <= 0 ? QString::fromLatin1(kNoProfile) : text;
}

void ProfileRow::saveLastProfile()
{
    listProfiles();
    store_.saveLastProfile(grid_.profileCells(), ChoiceTexts::of(d_));
    listProfiles();
}

void ProfileRow::loadProfile(const QString& section)
{
    const std::optional<ProfileStore::Loaded> loaded =
        store_.loadProfile(section, ChoiceTexts::of(d_), loggerlimits::settableLimitsOf(dorvat_));
    if (!loaded)
        return;
    grid_.closeOpenEditor();
    grid_.showAllRows();
    grid_.setProfileCells(loaded->cells);
    grid_.hideRows(loaded->hiddenRows);
    if (focusTarget_)
        focusTarget_->setFocus();
    grid_.table().viewport()->update();
}
