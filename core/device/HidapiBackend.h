#pragma once
// Real HID devices through hidapi (hidraw on Linux).
#include "core/device/HidBackend.h"

class HidapiBackend : public HidBackend
{
public:
    HidapiBackend();
    ~HidapiBackend() override;
    HidapiBackend(const HidapiBackend&) = delete;
    HidapiBackend& operator=(const HidapiBackend&) = delete;

    std::vector<std::string> enumerate() override;
    std::unique_ptr<HidDevice> open(const std::string& path) override;
    std::u16string listedProduct(const std::string& path) override;

    // hidapi's results as the program's status: -1 error, 0 time-out (reads), more = bytes moved.
    static IoStatus statusOf(int hidapiResult);
    // hidapi reads the report without its ID; the program sees 65 bytes with byte 0 = 0.
    // `count` answer bytes go to report[1..]; the rest of the report is zeroed.
    static void placeAnswer(const std::uint8_t* answer, std::size_t count, std::uint8_t* report,
                            std::size_t reportLength);
};
