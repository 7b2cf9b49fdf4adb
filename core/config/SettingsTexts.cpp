#include "core/config/SettingsTexts.h"

#include "core/device/Dorvat.h"
#include "core/text/Dictionary.h"

namespace {

const QString kUndefined = QStringLiteral("UNDEF");

} // namespace

namespace settingstexts {

QString stateText(const Dictionary& d, std::uint8_t state)
{
    switch (state) {
    case Dorvat::StateUnknown: return d.stat_uknw;
    case Dorvat::StateOff: return d.stat_off;
    case Dorvat::StateOn: return d.stat_on;
    case Dorvat::StateWaiting: return d.stat_wait;
    case Dorvat::StateError: return d.stat_error;
    default: return kUndefined;
    }
}

QString startTypeText(const Dictionary& d, std::uint8_t startType)
{
    switch (startType) {
    case 0: return d.ts_time;
    case 1: return d.ts_butt;
    default: return kUndefined;
    }
}

QString recordTypeText(const Dictionary& d, std::uint8_t recordType)
{
    switch (recordType) {
    case 0: return d.tw_cycl;
    case 1: return d.tw_full;
    default: return kUndefined;
    }
}

std::uint8_t stateOfText(const Dictionary& d, const QString& text)
{
    if (text == d.stat_wait)
        return Dorvat::StateWaiting;
    if (text == d.stat_on)
        return Dorvat::StateOn;
    if (text == d.stat_off)
        return Dorvat::StateOff;
    return 0;
}

} // namespace settingstexts
