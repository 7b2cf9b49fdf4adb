#include "core/device/VUSB.h"

#include <algorithm>

VUSB::VUSB(HidBackend& backend, QString lockDirectory)
    : backend_(backend)
    , lock_(std::move(lockDirectory))
{
}

QByteArray VUSB::narrow(const std::u16string& productString)
{
    QByteArray text;
    const std::size_t n = std::min(productString.size(), kProductStringUnits);
    for (std::size_t i = 0; i < n && productString[i] != 0; ++i)
        text.append(static_cast<char>(productString[i] & 0xFF));
    return text;
}

int VUSB::open(const QByteArray& productString)
{
    device_.reset();
    deniedPath_.clear();
    for (const std::string& path : backend_.enumerate()) {
        if (!wantedPath_.empty() && path != wantedPath_)
            continue;
        std::unique_ptr<HidDevice> candidate = backend_.open(path);
        if (!candidate) {
            // Without a udev rule the logger is listed but its node cannot be opened.
            if (deniedPath_.empty() && narrow(backend_.listedProduct(path)) == productString)
                deniedPath_ = path;
            continue;
        }
        const QByteArray name = narrow(candidate->productString());
        if (name != productString)
            continue;
        if (!lock_.acquire(lockName_.isEmpty() ? name : lockName_))
            return lock_.result() == ProcessLock::Result::CannotOpen ? kLockFailed : kBusy;
        device_ = std::move(candidate);
        deniedPath_.clear(); // another logger opened: nothing was refused
        return kOpened;
    }
    return deniedPath_.empty() ? kNotFound : kNoPermission;
}
