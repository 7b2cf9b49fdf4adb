#include "cli/DataFileInput.h"

#include "cli/CliOptions.h"
#include "core/files/DataFileReader.h"
#include "core/files/DeviceFileMapping.h"

namespace {

// A file needs no device; the device object still wants a backend.
class NoHidBackend : public HidBackend
{
public:
    std::vector<std::string> enumerate() override { return {}; }
    std::unique_ptr<HidDevice> open(const std::string&) override { return nullptr; }
};

} // namespace

DataFileInput::DataFileInput()
    : noDevices_(std::make_unique<NoHidBackend>())
    , dorvat_(std::make_unique<Dorvat>(*noDevices_))
{
}

DataFileInput::~DataFileInput() = default;

int DataFileInput::open(const QString& path)
{
    DataFileProblem problem;
    const std::optional<DataFileImage> image = readDataFile(path, &problem);
    if (!image) {
        if (problem.kind == DataFileError::NotADataFile)
            return fail(ExitDamagedFile, QStringLiteral("%1 is not a data file of this program").arg(path));
        if (isDataFileFormatError(problem.kind))
            return fail(ExitDamagedFile, QStringLiteral("%1 is damaged: %2").arg(path, problem.detail));
        // The detail names the file and the reason already.
        return fail(ExitFailure, problem.detail);
    }
    if (!devicefile::applyImageToDevice(*image, *dorvat_, store_))
        return fail(ExitDamagedFile, QStringLiteral("%1 is damaged: inconsistent parts").arg(path));
    return ExitOk;
}
