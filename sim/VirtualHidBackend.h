#pragma once
// The HID backend of tests and the demo: a few fake devices that are not loggers (a near-miss
// "Dorvat 2.0X" and a keyboard by default), then the virtual loggers, in the order added.
// Handles of an unplugged logger fail with IoError for good, as a vanished hidraw node does.
#include "core/device/HidBackend.h"

#include <memory>
#include <string>
#include <vector>

class VirtualLogger;

class VirtualHidBackend : public HidBackend
{
public:
    explicit VirtualHidBackend(bool withOtherDevices = true);
    ~VirtualHidBackend() override;

    // Returns the path the logger is enumerated under.
    std::string addLogger(std::shared_ptr<VirtualLogger> logger);
    // A device that answers nothing (reads time out); openable = false makes open() fail, like
    // an interface held exclusively by another program.
    std::string addOtherDevice(const std::u16string& productString, bool openable = true);

    std::vector<std::string> enumerate() override;
    std::unique_ptr<HidDevice> open(const std::string& path) override;
    std::u16string listedProduct(const std::string& path) override;

    // Handles opened and not yet destroyed.
    int openHandles() const { return *openHandles_; }

private:
    struct Entry
    {
        std::string path;
        std::shared_ptr<VirtualLogger> logger; // null for the other devices
        std::u16string productString;
        bool openable = true;
    };
    std::string nextPath();

    std::vector<Entry> entries_;
    std::shared_ptr<int> openHandles_;
};
