#pragma once
// A file written by a library that opens the file by name itself: it writes a fresh temporary
// file beside the target, which replaces the target only when complete. A file that was never
// committed is removed, so a failed or cancelled write leaves the target as it was and no stray
// file behind.
#include <QString>

class TemporaryTarget
{
public:
    explicit TemporaryTarget(QString target);
    ~TemporaryTarget();
    TemporaryTarget(const TemporaryTarget&) = delete;
    TemporaryTarget& operator=(const TemporaryTarget&) = delete;

    // Reserves a new empty file in the target's folder; false (with errorString) when the folder
    // cannot take one.
    bool create();
    // The temporary file to write.
    const QString& path() const { return temporary_; }
    const QString& target() const { return target_; }

    // Replaces the target by the temporary file, keeping the old file's permissions.
    bool commit();
    // Removes the temporary file.
    void discard();

    QString errorString() const { return error_; }

private:
    QString target_;
    QString temporary_;
    QString error_;
};
