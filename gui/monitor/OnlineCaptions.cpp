#include "gui/monitor/OnlineCaptions.h"

#include "core/text/Dictionary.h"

#include <QLocale>
#include <cmath>

namespace {

OnlineCaption named(const QString& name, const QString& unit)
{
    return {name + QLatin1Char(',') + unit, name + QStringLiteral(" = "), QLatin1Char(' ') + unit};
}

} // namespace

QList<OnlineCaption> onlineCaptions(std::uint8_t typeCode, const Dictionary& d,
                                    const QString& pressureSymbol, const QString& ptUnit)
{
    const QString degrees = QStringLiteral("°C");
    const OnlineCaption t = named(QStringLiteral("T"), degrees);
    const OnlineCaption rh = named(QStringLiteral("RH"), QStringLiteral("%"));
    switch (typeCode) {
    case 1:
        return {t};
    case 2:
        return {t, rh};
    case 3:
        return {named(QStringLiteral("T1"), degrees), named(QStringLiteral("T2"), degrees)};
    case 4:
        return {named(d.t_hot, degrees), named(d.t_cold, degrees)};
    case 6:
        return {t, named(pressureSymbol, ptUnit)};
    case 9:
        return {t, rh, named(QStringLiteral("P"), d.p_units)};
    default:
        return {};
    }
}

QString onlineValueText(double value)
{
    if (!std::isfinite(value))
        return {};
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 2);
}
