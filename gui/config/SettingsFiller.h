#pragma once
// Fills the settings and information tables from the device object: after every (re)connection,
// the Read button, a refused Save, an erase, an opened data file and a language change. The
// settings cells and the rows shown are the settings model's (core/config/SettingsModel).
#include <functional>

class Dictionary;
class Dorvat;
class LimitFilters;
class QTableWidget;
class QWidget;
class SettingsGrid;
struct ProfileCells;

class SettingsFiller
{
public:
    SettingsFiller(Dorvat& dorvat, const Dictionary& dictionary, SettingsGrid& grid,
                   QTableWidget& infoTable, LimitFilters& filters, QWidget* focusTarget);

    // Runs when an alarm logger's limits have been copied into the filters, so the charts can
    // redraw their filter-limit lines.
    std::function<void()> limitFiltersApplied;

    void fillSettingsTables();

private:
    void fillInfoTable();
    void fillViolations();
    void fillLimits(const ProfileCells& cells);

    Dorvat& dorvat_;
    const Dictionary& d_;
    SettingsGrid& grid_;
    QTableWidget& infoTable_;
    LimitFilters& filters_;
    QWidget* focusTarget_;
};
