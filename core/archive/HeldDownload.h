#pragma once
// A data file's content held as the window holds an opened file, without any logger: the device
// object with its identity, configuration, period and session table, and the sessions' bytes.
#include "core/device/Dorvat.h"
#include "core/files/DataFileImage.h"
#include "core/measure/ModelContext.h"
#include "core/measure/SessionStore.h"

#include <memory>

class HeldDownload
{
public:
    // Nothing for an image of inconsistent sizes.
    static std::unique_ptr<HeldDownload> fromImage(const DataFileImage& image);

    const Dorvat& dorvat() const { return dorvat_; }
    const SessionStore& store() const { return store_; }
    // What the channel conversions of this download need: its own model and adjustment block.
    measure::ModelContext context() const;
    // Sessions that both the table and the bytes know.
    std::size_t sessionCount() const;

private:
    class NoDevices : public HidBackend
    {
    public:
        std::vector<std::string> enumerate() override { return {}; }
        std::unique_ptr<HidDevice> open(const std::string&) override { return nullptr; }
    };

    HeldDownload() : dorvat_(none_) {}

    NoDevices none_;
    Dorvat dorvat_;
    SessionStore store_;
};
