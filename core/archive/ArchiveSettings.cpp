#include "core/archive/ArchiveSettings.h"

#include "core/archive/ArchiveLocation.h"

#include <QSettings>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Named explicitly so both programs, whatever their own names, read the same settings.
const QString kOrganization = QStringLiteral("dorvat");
const QString kApplication = QStringLiteral("dorvat");

// The address with any password taken out of it.
QString withoutPassword(const QString& address)
{
    QUrl url(address.trimmed());
    url.setPassword({});
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("password"));
    url.setQuery(query);
    return url.toString();
}

} // namespace

ArchiveSettings ArchiveSettings::load()
{
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganization, kApplication);
    ArchiveSettings loaded;
    loaded.enabled = settings.value(QStringLiteral("archive/enabled"), true).toBool();
    loaded.location = settings.value(QStringLiteral("archive/location")).toString();
    ArchiveProblem problem;
    if (!ArchiveLocation::parse(loaded.location, &problem) && problem.refusal == ArchiveRefusal::Password) {
        // Kept by an earlier version that stored a refused address: the password leaves the file.
        loaded.location = withoutPassword(loaded.location);
        loaded.save();
    }
    return loaded;
}

bool ArchiveSettings::save() const
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganization, kApplication);
    settings.setValue(QStringLiteral("archive/enabled"), enabled);
    settings.setValue(QStringLiteral("archive/location"), location);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString ArchiveSettings::fileName()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganization, kApplication).fileName();
}

QString ArchiveSettings::chosenLocation() const
{
    return ArchiveLocation::chosen(location);
}
