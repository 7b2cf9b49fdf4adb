#include "gui/config/SettingsFiller.h"

#include "core/config/DateTimeText.h"
#include "core/config/LoggerLimits.h"
#include "core/config/SettingsModel.h"
#include "core/config/SettingsTexts.h"
#include "core/device/Dorvat.h"
#include "core/text/Dictionary.h"
#include "gui/config/LimitFilters.h"
#include "gui/config/SettingsGrid.h"
#include "gui/config/SettingsLayout.h"
#include "gui/monitor/ViolationRows.h"

#include <QTableWidget>

namespace {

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

    const SaveValidator::Input model = settingsmodel::fromLogger(dorvat_, d_);
    const ProfileCells& c = model.cells;
    grid_.setText(QStringLiteral("pr"), c.pr);
    // Start by button keeps the schedule cells of an earlier fill (they are hidden then).
    if (field::get(dorvat_.config, cfg::startType) == 0) {
        grid_.setText(QStringLiteral("tbeg"), c.tbeg);
        grid_.setText(QStringLiteral("tend"), c.tend);
        grid_.setText(QStringLiteral("ttbeg"), c.ttbeg);
        grid_.setText(QStringLiteral("ttend"), c.ttend);
    }

    dorvat_.deviceName = c.nm;
    grid_.setText(QStringLiteral("nm"), c.nm);
    if (dorvat_.delayVariant)
        grid_.setText(QStringLiteral("stdelay"), model.stdelay);
    grid_.setText(QStringLiteral("tw"), c.tw);
    grid_.setText(QStringLiteral("ts"), c.ts);
    grid_.setText(QStringLiteral("st"), settingstexts::stateText(d_, dorvat_.loggerState));

    fillInfoTable();
    fillViolations();
    grid_.setChecked(QStringLiteral("sch"), c.sch);
    grid_.setChecked(QStringLiteral("ind"), c.ind);
    fillLimits(c);
    grid_.hideRows(settingsmodel::hiddenRows(dorvat_));

    if (focusTarget_)
        focusTarget_->setFocus();
    grid_.table().viewport()->update();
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

void SettingsFiller::fillLimits(const ProfileCells& c)
{
    const AlarmKind alarm = loggerlimits::alarmKindOf(dorvat_);
    const loggerlimits::View view = loggerlimits::view(dorvat_);
    if (alarm != AlarmKind::None) {
        struct Side
        {
            bool on;
            const QString& temperature;
            const QString& humidity;
            const QString& time;
            const char* onKey;
            const char* temperatureKey;
            const char* humidityKey;
            const char* timeKey;
        };
        for (const Side& s : {Side{c.lhi, c.thi, c.rhhi, c.tmhi, "lhi", "thi", "rhhi", "tmhi"},
                              Side{c.llo, c.tlo, c.rhlo, c.tmlo, "llo", "tlo", "rhlo", "tmlo"}}) {
            // A limit that is off leaves its cell empty: a value kept from the logger or file shown
            // before would be written back by Save as a limit this logger never had.
            grid_.setText(QLatin1String(s.temperatureKey), s.temperature);
            grid_.setText(QLatin1String(s.humidityKey), s.humidity);
            // The allowed time belongs to the pair, so it shows when either limit is set.
            if (s.on)
                grid_.setText(QLatin1String(s.timeKey), s.time);
            grid_.setChecked(QLatin1String(s.onKey), s.on);
        }
        filters_.applyLimits(view, alarm);
    }
    if (filters_.applyFilterLocks(view, alarm) && limitFiltersApplied)
        limitFiltersApplied();
}
