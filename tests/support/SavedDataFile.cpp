#include "tests/support/SavedDataFile.h"

#include "core/files/DataFileWriter.h"
#include "core/files/DeviceFileMapping.h"

QByteArray savedFileBytes(const Dorvat& dorvat, const SessionStore& store)
{
    const std::optional<DataFileImage> image = devicefile::imageFromDevice(dorvat, store);
    const std::optional<QByteArray> bytes = image ? serializeDataFile(*image) : std::nullopt;
    return bytes.value_or(QByteArray());
}
