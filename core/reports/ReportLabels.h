#pragma once
// Model-dependent texts of the report and its settings: the labels of the limit rows, the value
// column headers, and the output parameters of the "PT" model.
#include <QString>
#include <array>
#include <cstdint>
#include <span>

class Dictionary;

namespace reports {

// What a "PT" adjustment block says about the pressure output.
struct PtOutput
{
    QString quantity;
    QString unit;
    double outputLow = 0.0;
    double outputHigh = 0.0;
};
PtOutput ptOutputOf(std::span<const std::uint8_t> ptAdjustmentImage);

// Rows 6..11 as the settings grid is built, before any model is known.
std::array<QString, 6> defaultLimitRowLabels(const Dictionary& dict);

// Rows 6..11 for `typeCode`; models without their own labels keep rows 6..9 of the defaults.
// `pt` is used by "PT" only.
std::array<QString, 6> limitRowLabels(std::uint8_t typeCode, const Dictionary& dict, const PtOutput& pt);

// Headers of the value columns T, H and P; empty where the model has no such column.
std::array<QString, 3> valueColumnHeaders(std::uint8_t typeCode, const Dictionary& dict, const PtOutput& pt);

} // namespace reports
