#include "gui/config/SettingsFiller.h"

#include "core/config/CellFormat.h"
#include "core/config/DateTimeText.h"
#include "core/config/LoggerLimits.h"
#include "core/config/SettingsTexts.h"
#include "core/device/Dorvat.h"
#include "core/text/ClockSeconds.h"
#include "core/text/Cp1251.h"
#include "core/text/Dictionary.h"
#include "gui/config/LimitFilters.h"
#include "gui/config/SettingsGrid.h"
#include "gui/config/SettingsLayout.h"
#include "gui/monitor/ViolationRows.h"

#include <QTableWidget>

namespace {

const QStringList kLimitRows{QStringLiteral("lhi"), QStringLiteral("thi"), QStringLiteral("rhhi"),
                             QStringLiteral("tmhi"), QStringLiteral("llo"), QStringLiteral("tlo"),
                             QStringLiteral("rhlo"), QStringLiteral("tmlo")};

void setInfo(QTableWidget& table, int row, int column, const QString& text)
{
    setInfoCell(table, row, column, text);
}

} // namespace

SettingsFiller::SettingsFiller(Dorvat& dorvat, const Dictionary& dictionary, SettingsGrid& grid,
                               QTableWidget& infoTable, LimitFilters& filters, QWidget* focusTarget)
    : dorvat_(dorvat)
    , d_(dictionary)
    , grid_(grid)
    , infoTable_(infoTable)
    , filters_(filters)
    , focusTarget_(focusTarget)
{
}

void SettingsFiller::fillSettingsTables()
{
    SettingsGrid::Block block(grid_);
    // An editor left open would write its old value over the fresh one when it closes.
    grid_.closeOpenEditor();
    grid_.showAllRows();
    grid_.table().setCurrentCell(0, 0);

    const auto& config = dorvat_.config;
    grid_.setText(QStringLiteral("pr"), cellformat::timeOfDay(dorvat_.period));
    fillSchedule();

    dorvat_.deviceName = Cp1251::decodeField(cfg::name(config), cfg::kNameLength);
    grid_.setText(QStringLiteral("nm"), dorvat_.deviceName);
    if (dorvat_.delayVariant)
        grid_.setText(QStringLiteral("stdelay"),
                      QString::number(field::get(dorvat_.configDelay, cfg::d::startDelay)));
    grid_.setText(QStringLiteral("tw"), settingstexts::recordTypeText(d_, field::get(config, cfg::recordType)));
    grid_.setText(QStringLiteral("ts"), settingstexts::startTypeText(d_, field::get(config, cfg::startType)));
    grid_.setText(QStringLiteral("st"), settingstexts::stateText(d_, dorvat_.loggerState));

    fillInfoTable();
    fillViolations();
    grid_.setChecked(QStringLiteral("sch"), field::get(config, cfg::dailyCycles) != 0);
    grid_.setChecked(QStringLiteral("ind"), field::get(config, cfg::indication) != 0);
    fillLimits();
    setRowVisibility();

    if (focusTarget_)
        focusTarget_->setFocus();
    grid_.table().viewport()->update();
}

void SettingsFiller::fillSchedule()
{
    const auto& config = dorvat_.config;
    // Start by button keeps the schedule cells of an earlier fill (they are hidden then).
    if (field::get(config, cfg::startType) != 0)
        return;
    const QDateTime start = clockseconds::toDateTime(field::get(config, cfg::startTime));
    const QDateTime end = clockseconds::toDateTime(field::get(config, cfg::endTime));
    grid_.setText(QStringLiteral("tbeg"), cellformat::date(start.date()));
    grid_.setText(QStringLiteral("tend"), cellformat::date(end.date()));
    grid_.setText(QStringLiteral("ttbeg"), cellformat::timeOfDay(field::get(config, cfg::startTime)));
    grid_.setText(QStringLiteral("ttend"), cellformat::timeOfDay(field::get(config, cfg::endTime)));
}

void SettingsFiller::fillInfoTable()
{
    const auto& config = dorvat_.config;
    setInfo(infoTable_, 1, 2, dorvat_.modelText());
    setInfo(infoTable_, 2, 2, dateTimeText(field::get(config, cfg::manufactureDate)));
    setInfo(infoTable_, 3, 2, QString::number(dorvat_.serialNumber));
    setInfo(infoTable_, 4, 2, dorvat_.firmwareText());
    const std::uint32_t discharge = field::get(config, cfg::batteryDischargeTime);
    setInfo(infoTable_, 5, 1, discharge != 0 ? d_.time_discharge : QString());
    setInfo(infoTable_, 5, 2, discharge != 0 ? dateTimeText(discharge) : QString());
}

void SettingsFiller::fillViolations()
{
    showViolationRows(dorvat_, d_, infoTable_);
}

void SettingsFiller::fillLimits()
{
    const AlarmKind alarm = loggerlimits::alarmKindOf(dorvat_);
    const loggerlimits::View view = loggerlimits::view(dorvat_);
    if (alarm != AlarmKind::None) {
        struct Side
        {
            const loggerlimits::Side& limits;
            const char* on;
            const char* temperature;
            const char* humidity;
            const char* time;
        };
        for (const Side& s : {Side{view.high, "lhi", "thi", "rhhi", "tmhi"},
                              Side{view.low, "llo", "tlo", "rhlo", "tmlo"}}) {
            // A limit that is off leaves its cell empty: a value kept from the logger or file shown
            // before would be written back by Save as a limit this logger never had.
            grid_.setText(QLatin1String(s.temperature), s.limits.temperatureSet ? s.limits.temperature : QString());
            grid_.setText(QLatin1String(s.humidity), s.limits.humiditySet ? s.limits.humidity : QString());
            // The allowed time belongs to the pair, so it shows when either limit is set.
            if (s.limits.anySet())
                grid_.setText(QLatin1String(s.time), s.limits.allowedTime);
            grid_.setChecked(QLatin1String(s.on), s.limits.anySet());
        }
        filters_.applyLimits(view, alarm);
    }
    if (filters_.applyFilterLocks(view, alarm) && limitFiltersApplied)
        limitFiltersApplied();
}

void SettingsFiller::setRowVisibility()
{
    const std::uint8_t startType = field::get(dorvat_.config, cfg::startType);
    if (dorvat_.delayVariant && startType == 1)
        grid_.showRow(QStringLiteral("stdelay"));
    else
        grid_.hideRow(QStringLiteral("stdelay"));
    if (startType != 0)
        grid_.hideRows(SettingsRows::scheduleKeys());
    if (startType != 1)
        grid_.showRows(SettingsRows::scheduleKeys());

    const AlarmKind alarm = loggerlimits::settableLimitsOf(dorvat_);
    if (alarm == AlarmKind::None) {
        grid_.hideRows(kLimitRows);
        return;
    }
    const loggerlimits::View view = loggerlimits::view(dorvat_);
    const auto showIf = [this](const char* key, bool shown) {
        if (shown)
            grid_.showRow(QLatin1String(key));
        else
            grid_.hideRow(QLatin1String(key));
    };
    showIf("thi", view.high.anySet());
    showIf("tmhi", view.high.anySet());
    showIf("rhhi", view.high.anySet() && alarm == AlarmKind::RHT);
    showIf("tlo", view.low.anySet());
    showIf("tmlo", view.low.anySet());
    showIf("rhlo", view.low.anySet() && alarm == AlarmKind::RHT);
}
