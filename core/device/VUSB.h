#pragma once
// The HID link: finds the first present device with the wanted product string, opens it and takes
// the lock named after that string, so one program instance at a time talks to a logger.
#include "core/device/HidBackend.h"
#include "core/device/ProcessLock.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <string>

class VUSB
{
public:
    static constexpr int kOpened = 0;
    static constexpr int kNotFound = 2;
    static constexpr int kBusy = 3;
    // Found, but the lock file could not be created or opened (lockProblem() says why).
    static constexpr int kLockFailed = 4;
    // Listed with the product string but not openable: no permission (deniedPath() says where).
    static constexpr int kNoPermission = 5;

    // `backend` must outlive the link. `lockDirectory` empty: the machine's lock folder.
    explicit VUSB(HidBackend& backend, QString lockDirectory = {});
    VUSB(const VUSB&) = delete;
    VUSB& operator=(const VUSB&) = delete;

    // 0 opened, 2 no device with that product string, 3 found but another process holds the lock,
    // 4 found but the lock file cannot be opened, 5 listed with that product string but none
    // could be opened. Drops the device opened by an earlier call first.
    int open(const QByteArray& productString);
    // The device the last open() found but could not open (kNoPermission).
    const std::string& deniedPath() const { return deniedPath_; }

    // The lock is named after the product string unless named here (the demo logger takes one of
    // its own, so it never stands in a real logger's way).
    void setLockName(QByteArray name) { lockName_ = std::move(name); }
    // Only the device at `path` is considered from now on (empty: the first one found), so a caller
    // that lists several loggers can talk to the one it chose.
    void setWantedPath(std::string path) { wantedPath_ = std::move(path); }
    // Why the last open() was refused: busy, busy by another user's program, or not openable.
    ProcessLock::Result lockResult() const { return lock_.result(); }
    QString lockProblem() const { return lock_.problem(); }

    // The opened device, or nullptr while none is open.
    HidDevice* device() const { return device_.get(); }
    bool isOpen() const { return device_ != nullptr; }

    // Low byte of each UTF-16 unit up to the first zero unit, as the product string is compared.
    static QByteArray narrow(const std::u16string& productString);

private:
    HidBackend& backend_;
    ProcessLock lock_;
    QByteArray lockName_;
    std::string wantedPath_;
    std::string deniedPath_;
    // Declared after the lock: destruction closes the device before the lock.
    std::unique_ptr<HidDevice> device_;
};
