/*
 * Keeps a cached list of the section names in ProfileStore and the name chosen in the list, with
 * kNoProfile meaning that none is chosen. Every step that can change the file rereads the list
 * afterwards. Saving reads the grid's profile cells with the dictionary's ChoiceTexts, loading
 * writes cells and hidden rows back into the grid, and every question and error goes through the
 * MessageSeam passed in.
 */
#include "gui/config/ProfileRow.h"

#include "core/config/ChoiceTexts.h"
#include "core/config/LoggerLimits.h"
#include "core/text/MessageSeam.h"
#include "gui/config/SettingsGrid.h"

#include <QRegularExpression>
#include <QTableWidget>
#include <algorithm>
#include <QWidget>

const QString& ProfileRow::listHeading()
{
    // Built once; isReservedName compares against this same text.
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
    // When the store cannot list the profiles, the names of the earlier read stay in place.
    if (std::optional<QStringList> names = store_.listProfiles())
        profileNames_ = std::move(*names);
}

QStringList ProfileRow::listItems()
{
    listProfiles();
    // The heading is item 0, so profile names start at item 1; choose relies on this when it maps
    // item 0 to no profile.
    return QStringList{listHeading()} + profileNames_;
}

void ProfileRow::choose(int item, const QString& text)
{
    // Item 0 (the heading) and -1 (no item) both select kNoProfile.
    currentProfileName_ = item <= 0 ? QString::fromLatin1(kNoProfile) : text;
}

void ProfileRow::saveLastProfile()
{
    // The list is read again after the write so the cached names follow the file.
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
    // The open editor is closed and nothing is committed, so typed text never reaches a cell that
    // is being replaced.
    grid_.closeOpenEditor();
    // All rows are shown before the profile's hidden rows are hidden, so rows hidden by an earlier
    // profile do not stay hidden.
    grid_.showAllRows();
    grid_.setProfileCells(loaded->cells);
    grid_.hideRows(loaded->hiddenRows);
    if (focusTarget_)
        focusTarget_->setFocus();
    grid_.table().viewport()->update();
}

bool ProfileRow::isReservedName(const QString& name)
{
    // Section names of the INI file cannot hold brackets or line ends.
    static const QRegularExpression unusable(QStringLiteral("[\\[\\]\\r\\n]"));
    // The heading must match exactly, while the two program names match in any case; "NULL", for
    // example, is refused.
    return name.isEmpty() || name.contains(unusable) || name == listHeading()
           || name.compare(QLatin1String(kNoProfile), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String(ProfileStore::kLastProfile), Qt::CaseInsensitive) == 0;
}

bool ProfileRow::saveProfileAs(MessageSeam& messages)
{
    // An empty field is offered in place of kNoProfile.
    const QString initial = currentProfileName_ == QLatin1String(kNoProfile) ? QString() : currentProfileName_;
    const QString name = messages.askText(d_.profile_name_prompt, initial).trimmed();
    // An empty answer, including one made only of spaces, ends the step without a message.
    if (name.isEmpty())
        return false;
    if (isReservedName(name)) {
        messages.warning(d_.profile_name_reserved);
        return false;
    }
    listProfiles();
    // Names compare without case here too, so "Winter" against a stored "winter" asks before
    // replacing it.
    const bool exists = std::any_of(profileNames_.cbegin(), profileNames_.cend(), [&](const QString& known) {
        return known.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (exists && !messages.confirm(d_.profile_replace_question.arg(name)))
        return false;
    // Committed first, so text still open in an editor is stored with the profile.
    grid_.commitOpenEditor();
    QString error;
    if (!store_.saveProfile(name, grid_.profileCells(), ChoiceTexts::of(d_), &error)) {
        messages.error(d_.profile_write_failed.arg(error));
        return false;
    }
    listProfiles();
    currentProfileName_ = name;
    return true;
}

bool ProfileRow::deleteChosenProfile(MessageSeam& messages)
{
    const QString name = currentProfileName_;
    // An empty name or kNoProfile means no profile was chosen in the list.
    if (name.isEmpty() || name == QLatin1String(kNoProfile)) {
        messages.information(d_.choose_profile_first);
        return false;
    }
    if (!messages.confirm(d_.delete_profile_question.arg(name)))
        return false;
    QString error;
    if (!store_.deleteProfile(name, &error)) {
        messages.error(d_.profile_delete_failed.arg(error));
        return false;
    }
    listProfiles();
    // The deleted name is no longer in the list, so the choice goes back to no profile.
    currentProfileName_ = QString::fromLatin1(kNoProfile);
    return true;
}
