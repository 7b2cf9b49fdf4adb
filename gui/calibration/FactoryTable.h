#pragma once
// The layout of the factory grid `adjustTable` for each model, filled from the model's block
// image. Only the cells; the actions live in FactoryPage.
#include <QSize>
#include <cstdint>
#include <span>

class QTableWidget;

namespace factorytable {

constexpr QSize kButton{140, 18};
constexpr QSize kRhtpResetButton{110, 18};

// The widest layout's columns ("K": 170, 150, 150): the grid is made that wide, so no model's
// columns are clipped behind a scroll bar.
constexpr int kWidestColumns = 470;

// Row of the checksum per model (also where the user adjustment puts its checksum: row 5).
constexpr int kChecksumRow2PtK = 5;

struct RhtpReferences
{
    double reference1 = 0;
    double reference2 = 0;
};

// Clears and refills the grid for `typeCode`; models without a layout ("MA", "2MV", unknown)
// leave it as it was and give false. For "K" the operator's text in column 0, row 3 is kept.
bool fill(QTableWidget& grid, std::uint8_t typeCode, std::span<const std::uint8_t> image,
          const RhtpReferences& rhtp);

// The checksum stored in the last two bytes of the image; 0 for an image too short to hold one.
unsigned storedChecksum(std::span<const std::uint8_t> image);

} // namespace factorytable
