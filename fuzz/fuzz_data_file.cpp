// Data files (.dvt): read, validate and decode every record of every session as `dorvat-cli dump`
// does, then save the result again and read it back.
//
// First byte of the input: bit 0 set seals the rest with a valid CRC (DataFileInput.h).
#include "core/device/Dorvat.h"
#include "core/files/CsvWriter.h"
#include "core/files/DataFileLayout.h"
#include "core/files/DataFileReader.h"
#include "core/files/DataFileWriter.h"
#include "core/files/DeviceFileMapping.h"
#include "core/measure/SessionStore.h"
#include "core/measure/SessionSummary.h"
#include "fuzz/DataFileInput.h"
#include "fuzz/FuzzSupport.h"

#include <QLocale>

namespace {

void dump(const Dorvat& dorvat, const SessionStore& store)
{
    for (const CsvWriter::Style style : {CsvWriter::Style::Dump, CsvWriter::Style::DumpRaw}) {
        fuzz::DiscardDevice out;
        fuzz::require(CsvWriter(style, QLocale::c()).write(dorvat, store, out), "dump writes");
    }
}

QByteArray savedBytes(const Dorvat& dorvat, const SessionStore& store)
{
    DataFileProblem problem;
    const std::optional<DataFileImage> image = devicefile::imageFromDevice(dorvat, store, &problem);
    fuzz::require(image.has_value(), "an opened file can be saved");
    const std::optional<QByteArray> bytes = serializeDataFile(*image, &problem);
    fuzz::require(bytes.has_value(), "an opened file serializes");
    return *bytes;
}

bool rebuiltFromDelayBlock(const Dorvat& dorvat)
{
    return dorvat.layout() == cfg::Layout::D && dorvat.alarmLayout() != cfg::Layout::A;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<QByteArray> input = fuzz::dataFileBytes(data, size);
    if (!input)
        return 0;
    const QByteArray& file = *input;

    // From a file, as the program and `dorvat-cli dump` open one.
    static const fuzz::ScratchFile scratch(QStringLiteral("input.dvt"));
    scratch.write(file);
    DataFileProblem problem;
    const std::optional<DataFileImage> image = readDataFile(scratch.path(), &problem);
    if (!image) {
        fuzz::require(problem.kind != DataFileError::None && !problem.detail.isEmpty(),
                      "a refused file says why");
        return 0;
    }

    fuzz::NoHidBackend noDevices;
    Dorvat dorvat(noDevices);
    SessionStore store;
    fuzz::require(devicefile::applyImageToDevice(*image, dorvat, store), "an accepted file applies");
    measure::summarizeSessions(dorvat, store);
    dump(dorvat, store);

    // What opened must save again to the very same bytes. A logger with both the alarm and the
    // delay bit is the exception: its file's alarm image is rebuilt from the delay block it keeps
    // (no limits, other bytes cleared), so its file keeps its bytes from the first save on.
    const QByteArray saved = savedBytes(dorvat, store);
    if (!rebuiltFromDelayBlock(dorvat)) {
        fuzz::require(saved == file, "an opened file saves byte for byte");
        return 0;
    }
    const std::optional<DataFileImage> reopened = parseDataFile(saved, &problem);
    fuzz::require(reopened.has_value(), "a saved file opens");
    Dorvat dorvatAgain(noDevices);
    SessionStore storeAgain;
    fuzz::require(devicefile::applyImageToDevice(*reopened, dorvatAgain, storeAgain),
                  "a saved file applies");
    fuzz::require(savedBytes(dorvatAgain, storeAgain) == saved, "a saved file saves byte for byte");
    return 0;
}
