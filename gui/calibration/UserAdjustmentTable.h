#pragma once
// The cells of the user adjustment grid per model and mode.
#include <QColor>
#include <QSize>
#include <cstdint>
#include <span>

class Dictionary;
class QTableWidget;

namespace useradjtable {

constexpr QSize kAdjustButton{45, 18};
constexpr QSize kWideButton{90, 18};
inline QColor modeCellColour() { return QColor(255, 251, 240); } // cream

// Rows of the coefficients (1..n), the reset row and the checksum row per model.
int coefficientRows(std::uint8_t typeCode); // "K" 2, "2Pt" 4, others 0
inline int resetRow(std::uint8_t typeCode) { return coefficientRows(typeCode) + 1; }
inline int checksumRow(std::uint8_t typeCode) { return coefficientRows(typeCode) + 2; }

// The whole grid in automatic mode; false (grid untouched) for other models than "2Pt" and "K".
bool fill(QTableWidget& grid, std::uint8_t typeCode, std::span<const std::uint8_t> image, const Dictionary& d);
// The user coefficients ("0.0000") and the stored checksum of `image`.
void showCoefficients(QTableWidget& grid, std::uint8_t typeCode, std::span<const std::uint8_t> image);
// Switches the laid-out grid to manual (Save button, 2 columns) or automatic mode (the "_adjust"
// buttons and the default references back, 4 columns).
void setManual(QTableWidget& grid, std::uint8_t typeCode, const Dictionary& d);
void setAutomatic(QTableWidget& grid, std::uint8_t typeCode, const Dictionary& d);

} // namespace useradjtable
