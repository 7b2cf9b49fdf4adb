#pragma once
// A data file (.dvt) from the fuzzer's bytes, for the programs that start from one. The first byte's
// bit 0 set seals the rest with a valid CRC and trailer mark, so the fuzzer gets past the CRC check
// to the fields; clear gives the rest to the reader as it is. Its other bits are the program's own.
#include "core/device/Dorvat.h"
#include "core/files/DataFileLayout.h"
#include "core/files/DataFileReader.h"
#include "core/files/DeviceFileMapping.h"
#include "core/measure/SessionStore.h"
#include "fuzz/FuzzSupport.h"

#include <QtEndian>

#include <cstdint>
#include <memory>
#include <optional>

namespace fuzz {

class NoHidBackend : public HidBackend
{
public:
    std::vector<std::string> enumerate() override { return {}; }
    std::unique_ptr<HidDevice> open(const std::string&) override { return nullptr; }
};

inline QByteArray sealed(QByteArray covered)
{
    char tail[8];
    qToLittleEndian(datafile::fileCrc(covered), tail);
    qToLittleEndian(datafile::kTrailer, tail + 4);
    covered.append(tail, sizeof tail);
    return covered;
}

// The file's bytes the input stands for (empty input: none).
inline std::optional<QByteArray> dataFileBytes(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return std::nullopt;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    return (data[0] & 1) ? sealed(rest) : rest;
}

// A file opened as the program opens one: read, validated and applied to a device object.
struct OpenedDataFile
{
    NoHidBackend noDevices;
    Dorvat dorvat{noDevices};
    SessionStore store;
};

// Nothing when the reader refuses the bytes (which it must explain).
inline std::unique_ptr<OpenedDataFile> openDataFile(const QByteArray& bytes)
{
    DataFileProblem problem;
    const std::optional<DataFileImage> image = parseDataFile(bytes, &problem);
    if (!image) {
        require(problem.kind != DataFileError::None && !problem.detail.isEmpty(), "a refused file says why");
        return nullptr;
    }
    auto opened = std::make_unique<OpenedDataFile>();
    require(devicefile::applyImageToDevice(*image, opened->dorvat, opened->store), "an accepted file applies");
    return opened;
}

} // namespace fuzz
