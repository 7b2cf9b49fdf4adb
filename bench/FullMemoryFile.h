#pragma once
// A data file holding one session over the whole 1 MiB ring of a "T" (1) or "RHT" (2) logger,
// made by downloading from the virtual logger and saving as the window does.
#include "core/device/Dorvat.h"
#include "core/device/PauseSeam.h"
#include "core/files/DataFileWriter.h"
#include "core/files/DeviceFileMapping.h"
#include "core/measure/SessionDownload.h"
#include "sim/VirtualHidBackend.h"
#include "sim/VirtualLogger.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace fullfile {

constexpr std::uint32_t kStart = 1700000000;
constexpr std::uint32_t kRingBytes = 0x100000;

class NoPause : public PauseSeam
{
public:
    int pause(int milliseconds) override { return milliseconds; }
    void processEvents() override {}
};

// The file's path in `folder`, or an empty text when it could not be made. `reshape` may rewrite
// the session's record bytes (same length) before the file is written.
inline QString make(const QString& folder, std::uint8_t typeCode,
                    const std::function<void(QByteArray&)>& reshape = {})
{
    VirtualLoggerSetup setup;
    setup.typeCode = typeCode;
    setup.idFlags = typeCode == 2 ? 0x60 : 0;
    setup.period = 1;
    auto logger = std::make_shared<VirtualLogger>(setup);
    logger->setRequestLogging(false);
    logger->addSessionAt(0, kStart, kRingBytes / (typeCode == 2 ? 4 : 2));
    VirtualHidBackend backend(false);
    backend.addLogger(logger);
    Dorvat dorvat(backend, folder);
    NoPause noPause;
    dorvat.setPauseSeam(noPause);
    SessionStore store;
    dorvat.connected = dorvat.openLink() == 0 && dorvat.identificationSequence() == IoStatus::Ok;
    if (!dorvat.connected || measure::downloadSessions(dorvat, store) != measure::DownloadResult::Done)
        return {};
    auto image = devicefile::imageFromDevice(dorvat, store);
    if (image && reshape)
        reshape(image->sessions[0]);
    const QString path = folder + QStringLiteral("/full-%1.dvt").arg(typeCode);
    return image && writeDataFile(path, *image) ? path : QString();
}

} // namespace fullfile
