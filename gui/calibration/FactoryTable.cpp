/*
 * Lays out the factory grid for each model from the model's block image. fill checks the image
 * length against the model's layout, then one fill function per model resets the grid to its row
 * count and column widths and writes labels, editable values and buttons. factoryedits reads those
 * cells back by row and column, so both must keep the same positions. The "RHTP" reference values
 * come from the caller's RhtpReferences, not from the image. storedChecksum is also used by
 * FactoryPage for the user grid.
 */
#include "gui/calibration/FactoryTable.h"

#include "core/calibration/NumberText.h"
#include "core/device/AdjustmentLayout.h"
#include "core/device/LittleEndian.h"
#include "core/device/ModelCode.h"
#include "core/measure/AdjustmentCoefficients.h"
#include "gui/calibration/GridCells.h"

#include <QTableWidget>

namespace factorytable {

namespace {

using namespace gridcells;
using calib::fixedText;

// Button captions shared by all layouts.
const QString kAdjust = QStringLiteral("Юстировка");
const QString kSave = QStringLiteral("Сохранить");
const QString kReset = QStringLiteral("Сброс");

// Fills two rows: the checksum at `row` and the block length from the image's first byte at `row +
// 1`.
void checksumAndLength(QTableWidget& g, int row, std::span<const std::uint8_t> image)
{
    setLabel(g, row, 0, QStringLiteral("CRC param"));
    setLabel(g, row, 1, calib::checksumText(storedChecksum(image)));
    setLabel(g, row + 1, 0, QStringLiteral("Size param"));
    // An empty image shows an empty length cell.
    setLabel(g, row + 1, 1, image.empty() ? QString() : QString::number(image[0]));
}

void fillTemperature(QTableWidget& g, std::span<const std::uint8_t> image)
{
    // Four rows and three columns, 120, 150 and 150 wide.
    reset(g, 4, {120, 150, 150});
    checksumAndLength(g, 1, image);
    // The only button of "T" and "RHT", whose press re-seals the block unchanged.
    setButton(g, 3, 1, kReset, kButton);
}

void fill2Pt(QTableWidget& g, std::span<const std::uint8_t> image)
{
    const auto c = measure::decodeAdjustment(model::k2Pt, image).rtd;
    reset(g, 8, {120, 150, 150});
    const QString labels[] = {QStringLiteral("Смещение 1, 0°С"), QStringLiteral("Смещение 2, 0°С"),
                              QStringLiteral("Наклон 1, 200°С"), QStringLiteral("Наклон 2, 200°С")};
    // Rows 1 to 4 in the order the Save button reads them back: both offsets, then both slopes.
    const float values[] = {c.channel[0].factoryOffset, c.channel[1].factoryOffset,
                            c.channel[0].factorySlope, c.channel[1].factorySlope};
    for (int i = 0; i < 4; ++i) {
        setLabel(g, i + 1, 0, labels[i]);
        // Coefficients are shown with four decimals.
        setValue(g, i + 1, 1, fixedText(values[i], 4));
        setButton(g, i + 1, 2, kAdjust, kButton);
    }
    checksumAndLength(g, 5, image);
    setButton(g, 7, 1, kSave, kButton);
    setButton(g, 7, 2, kReset, kButton);
}

void fillK(QTableWidget& g, std::span<const std::uint8_t> image)
{
    // The operator types the cold junction's reference temperature here; no rebuild loses it.
    const QString reference = text(g, 3, 0);
    const auto c = measure::decodeAdjustment(model::kK, image).thermocouple;
    // "K" has the widest first column, 170, which kWidestColumns is based on.
    reset(g, 8, {170, 150, 150});
    setLabel(g, 1, 0, QStringLiteral("Смещение Р.сп. =  0°С"));
    setValue(g, 1, 1, fixedText(c.factoryOffset, 4));
    setButton(g, 1, 2, kAdjust, kButton);
    setLabel(g, 2, 0, QStringLiteral("Смещение Х.сп. =   °С"));
    setValue(g, 2, 1, fixedText(c.coldJunctionOffset, 4));
    setButton(g, 2, 2, kAdjust, kButton);
    // Written back as an editable value so the operator can keep changing it.
    setValue(g, 3, 0, reference);
    setLabel(g, 4, 0, QStringLiteral("Наклон   Р.сп. = 1200°С"));
    setValue(g, 4, 1, fixedText(c.factorySlope, 4));
    setButton(g, 4, 2, kAdjust, kButton);
    checksumAndLength(g, 5, image);
    setButton(g, 7, 1, kSave, kButton);
    setButton(g, 7, 2, kReset, kButton);
}

void fillPT(QTableWidget& g, std::span<const std::uint8_t> image)
{
    const auto c = measure::decodeAdjustment(model::kPT, image).pressure;
    // Fifteen rows with a narrow 70 middle column.
    reset(g, 15, {150, 70, 150});
    const QString labels[] = {
        QStringLiteral("Т, точка 1(эталон)"),  QStringLiteral("Т, точка 2(эталон)"),
        QStringLiteral("P, точка 1(эталон)"),  QStringLiteral("P, точка 2(эталон)"),
        QStringLiteral("P, в эталоне 1 (T1)"), QStringLiteral("P, в эталоне 2 (T1)"),
        QStringLiteral("P, в эталоне 1 (T2)"), QStringLiteral("P, в эталоне 2 (T2)")};
    const float references[] = {c.t1, c.t2, c.y1, c.y2};
    const float codes[] = {c.x11, c.x21, c.x12, c.x22};
    for (int i = 0; i < 4; ++i) {
        setLabel(g, i + 1, 0, labels[i]);
        // Reference temperatures and pressures with two decimals; the raw codes below with none.
        setValue(g, i + 1, 1, fixedText(references[i], 2));
        setButton(g, i + 1, 2, kSave, kButton);
        setLabel(g, i + 5, 0, labels[i + 4]);
        setValue(g, i + 5, 1, fixedText(codes[i], 0));
        setButton(g, i + 5, 2, kAdjust, kButton);
    }
    checksumAndLength(g, 9, image);
    // Reset sits in the checksum's length row, column 2, where editPT looks for it at row 10.
    setButton(g, 10, 2, kReset, kButton);
    setLabel(g, 11, 0, QStringLiteral("Calibr.Type"));
    setValue(g, 11, 1, QString::number(c.calibrationType));
    setButton(g, 11, 2, kSave, kButton);
}

void fillRHTP(QTableWidget& g, std::span<const std::uint8_t> image, const RhtpReferences& rhtp)
{
    const auto c = measure::decodeAdjustment(model::kRHTP, image).humidityPressure;
    reset(g, 12, {120, 150, 150});
    setLabel(g, 1, 0, QStringLiteral("P, точка 1(эталон)"));
    // The references come from the page's last successful Save; before one they show as 0.
    setValue(g, 1, 1, calib::plainText(rhtp.reference1));
    setLabel(g, 2, 0, QStringLiteral("P, точка 2(эталон)"));
    setValue(g, 2, 1, calib::plainText(rhtp.reference2));
    setLabel(g, 3, 0, QStringLiteral("P, изм. в эт. 1"));
    // The measured cells start empty and are filled only by the measurement buttons.
    setValue(g, 3, 1, QString());
    setButton(g, 3, 2, kAdjust, kButton);
    setLabel(g, 4, 0, QStringLiteral("P, изм. в эт. 2"));
    setValue(g, 4, 1, QString());
    setButton(g, 4, 2, kAdjust, kButton);
    setLabel(g, 5, 0, QStringLiteral("A, смещение"));
    // Offset A is shown divided by 100: a stored 250 shows as 2.5000. Both A and N are labels, so
    // they cannot be typed over.
    setLabel(g, 5, 1, fixedText(c.offsetA / 100.0, 4));
    setLabel(g, 6, 0, QStringLiteral("N, наклон"));
    setLabel(g, 6, 1, fixedText(c.slopeN, 4));
    checksumAndLength(g, 7, image);
    setLabel(g, 9, 0, QStringLiteral("Calibr.Type"));
    setLabel(g, 9, 1, QString::number(c.calibrationType));
    // The narrower reset button sits in column 0, which editRHTP accepts only on row 10.
    setButton(g, 10, 0, kReset, kRhtpResetButton);
    setButton(g, 10, 2, kSave, kButton);
}

} // namespace

unsigned storedChecksum(std::span<const std::uint8_t> image)
{
    // An image shorter than three bytes cannot hold a length byte and a two-byte checksum, so 0 is
    // shown.
    if (image.size() < 3)
        return 0;
    // The last two bytes, little-endian: ...0x34, 0x12 gives 0x1234.
    return le::u16(image.data() + image.size() - 2);
}

bool fill(QTableWidget& grid, std::uint8_t typeCode, std::span<const std::uint8_t> image,
          const RhtpReferences& rhtp)
{
    // An image whose length is not this model's block length leaves the grid untouched.
    if (image.size() != adj::length(typeCode) || image.empty())
        return false;
    switch (typeCode) {
    case model::kT:
    case model::kRHT: fillTemperature(grid, image); return true;
    case model::k2Pt: fill2Pt(grid, image); return true;
    case model::kK: fillK(grid, image); return true;
    case model::kPT: fillPT(grid, image); return true;
    case model::kRHTP: fillRHTP(grid, image, rhtp); return true;
    default: return false;
    }
}

} // namespace factorytable
