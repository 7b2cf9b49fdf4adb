/*
 * Lays out the user adjustment grid: row 0 is the header with the mode cell, rows 1..n hold one
 * coefficient each, then come a reset row and a checksum row, e.g. "K" with n 2 gets 5 rows, with
 * reset row 3 and checksum row 4. fill builds the automatic layout and then shows the image's
 * coefficients. setManual and setAutomatic switch a grid that is already laid out between the two
 * column sets without rewriting the coefficient values in column 1.
 */
#include "gui/calibration/UserAdjustmentTable.h"

#include "core/calibration/NumberText.h"
#include "core/device/ModelCode.h"
#include "core/measure/AdjustmentCoefficients.h"
#include "core/text/Dictionary.h"
#include "gui/calibration/FactoryTable.h"
#include "gui/calibration/GridCells.h"

#include <QTableWidget>

namespace useradjtable {

namespace {

using namespace gridcells;

// Label, value, reference and button columns; manual mode keeps only the first two.
const QList<int> kWidths{100, 100, 60, 50};

// Default reference temperatures of the "_adjust" rows: offsets at 0 °C, slopes at the top.
QStringList defaultReferences(std::uint8_t typeCode)
{
    if (typeCode == model::kK)
        return {QStringLiteral("0"), QStringLiteral("500")};
    return {QStringLiteral("0"), QStringLiteral("200"), QStringLiteral("0"), QStringLiteral("200")};
}

QStringList rowLabels(std::uint8_t typeCode, const Dictionary& d)
{
    if (typeCode == model::kK)
        return {d.offset_th, d.incline_th};
    return {d.adj_offset + QStringLiteral(" T1"), d.adj_incline + QStringLiteral(" T1"),
            d.adj_offset + QStringLiteral(" T2"), d.adj_incline + QStringLiteral(" T2")};
}

void header(QTableWidget& g, const Dictionary& d, bool automatic)
{
    setLabel(g, 0, 0, d.adjustment);
    setValue(g, 0, 1, automatic ? d.mode_auto : d.mode_manual);
    // The mode cell is made editable so the delegate's drop-down opens on it; item(0, 1) exists
    // because setValue has just filled it.
    g.item(0, 1)->setBackground(modeCellColour());
    if (automatic)
        setLabel(g, 0, 2, d.t_adj);
}

void adjustColumns(QTableWidget& g, std::uint8_t typeCode, const Dictionary& d)
{
    const QStringList references = defaultReferences(typeCode);
    for (int r = 1; r <= coefficientRows(typeCode); ++r) {
        // Each coefficient row gets its default reference and its adjust button, overwriting any
        // reference typed before.
        setValue(g, r, 2, references[r - 1]);
        setButton(g, r, 3, d._adjust, kAdjustButton);
    }
}

} // namespace

int coefficientRows(std::uint8_t typeCode)
{
    return typeCode == model::kK ? 2 : typeCode == model::k2Pt ? 4 : 0;
}

bool fill(QTableWidget& g, std::uint8_t typeCode, std::span<const std::uint8_t> image, const Dictionary& d)
{
    const int n = coefficientRows(typeCode);
    if (n == 0)
        return false;
    reset(g, n + 3, kWidths);
    header(g, d, true);
    const QStringList labels = rowLabels(typeCode, d);
    for (int r = 1; r <= n; ++r)
        setLabel(g, r, 0, labels[r - 1]);
    adjustColumns(g, typeCode, d);
    setButton(g, resetRow(typeCode), 0, d._adj_reset, kWideButton);
    setLabel(g, checksumRow(typeCode), 0, QStringLiteral("CRC"));
    showCoefficients(g, typeCode, image);
    return true;
}

void showCoefficients(QTableWidget& g, std::uint8_t typeCode, std::span<const std::uint8_t> image)
{
    const measure::AdjustmentCoefficients c = measure::decodeAdjustment(typeCode, image);
    QList<float> values;
    if (typeCode == model::kK) {
        values = {c.thermocouple.userOffset, c.thermocouple.userSlope};
    } else {
        for (const auto& ch : c.rtd.channel)
            values << ch.userOffset << ch.userSlope;
    }
    // Both bounds hold: at most one value per coefficient row, and never past the grid's rows, so
    // a grid shorter than the model's layout is filled only in part.
    for (int r = 1; r <= values.size() && r < g.rowCount(); ++r)
        setValue(g, r, 1, calib::fixedText(values[r - 1], 4));
    if (checksumRow(typeCode) < g.rowCount())
        setLabel(g, checksumRow(typeCode), 1, calib::checksumText(factorytable::storedChecksum(image)));
}

void setManual(QTableWidget& g, std::uint8_t typeCode, const Dictionary& d)
{
    for (int r = 0; r < g.rowCount(); ++r)
        clearCell(g, r, 2);
    header(g, d, false);
    setButton(g, resetRow(typeCode), 1, QStringLiteral("Save"), kWideButton);
    // Shrinking to two columns removes column 3 with its adjust buttons; column 2 was already
    // emptied above.
    setColumns(g, {kWidths[0], kWidths[1]});
}

void setAutomatic(QTableWidget& g, std::uint8_t typeCode, const Dictionary& d)
{
    // Removes the Save button before the columns and buttons of automatic mode come back.
    clearCell(g, resetRow(typeCode), 1);
    setColumns(g, kWidths);
    header(g, d, true);
    adjustColumns(g, typeCode, d);
}

} // namespace useradjtable
