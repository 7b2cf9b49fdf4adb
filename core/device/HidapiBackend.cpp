#include "core/device/HidapiBackend.h"

#include <hidapi.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::size_t kAnswerSize = kReportSize - 1;

class HidapiDevice : public HidDevice
{
public:
    explicit HidapiDevice(hid_device* handle)
        : handle_(handle)
    {
    }
    ~HidapiDevice() override { hid_close(handle_); }
    HidapiDevice(const HidapiDevice&) = delete;
    HidapiDevice& operator=(const HidapiDevice&) = delete;

    std::u16string productString() override
    {
        std::array<wchar_t, kProductStringUnits> text{};
        if (hid_get_product_string(handle_, text.data(), text.size()) != 0)
            return {};
        std::u16string units;
        for (wchar_t c : text) {
            if (c == 0)
                break;
            units.push_back(static_cast<char16_t>(static_cast<std::uint32_t>(c) & 0xFFFF));
        }
        return units;
    }

    IoStatus write(const std::uint8_t* report, std::size_t length) override
    {
        return HidapiBackend::statusOf(hid_write(handle_, report, length));
    }

    IoStatus read(std::uint8_t* report, std::size_t length, int timeoutMs) override
    {
        std::array<std::uint8_t, kAnswerSize> answer{};
        const int result = hid_read_timeout(handle_, answer.data(), answer.size(), timeoutMs);
        const IoStatus status = HidapiBackend::statusOf(result);
        if (status != IoStatus::Ok)
            return status;
        HidapiBackend::placeAnswer(answer.data(), static_cast<std::size_t>(result), report, length);
        return static_cast<std::size_t>(result) < kAnswerSize ? IoStatus::Unexpected : IoStatus::Ok;
    }

private:
    hid_device* handle_;
};

} // namespace

HidapiBackend::HidapiBackend()
{
    hid_init();
}

HidapiBackend::~HidapiBackend()
{
    hid_exit();
}

IoStatus HidapiBackend::statusOf(int hidapiResult)
{
    if (hidapiResult < 0)
        return IoStatus::IoError;
    if (hidapiResult == 0)
        return IoStatus::Timeout;
    return IoStatus::Ok;
}

void HidapiBackend::placeAnswer(const std::uint8_t* answer, std::size_t count, std::uint8_t* report,
                                std::size_t reportLength)
{
    if (reportLength == 0)
        return;
    std::memset(report, 0, reportLength);
    std::memcpy(report + 1, answer, std::min(count, reportLength - 1));
}

std::vector<std::string> HidapiBackend::enumerate()
{
    std::vector<std::string> paths;
    hid_device_info* list = hid_enumerate(0, 0);
    for (hid_device_info* info = list; info; info = info->next) {
        if (info->path)
            paths.emplace_back(info->path);
    }
    hid_free_enumeration(list);
    return paths;
}

std::unique_ptr<HidDevice> HidapiBackend::open(const std::string& path)
{
    hid_device* handle = hid_open_path(path.c_str());
    if (!handle)
        return nullptr;
    return std::make_unique<HidapiDevice>(handle);
}

std::u16string HidapiBackend::listedProduct(const std::string& path)
{
    std::u16string product;
    hid_device_info* list = hid_enumerate(0, 0);
    for (hid_device_info* info = list; info; info = info->next) {
        if (!info->path || path != info->path || !info->product_string)
            continue;
        for (std::size_t i = 0; i < kProductStringUnits && info->product_string[i] != 0; ++i)
            product.push_back(static_cast<char16_t>(static_cast<std::uint32_t>(info->product_string[i]) & 0xFFFF));
        break;
    }
    hid_free_enumeration(list);
    return product;
}
