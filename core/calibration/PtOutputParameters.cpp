/*
 * Reads and writes the "PT" block's quantity name, unit and output range in an adjustment image,
 * and resets them to defaults. Text fields are fixed-length CP1251 and the numbers go through
 * `field::get` and `field::set`. The read and write functions check the image against
 * `adj::kLengthPT`; `resetPtBlock` relies on `encodeAdjustment` to refuse an unusable image before
 * any field is written.
 */
#include "core/calibration/PtOutputParameters.h"

#include "core/device/AdjustmentLayout.h"
#include "core/device/ModelCode.h"
#include "core/measure/AdjustmentCoefficients.h"
#include "core/text/Cp1251.h"

#include <algorithm>

namespace calib {

namespace {

// Written into the block's mark field by resetPtBlock.
constexpr std::uint16_t kMark = 1111;
constexpr float kRangeLow = 0.0f;
constexpr float kRangeHigh = 20.0f;

QString defaultName() { return QStringLiteral("Давление"); }
// The fifth character is the Latin c, as the logger's own default holds it.
QString defaultUnit() { return QStringLiteral("кгс/cм^2"); }

// Decodes a fixed-length CP1251 field. Callers check the image length first; this function does
// not.
QString readText(std::span<const std::uint8_t> image, std::size_t offset, std::size_t length)
{
    const auto bytes = QByteArrayView(image.data() + offset, static_cast<qsizetype>(length));
    return Cp1251::decodeField(bytes, static_cast<qsizetype>(length));
}

void writeText(std::span<std::uint8_t> image, std::size_t offset, std::size_t length, const QString& text)
{
    const QByteArray field = Cp1251::encodeField(text, static_cast<qsizetype>(length));
    // The encoded field has exactly `length` bytes, so the copy never runs into the neighbouring
    // field.
    std::copy_n(field.constData(), length, image.begin() + static_cast<std::ptrdiff_t>(offset));
}

} // namespace

PtOutput readPtOutput(std::span<const std::uint8_t> ptImage)
{
    PtOutput out;
    // A short image yields a default-constructed PtOutput instead of reading out of bounds.
    if (ptImage.size() < adj::kLengthPT)
        return out;
    out.name = readText(ptImage, adj::pt::kQuantityNameOffset, adj::pt::kQuantityNameLength);
    out.unit = readText(ptImage, adj::pt::kUnitOffset, adj::pt::kUnitLength);
    out.outputLow = field::get(ptImage, adj::pt::outputLow);
    out.outputHigh = field::get(ptImage, adj::pt::outputHigh);
    return out;
}

bool writePtOutput(std::span<std::uint8_t> ptImage, const PtOutput& output)
{
    if (ptImage.size() < adj::kLengthPT)
        return false;
    writeText(ptImage, adj::pt::kQuantityNameOffset, adj::pt::kQuantityNameLength, output.name);
    writeText(ptImage, adj::pt::kUnitOffset, adj::pt::kUnitLength, output.unit);
    field::set(ptImage, adj::pt::outputLow, output.outputLow);
    field::set(ptImage, adj::pt::outputHigh, output.outputHigh);
    return true;
}

bool resetPtOutput(std::span<std::uint8_t> ptImage)
{
    // The output and input ranges are both reset to 0..20 together with the default name and unit.
    if (!writePtOutput(ptImage, PtOutput{defaultName(), defaultUnit(), kRangeLow, kRangeHigh}))
        return false;
    field::set(ptImage, adj::pt::inputLow, kRangeLow);
    field::set(ptImage, adj::pt::inputHigh, kRangeHigh);
    return true;
}

bool resetPtBlock(std::span<std::uint8_t> ptImage)
{
    // The coefficient defaults are the factory values of the block.
    if (!measure::encodeAdjustment(model::kPT, measure::AdjustmentCoefficients{}, ptImage))
        return false;
    writeText(ptImage, adj::pt::kQuantityNameOffset, adj::pt::kQuantityNameLength, defaultName());
    writeText(ptImage, adj::pt::kUnitOffset, adj::pt::kUnitLength, defaultUnit());
    field::set(ptImage, adj::pt::mark, kMark);
    return true;
}

bool fitsBlockCodePage(QStringView text)
{
    const QByteArray bytes = Cp1251::encode(text);
    // A length mismatch means some character did not map to exactly one byte, such as a surrogate
    // pair.
    if (bytes.size() != text.size())
        return false;
    // The encoder writes '?' for what it cannot hold; a typed '?' is fine.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // A '?' that was not typed by the user marks a character the encoder replaced, so the text
        // does not fit.
        if (bytes[i] == '?' && text[i] != QLatin1Char('?'))
            return false;
    }
    return true;
}

} // namespace calib
