/*
 * Loads a saved data file into a device object and a session store, so the subcommands that read
 * files can work on it as they would on a connected logger. The file comes from a path or from
 * standard input. It is parsed first, and only a parsed image is applied to the device and store.
 * Each failure prints its reason and returns an exit code.
 */
#include "cli/DataFileInput.h"

#include "cli/CliOptions.h"
#include "cli/StandardStreams.h"
#include "core/files/DataFileLayout.h"
#include "core/files/DataFileReader.h"
#include "core/files/DeviceFileMapping.h"

namespace {

// A file needs no device; the device object still wants a backend.
class NoHidBackend : public HidBackend
{
public:
    // Lists nothing and opens nothing, so the device object built on it can never reach hardware.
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
    std::optional<DataFileImage> image;
    const bool standardInput = isStandardStream(path);
    if (standardInput) {
        QString error;
        // Standard input is read whole, up to the largest size a data file may have, and parsed in
        // memory.
        const std::optional<QByteArray> bytes = readStandardInput(datafile::kMaxFileSize, &error);
        if (!bytes)
            return fail(ExitFailure, error);
        image = parseDataFile(*bytes, &problem);
    } else {
        image = readDataFile(path, &problem);
    }
    const QString name = standardInput ? QStringLiteral("standard input") : path;
    if (!image) {
        if (problem.kind == DataFileError::NotADataFile)
            return fail(ExitDamagedFile, QStringLiteral("%1 is not a data file of this program").arg(name));
        if (isDataFileFormatError(problem.kind))
            return fail(ExitDamagedFile, QStringLiteral("%1 is damaged: %2").arg(name, problem.detail));
        // The detail names the file and the reason already.
        return fail(ExitFailure, problem.detail);
    }
    return open(*image, name);
}

int DataFileInput::open(const DataFileImage& image, const QString& name)
{
    // A file can parse and still have parts that disagree with each other; that is refused here as
    // damage.
    if (!devicefile::applyImageToDevice(image, *dorvat_, store_))
        return fail(ExitDamagedFile, QStringLiteral("%1 is damaged: inconsistent parts").arg(name));
    return ExitOk;
}
