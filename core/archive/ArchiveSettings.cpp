#include "core/archive/ArchiveSettings.h"

#include "core/archive/ArchiveLocation.h"

#include <QSettings>

namespace {

// Named explicitly so both programs, whatever their own names, read the same settings.
const QString kOrganization = QStringLiteral("dorvat");
const QString kApplication = QStringLiteral("dorvat");

} // namespace

ArchiveSettings ArchiveSettings::load()
{
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganization, kApplication);
    ArchiveSettings loaded;
    loaded.enabled = settings.value(QStringLiteral("archive/enabled"), true).toBool();
    loaded.location = settings.value(QStringLiteral("archive/location")).toString();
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
