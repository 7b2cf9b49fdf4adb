#pragma once
// A lock named after a text that keeps every program on the machine apart, whatever its user or
// session: an exclusive flock on a file in one fixed system-wide folder. It ends with its process;
// the holder may take it again freely.
#include <QByteArray>
#include <QString>

class ProcessLock
{
public:
    enum class Result {
        Acquired,
        Busy,          // another program of this user holds it
        BusyOtherUser, // a program of another user holds it
        CannotOpen,    // the lock file could not be created or opened: see problem()
    };

    // `directory` holds the lock files; empty means systemDirectory().
    explicit ProcessLock(QString directory = {});
    ~ProcessLock();
    ProcessLock(const ProcessLock&) = delete;
    ProcessLock& operator=(const ProcessLock&) = delete;

    // True when this object holds the lock named `name` afterwards; result() tells why not.
    // A lock held under another name is given up.
    bool acquire(const QByteArray& name);
    void release();
    bool isHeld() const { return fd_ >= 0; }
    Result result() const { return result_; }
    // For CannotOpen: the file and the system's reason.
    QString problem() const { return problem_; }

    // The file name used for `name`: only letters, digits, '.', '-', '_' survive, so no name can
    // point outside the lock directory.
    static QString fileNameFor(const QByteArray& name);
    // The machine's lock folder (/run/lock), or a fixed fallback (/var/lock, /tmp) without it.
    static QString systemDirectory();

private:
    QString directory() const;
    int openLockFile(const QByteArray& path);
    void noteHolder();
    static Result busyResult(int fd);

    QString directory_;
    QByteArray name_;
    int fd_ = -1;
    Result result_ = Result::CannotOpen;
    QString problem_;
};
