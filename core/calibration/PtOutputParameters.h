#pragma once
// The output parameters of the "PT" block: quantity name and unit (cp1251, zero-padded fields),
// the output scaling, and the factory reset of the whole block.
#include <QString>
#include <cstdint>
#include <span>

namespace calib {

struct PtOutput
{
    QString name;  // at most 15 bytes in the block
    QString unit;  // at most 10 bytes
    float outputLow = 0.0f;
    float outputHigh = 20.0f;
};

// Texts read up to their first zero byte or the end of their field.
PtOutput readPtOutput(std::span<const std::uint8_t> ptImage);

// Name, unit and output range into the image; the input range and every other byte stay.
// Texts longer than their field are cut to it. False when the image is shorter than the block.
bool writePtOutput(std::span<std::uint8_t> ptImage, const PtOutput& output);

// The output parameters' reset: name "Давление", unit "кгс/cм^2" (Latin c), input and output
// range 0..20. The factory calibration (type, reference points, raw codes) and the mark stay.
// False when the image is shorter than the block.
bool resetPtOutput(std::span<std::uint8_t> ptImage);

// The factory state: calibration type 0, "Давление", "кгс/cм^2" (Latin c), mark 1111, the
// reference points and both ranges 0..20. Sealing is the caller's step.
bool resetPtBlock(std::span<std::uint8_t> ptImage);

// Whether every character of `text` has a place in the single-byte code page of the block.
bool fitsBlockCodePage(QStringView text);

} // namespace calib
