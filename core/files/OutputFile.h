#pragma once
// The one way the program writes a file. The bytes go to a fresh file in the target's folder
// (unnamed where the file system allows, so a killed program leaves nothing behind; elsewhere a
// short hidden name of the program's own, which the next write to that folder removes if a killed
// program left it); every write, the flush to the disk and the final rename are checked, and only
// a complete file replaces the target. On any failure the temporary file goes, an existing target stays as it was, and
// problem() names the file and the cause.
//
// The target must be a regular file or a new name. A device, named pipe, socket or folder is
// refused and never replaced. A symbolic link is written through: the file it leads to is
// replaced, in that file's folder, and the link stays.
#include "core/files/FileProblem.h"

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>

class QIODevice;

class OutputFile
{
public:
    explicit OutputFile(QString target);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Checks the target and makes the temporary file.
    bool open();
    // The refusal open() would give for `target`'s kind (a device, pipe, folder, a link that leads
    // nowhere), without making anything; a failure of the folder shows only on open().
    static FileProblem checkTarget(const QString& target);
    // Appends `bytes`; after the first failure every further write fails too.
    bool write(QByteArrayView bytes);
    // The same writes as a QIODevice (write only) for writers that take one.
    QIODevice& device();

    // Flushes to the disk and, unless `cancelled` says so just before, replaces the target.
    bool commit(const std::function<bool()>& cancelled = {});
    // Drops what was written; the target stays as it was.
    void discard();

    bool isOpen() const { return fd_ >= 0; }
    bool wasCancelled() const { return cancelled_; }
    const FileProblem& problem() const { return problem_; }
    // "cannot write NAME: cause" in English, for the command line and logs.
    QString errorString() const;
    const QString& target() const { return target_; }
    qint64 written() const { return written_; }

    // Test seam: make the writes of every OutputFile opened while a Fault is installed fail at a
    // stage with the system error `error`.
    struct Fault
    {
        enum class Stage { AtByte, Flush, Commit };
        Stage stage = Stage::AtByte;
        qint64 byte = 0; // AtByte: the first byte that cannot be written
        int error = 0;   // 0: no write fails
        // As on a file system without unnamed files: the temporary file is named from the start.
        bool namedTemporary = false;
    };
    class ScopedFault
    {
    public:
        explicit ScopedFault(const Fault& fault);
        ~ScopedFault();
        ScopedFault(const ScopedFault&) = delete;
        ScopedFault& operator=(const ScopedFault&) = delete;
    };

private:
    class Device;

    bool fail(int error, const QString& path);
    bool failWith(FileCause cause, const QString& path);
    bool resolveDestination();
    bool createTemporary();
    bool link();

    QString target_;
    QByteArray destination_; // the file to replace, links followed
    bool followedLink_ = false;
    bool destinationExists_ = false;
    unsigned destinationMode_ = 0;
    QByteArray temporary_; // a named temporary file; empty while the file has no name
    int fd_ = -1;
    qint64 written_ = 0;
    bool cancelled_ = false;
    FileProblem problem_;
    std::unique_ptr<Fault> fault_;
    std::unique_ptr<Device> device_;
};
