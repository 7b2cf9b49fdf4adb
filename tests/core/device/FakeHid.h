#pragma once
// A scripted HID line for the device tests: logs every request, answers from a queue first and
// then from a responder function, and counts the device handles that are open.
#include "core/device/HidBackend.h"
#include "core/device/PauseSeam.h"
#include "core/text/MessageSeam.h"

#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using Report = std::array<std::uint8_t, kReportSize>;

struct FakeLine
{
    using Responder = std::function<IoStatus(const Report& request, Report& answer)>;

    std::vector<Report> requests;
    std::deque<std::pair<IoStatus, Report>> queued;
    std::deque<bool> ownEcho; // per queued answer: whether the test set byte 1 itself
    Responder responder;
    IoStatus writeStatus = IoStatus::Ok;
    int openHandles = 0;

    // Byte 1 echoes the request's command unless the answer sets it.
    void queue(std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes,
               IoStatus status = IoStatus::Ok)
    {
        Report answer{};
        bool echoSet = false;
        for (const auto& [index, value] : bytes) {
            answer[index] = value;
            echoSet = echoSet || index == 1;
        }
        queued.emplace_back(status, answer);
        ownEcho.push_back(echoSet);
    }

    IoStatus answer(Report& out)
    {
        if (!queued.empty()) {
            auto [status, report] = queued.front();
            queued.pop_front();
            const bool echoSet = !ownEcho.empty() && ownEcho.front();
            if (!ownEcho.empty())
                ownEcho.pop_front();
            if (!echoSet && !requests.empty())
                report[1] = requests.back()[1];
            if (status == IoStatus::Ok)
                out = report;
            return status;
        }
        Report reply{};
        reply[1] = requests.back()[1];
        const IoStatus status = responder ? responder(requests.back(), reply) : IoStatus::Ok;
        if (status == IoStatus::Ok)
            out = reply;
        return status;
    }
};

class FakeHidDevice : public HidDevice
{
public:
    FakeHidDevice(FakeLine& line, std::u16string product)
        : line_(line)
        , product_(std::move(product))
    {
        ++line_.openHandles;
    }
    ~FakeHidDevice() override { --line_.openHandles; }

    std::u16string productString() override { return product_; }

    IoStatus write(const std::uint8_t* report, std::size_t length) override
    {
        if (line_.writeStatus != IoStatus::Ok)
            return line_.writeStatus;
        Report request{};
        std::memcpy(request.data(), report, std::min(length, request.size()));
        line_.requests.push_back(request);
        return IoStatus::Ok;
    }

    IoStatus read(std::uint8_t* report, std::size_t length, int timeoutMs) override
    {
        // A non-blocking read takes only an answer already waiting: a queued one that arrives, not
        // a scripted failure (meant for the next request) nor the responder (answers requests).
        if (timeoutMs == 0 && (line_.queued.empty() || line_.queued.front().first != IoStatus::Ok))
            return IoStatus::Timeout;
        Report answer{};
        const IoStatus status = line_.answer(answer);
        if (status == IoStatus::Ok)
            std::memcpy(report, answer.data(), std::min(length, answer.size()));
        return status;
    }

private:
    FakeLine& line_;
    std::u16string product_;
};

class FakeHidBackend : public HidBackend
{
public:
    struct Entry
    {
        std::string path;
        std::u16string product;
        bool openable = true;
    };

    std::vector<Entry> entries{{"/dev/hidraw0", u"Dorvat 2.0", true}};
    FakeLine line;

    std::vector<std::string> enumerate() override
    {
        std::vector<std::string> paths;
        for (const Entry& e : entries)
            paths.push_back(e.path);
        return paths;
    }

    std::unique_ptr<HidDevice> open(const std::string& path) override
    {
        for (const Entry& e : entries) {
            if (e.path == path && e.openable) {
                lastOpened = path;
                return std::make_unique<FakeHidDevice>(line, e.product);
            }
        }
        return nullptr;
    }

    std::u16string listedProduct(const std::string& path) override
    {
        for (const Entry& e : entries) {
            if (e.path == path)
                return e.product;
        }
        return {};
    }

    std::string lastOpened;
};

class NoWaitPause : public PauseSeam
{
public:
    int pause(int milliseconds) override
    {
        pauses.push_back(milliseconds);
        return milliseconds;
    }
    void processEvents() override { ++eventRounds; }

    std::vector<int> pauses;
    int eventRounds = 0;
};

class RecordedMessages : public MessageSeam
{
public:
    void information(const QString& text) override { shown.push_back(text); }
    void warning(const QString& text) override { shown.push_back(text); }
    void error(const QString& text) override { shown.push_back(text); }
    bool confirm(const QString& text) override
    {
        shown.push_back(text);
        return answerYes;
    }

    bool answerYes = true;
    std::vector<QString> shown;
};
