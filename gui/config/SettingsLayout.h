#pragma once
// Lays out the settings table and the information table from the row registry: sizes, header,
// captions, the cell buttons, the check boxes and the cells drawn bold or red.
#include "gui/monitor/ViolationRows.h"

class Dictionary;
class QTableWidget;
class SettingsGrid;

namespace settingslayout {

constexpr int kInfoRows = 10;

void layoutSettingsTable(SettingsGrid& grid, const Dictionary& d);
void layoutInfoTable(QTableWidget& infoTable, const Dictionary& d);
// Bold captions, read-only caption column and the check boxes: the look a fill must keep.
void applyCellLook(SettingsGrid& grid);

} // namespace settingslayout
