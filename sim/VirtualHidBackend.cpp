#include "sim/VirtualHidBackend.h"

#include "sim/VirtualLogger.h"

#include <algorithm>

namespace {

class HandleCounter
{
public:
    explicit HandleCounter(std::shared_ptr<int> count) : count_(std::move(count)) { ++*count_; }
    ~HandleCounter() { --*count_; }
    HandleCounter(const HandleCounter&) = delete;
    HandleCounter& operator=(const HandleCounter&) = delete;

private:
    std::shared_ptr<int> count_;
};

class LoggerHandle : public HidDevice
{
public:
    LoggerHandle(std::shared_ptr<VirtualLogger> logger, std::shared_ptr<int> count)
        : logger_(std::move(logger)), generation_(logger_->plugGeneration()), counter_(std::move(count))
    {
    }
    std::u16string productString() override { return logger_->productString(); }
    IoStatus write(const std::uint8_t* report, std::size_t length) override
    {
        if (!alive())
            return IoStatus::IoError;
        return logger_->receive(report, length);
    }
    IoStatus read(std::uint8_t* report, std::size_t length, int /*timeoutMs*/) override
    {
        if (!alive())
            return IoStatus::IoError;
        return logger_->send(report, length);
    }

private:
    bool alive() const { return logger_->plugged() && logger_->plugGeneration() == generation_; }

    std::shared_ptr<VirtualLogger> logger_;
    std::uint64_t generation_;
    HandleCounter counter_;
};

class OtherHandle : public HidDevice
{
public:
    OtherHandle(std::u16string product, std::shared_ptr<int> count)
        : product_(std::move(product)), counter_(std::move(count))
    {
    }
    std::u16string productString() override { return product_; }
    IoStatus write(const std::uint8_t*, std::size_t) override { return IoStatus::Ok; }
    IoStatus read(std::uint8_t*, std::size_t, int) override { return IoStatus::Timeout; }

private:
    std::u16string product_;
    HandleCounter counter_;
};

} // namespace

VirtualHidBackend::VirtualHidBackend(bool withOtherDevices)
    : openHandles_(std::make_shared<int>(0))
{
    if (withOtherDevices) {
        addOtherDevice(u"Dorvat 2.0X");
        addOtherDevice(u"USB Keyboard");
    }
}

VirtualHidBackend::~VirtualHidBackend() = default;

std::string VirtualHidBackend::nextPath()
{
    return "virtual:hidraw" + std::to_string(entries_.size());
}

std::string VirtualHidBackend::addLogger(std::shared_ptr<VirtualLogger> logger)
{
    Entry e {nextPath(), std::move(logger), {}, true};
    entries_.push_back(e);
    return e.path;
}

std::string VirtualHidBackend::addOtherDevice(const std::u16string& productString, bool openable)
{
    Entry e {nextPath(), nullptr, productString, openable};
    entries_.push_back(e);
    return e.path;
}

std::vector<std::string> VirtualHidBackend::enumerate()
{
    std::vector<std::string> paths;
    for (const Entry& e : entries_)
        if (!e.logger || e.logger->plugged())
            paths.push_back(e.path);
    return paths;
}

std::unique_ptr<HidDevice> VirtualHidBackend::open(const std::string& path)
{
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&path](const Entry& e) { return e.path == path; });
    if (it == entries_.end() || !it->openable)
        return nullptr;
    if (it->logger) {
        if (!it->logger->plugged())
            return nullptr;
        return std::make_unique<LoggerHandle>(it->logger, openHandles_);
    }
    return std::make_unique<OtherHandle>(it->productString, openHandles_);
}

std::u16string VirtualHidBackend::listedProduct(const std::string& path)
{
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&path](const Entry& e) { return e.path == path; });
    if (it == entries_.end())
        return {};
    return it->logger ? it->logger->productString() : it->productString;
}
