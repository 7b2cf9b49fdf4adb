/*
 * Turns a factory-grid button press into a change of one model's adjustment block image. apply
 * picks the model's editor; each editor decodes the image into coefficients, changes the ones its
 * button owns from grid cells or fresh raw readings, and encodes them back into the same vector.
 * The result tells the caller to write the image, to stop with a message, or that the cell has no
 * button. measuresFirst tells the caller which buttons need a new measurement before apply,
 * because the editors read Input::raw as it stands.
 */
#include "gui/calibration/FactoryEdits.h"

#include "core/calibration/CoefficientMath.h"
#include "core/calibration/NumberText.h"
#include "core/calibration/PtOutputParameters.h"
#include "core/device/ModelCode.h"
#include "core/measure/AdjustmentCoefficients.h"
#include "core/measure/PressureFormula.h"
#include "core/measure/SensorFormulas.h"
#include "gui/calibration/FactoryMessages.h"
#include "gui/calibration/GridCells.h"

#include <QLocale>
#include <QTableWidget>
#include <cmath>

namespace factoryedits {

namespace {

using Result = Edit::Result;
using measure::AdjustmentCoefficients;

// Builds an Edit that shows a message and writes nothing.
Edit stop(const QString& message)
{
    return {Result::Stop, message, std::nullopt, std::nullopt};
}

// Builds an Edit that writes the image with no message.
Edit write()
{
    return {Result::Write, {}, std::nullopt, std::nullopt};
}

std::uint16_t rawAt(const Input& in, std::size_t i)
{
    // An index past the end of the readings gives 0, so a short reading list counts as a zero
    // reading.
    return i < in.raw.size() ? static_cast<std::uint16_t>(in.raw[i]) : 0;
}

// Column 1 of `row` as a coefficient; a message when it is no number or does not fit a float.
std::optional<float> cellCoefficient(const Input& in, int row, Edit& failure)
{
    // On failure the caller's Edit is overwritten, so a caller that loops over several rows
    // returns the message for the first bad row.
    const calib::CoefficientEntry entry = calib::parseCoefficient(gridcells::text(in.grid, row, 1));
    if (!entry.value)
        failure = stop(entry.outOfRange ? factorymessages::outOfRange(row) : factorymessages::notANumber(row));
    return entry.value;
}

void encode(std::uint8_t typeCode, const AdjustmentCoefficients& c, std::vector<std::uint8_t>& image)
{
    measure::encodeAdjustment(typeCode, c, image);
}

Edit edit2Pt(int column, int row, const Input& in, std::vector<std::uint8_t>& image)
{
    // The image is decoded whole, so re-encoding keeps every coefficient this button does not
    // touch.
    AdjustmentCoefficients all = measure::decodeAdjustment(model::k2Pt, image);
    auto& ch = all.rtd.channel;
    const float t[2] = {calib::rtdReading(rawAt(in, 0)), calib::rtdReading(rawAt(in, 1))};
    if (column == 2 && (row == 1 || row == 2)) {
        // Offset button: the offset is the negated reading at 0 °C, e.g. a reading of 1.5 gives
        // -1.5.
        ch[row - 1].factoryOffset = -t[row - 1];
    } else if (column == 2 && (row == 3 || row == 4)) {
        const int i = row - 3;
        // Slope button: the second argument is the reading corrected by the stored offset; with
        // reading 201.5 and offset -1.5 it is 200.0. When ratio gives nothing the write stops with
        // the zero-readings message.
        const std::optional<float> slope = calib::ratio(200.0, t[i] + ch[i].factoryOffset);
        if (!slope)
            return stop(factorymessages::zeroReadings());
        ch[i].factorySlope = *slope;
    } else if (column == 2 && row == 7) {
        // Reset: both channels get offset 0 and slope 1.
        for (auto& c : ch) {
            c.factoryOffset = 0.0f;
            c.factorySlope = 1.0f;
        }
    } else if (column == 1 && row == 7) {
        Edit failure;
        float v[4];
        // Save: rows 1 to 4 of column 1 hold offset 1, offset 2, slope 1 and slope 2, the order
        // fill2Pt shows them in; nothing changes unless all four parse.
        for (int r = 1; r <= 4; ++r) {
            const std::optional<float> value = cellCoefficient(in, r, failure);
            if (!value)
                return failure;
            v[r - 1] = *value;
        }
        ch[0].factoryOffset = v[0];
        ch[1].factoryOffset = v[1];
        ch[0].factorySlope = v[2];
        ch[1].factorySlope = v[3];
    } else {
        // No button of this model sits at that cell.
        return {};
    }
    encode(model::k2Pt, all, image);
    return write();
}

Edit editK(int column, int row, const Input& in, std::vector<std::uint8_t>& image)
{
    AdjustmentCoefficients all = measure::decodeAdjustment(model::kK, image);
    auto& c = all.thermocouple;
    // Reading 0 is the hot junction and reading 1 the cold junction.
    const std::uint16_t hot = rawAt(in, 0);
    const std::uint16_t cold = rawAt(in, 1);
    if (column == 2 && row == 1) {
        // The reading is taken with the coefficients stored before this press; its negation
        // becomes the offset if calib::coefficient accepts it.
        const std::optional<float> offset = calib::coefficient(-calib::thermocoupleReading(hot, cold, c));
        if (!offset)
            return stop(factorymessages::badCoefficient());
        c.factoryOffset = *offset;
    } else if (column == 2 && row == 2) {
        // The reference temperature is the text the operator typed in column 0, row 3, which fillK
        // keeps across rebuilds.
        const std::optional<double> reference = calib::parseNumber(gridcells::text(in.grid, 3, 0));
        if (!reference)
            return stop(factorymessages::coldJunctionFormat());
        // Cold-junction offset is the reference minus the measured cold junction: reference 23.0
        // and measured 21.5 give 1.5.
        const std::optional<float> offset = calib::coefficient(*reference - measure::coldJunction(cold));
        if (!offset)
            return stop(factorymessages::badCoefficient());
        c.coldJunctionOffset = *offset;
    } else if (column == 2 && row == 4) {
        const float th = calib::thermocoupleReading(hot, cold, c);
        // As for "2Pt", but towards 1200 °C and with the thermocouple reading corrected by the
        // stored offset.
        const std::optional<float> slope = calib::ratio(1200.0, th + c.factoryOffset);
        if (!slope)
            return stop(factorymessages::zeroReadings());
        c.factorySlope = *slope;
    } else if (column == 2 && row == 7) {
        c.factoryOffset = 0.0f;
        c.factorySlope = 1.0f;
        c.coldJunctionOffset = 0.0f;
    } else if (column == 1 && row == 7) {
        Edit failure;
        const std::optional<float> offset = cellCoefficient(in, 1, failure);
        // Each row is parsed only after the one before it succeeded, so failure holds the first
        // bad row's message, and a present slope means all three are present.
        const std::optional<float> coldOffset = offset ? cellCoefficient(in, 2, failure) : std::nullopt;
        const std::optional<float> slope = coldOffset ? cellCoefficient(in, 4, failure) : std::nullopt;
        if (!slope)
            return failure;
        c.factoryOffset = *offset;
        c.coldJunctionOffset = *coldOffset;
        c.factorySlope = *slope;
    } else {
        return {};
    }
    encode(model::kK, all, image);
    return write();
}

Edit editPT(int column, int row, const Input& in, std::vector<std::uint8_t>& image)
{
    // Every "PT" button sits in column 2.
    if (column != 2)
        return {};
    if (row == 10) {
        // Reset rewrites the block through calib::resetPtBlock without decoding it first.
        calib::resetPtBlock(image);
        return write();
    }
    AdjustmentCoefficients all = measure::decodeAdjustment(model::kPT, image);
    auto& p = all.pressure;
    // Starts as Write; a failing parse below replaces it with Stop through cellCoefficient.
    Edit edit = write();
    if (row >= 1 && row <= 4) {
        // Rows 1 to 4 save the reference temperatures and pressures typed in column 1.
        const std::optional<float> value = cellCoefficient(in, row, edit);
        if (!value)
            return edit;
        float* fields[] = {&p.t1, &p.t2, &p.y1, &p.y2};
        *fields[row - 1] = *value;
    } else if (row >= 5 && row <= 8) {
        // Rows 5 to 8 store raw reading 1 as the code for their reference point, then the pressure
        // is computed with the updated coefficients for the lTemp readout.
        float* fields[] = {&p.x11, &p.x21, &p.x12, &p.x22};
        *fields[row - 5] = static_cast<float>(rawAt(in, 1));
        edit.pressure = measure::pressurePT(p, rawAt(in, 0), rawAt(in, 1)).pressure;
    } else if (row == 11) {
        bool ok = false;
        // Parsed with the current locale; only the low byte is kept, so 257 is stored as 1.
        const int type = QLocale().toInt(gridcells::text(in.grid, row, 1).trimmed(), &ok);
        if (!ok)
            return stop(factorymessages::notANumber(row));
        p.calibrationType = static_cast<std::uint8_t>(type & 0xFF);
    } else {
        return {};
    }
    encode(model::kPT, all, image);
    return edit;
}

Edit editRHTP(int column, int row, const Input& in, std::vector<std::uint8_t>& image)
{
    // Only the two row-10 buttons act: Reset in column 0 and Save in column 2.
    if (row != 10 || (column != 0 && column != 2))
        return {};
    AdjustmentCoefficients all = measure::decodeAdjustment(model::kRHTP, image);
    auto& c = all.humidityPressure;
    Edit edit = write();
    if (column == 0) {
        // Reset sets calibration type 1 with offset 0 and slope 1.
        c.calibrationType = 1;
        c.offsetA = 0.0f;
        c.slopeN = 1.0f;
    } else {
        const auto number = [&in](int r) { return calib::parseNumber(gridcells::text(in.grid, r, 1)); };
        const std::optional<double> r1 = number(1), r2 = number(2);
        if (!r1 || !r2)
            return stop(factorymessages::rhtpReferences());
        // Rows 3 and 4 hold the measured values that runAction wrote there after each measurement.
        const std::optional<double> m1 = number(3), m2 = number(4);
        if (!m1 || !m2)
            return stop(factorymessages::rhtpMeasured());
        const std::optional<calib::PressureLine> line = calib::pressureLine(*r1, *r2, *m1, *m2);
        if (!line)
            return stop(*m1 == *m2 ? factorymessages::rhtpEqualMeasured() : factorymessages::badCoefficient());
        c.slopeN = line->slopeN;
        c.offsetA = line->offsetA;
        // The references go back to the caller, because fillRHTP shows them from the page's state,
        // not from the image.
        edit.rhtpReferences = std::make_pair(*r1, *r2);
    }
    encode(model::kRHTP, all, image);
    return edit;
}

} // namespace

bool measuresFirst(std::uint8_t typeCode, int column, int row)
{
    switch (typeCode) {
    case model::k2Pt:
    // Every "2Pt" and "K" button, Save and Reset included, measures first.
    case model::kK: return true;
    // Every raw-code button stores what the sensor reads now; the Save of the second reference
    // pressure (row 4) takes a fresh reading as well, as the service procedure does.
    case model::kPT: return column == 2 && row >= 4 && row <= 8;
    // Only the two measured-value buttons of "RHTP" measure; Save uses what they left in the grid.
    case model::kRHTP: return column == 2 && (row == 3 || row == 4);
    default: return false;
    }
}

Edit apply(std::uint8_t typeCode, int column, int row, const Input& input, std::vector<std::uint8_t>& image)
{
    switch (typeCode) {
    case model::kT:
    case model::kRHT:
        // Re-seals the block as it is: a valid length and checksum, every other byte unchanged.
        return column == 1 && row == 3 ? write() : Edit{};
    case model::k2Pt: return edit2Pt(column, row, input, image);
    case model::kK: return editK(column, row, input, image);
    case model::kPT: return editPT(column, row, input, image);
    case model::kRHTP: return editRHTP(column, row, input, image);
    default: return {};
    }
}

} // namespace factoryedits
