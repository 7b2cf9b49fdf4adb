// Writes the seed scripts of fuzz_device_answers: the fuzzer's steps run against virtual loggers of
// several models, and every answer is kept as a "full" answer (kind 4) of the script, a failed read
// as "silent" (kind 0). Usage: fuzz_record_device_seeds DIRECTORY
#include "fuzz/DeviceSteps.h"
#include "sim/VirtualHidBackend.h"
#include "sim/VirtualLogger.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr std::uint8_t kSilent = 0;
constexpr std::uint8_t kFull = 4;

class RecordingDevice : public HidDevice
{
public:
    RecordingDevice(std::unique_ptr<HidDevice> inner, QByteArray& script)
        : inner_(std::move(inner)), script_(script)
    {
    }
    std::u16string productString() override { return inner_->productString(); }
    IoStatus write(const std::uint8_t* report, std::size_t length) override
    {
        return inner_->write(report, length);
    }
    IoStatus read(std::uint8_t* report, std::size_t length, int timeoutMs) override
    {
        const IoStatus status = inner_->read(report, length, timeoutMs);
        if (status == IoStatus::Ok) {
            script_.append(char(kFull));
            script_.append(reinterpret_cast<const char*>(report) + 1, qsizetype(kReportSize - 1));
        } else {
            script_.append(char(kSilent));
        }
        return status;
    }

private:
    std::unique_ptr<HidDevice> inner_;
    QByteArray& script_;
};

class RecordingBackend : public HidBackend
{
public:
    RecordingBackend(HidBackend& inner, QByteArray& script) : inner_(inner), script_(script) {}
    std::vector<std::string> enumerate() override { return inner_.enumerate(); }
    std::unique_ptr<HidDevice> open(const std::string& path) override
    {
        std::unique_ptr<HidDevice> device = inner_.open(path);
        if (!device)
            return nullptr;
        return std::make_unique<RecordingDevice>(std::move(device), script_);
    }

private:
    HidBackend& inner_;
    QByteArray& script_;
};

struct Seed
{
    const char* name;
    VirtualLoggerSetup setup;
    int sessions;
    std::uint32_t records;
    bool recording;
};

VirtualLoggerSetup setupOf(std::uint8_t typeCode, std::uint8_t idFlags = 0, std::uint8_t extFlags = 0)
{
    VirtualLoggerSetup setup;
    setup.typeCode = typeCode;
    setup.idFlags = idFlags;
    setup.extFlags = extFlags;
    return setup;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const Seed seeds[] = {
        {"T", setupOf(1), 2, 12, false},
        {"RHT-A", setupOf(2, 0x08, 0x01), 1, 20, true},
        {"K-delay", setupOf(4, 0x08, 0x04), 2, 8, false},
        {"PT", setupOf(6), 1, 10, false},
        {"RHTP", setupOf(9), 3, 5, true},
        {"2Pt-empty", setupOf(3), 0, 0, false},
    };
    QTemporaryDir lockDir;
    for (const Seed& seed : seeds) {
        auto logger = std::make_shared<VirtualLogger>(seed.setup);
        logger->setRequestLogging(false);
        if (seed.sessions > 0)
            logger->fillSessions(seed.sessions, seed.records, logger->clock() - 86400, 600);
        if (seed.recording) {
            logger->setState(Dorvat::StateOn);
            logger->advance(50);
        }
        VirtualHidBackend virtualDevices(false);
        virtualDevices.addLogger(logger);
        QByteArray script;
        RecordingBackend backend(virtualDevices, script);
        fuzz::NoWait noWait;
        Dorvat dorvat(backend, lockDir.path());
        dorvat.setPauseSeam(noWait);
        fuzz::runDeviceSteps(dorvat);

        QFile file(out.filePath(QStringLiteral("logger-%1").arg(QLatin1String(seed.name))));
        if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
        std::printf("%s: %lld bytes\n", qPrintable(file.fileName()), static_cast<long long>(script.size()));
    }
    return 0;
}
