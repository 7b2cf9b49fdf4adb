#pragma once
// What each button of the factory grid does to a copy of the model's block image, from the
// grid's cells and the raw values of a fresh measurement. Nothing here talks to the logger.
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class QTableWidget;

namespace factoryedits {

struct Edit
{
    enum class Result {
        None,  // no button of this model at that cell
        Write, // seal and write `image`
        Stop,  // show `message`, write nothing
    };
    Result result = Result::None;
    QString message;
    // "PT" raw-code buttons: the pressure computed with the updated image, for lTemp.
    std::optional<float> pressure;
    // "RHTP" Save: the references it used, kept for the rest of the run.
    std::optional<std::pair<double, double>> rhtpReferences;
};

struct Input
{
    const QTableWidget& grid;
    std::span<const std::uint32_t> raw; // currentRaw after the measurement
};

// Whether the button at (column, row) of `typeCode` takes a fresh measurement first.
bool measuresFirst(std::uint8_t typeCode, int column, int row);

// Edits `image` (the model's block) for the button at (column, row).
Edit apply(std::uint8_t typeCode, int column, int row, const Input& input, std::vector<std::uint8_t>& image);

} // namespace factoryedits
