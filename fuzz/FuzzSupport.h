#pragma once
// Small pieces the fuzz programs share: a failed expectation that libFuzzer records as a crash, an
// output device that throws everything away, and a scratch file for readers that take a path.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

// An expectation the code under test must keep for every input; a broken one is a finding.
inline void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz: expectation broken: %s\n", what);
        std::abort();
    }
}

// Whether the input falls in the first of `slotCount` slots: the few inputs that also take the costly
// step (painting, writing a PDF). A hash of the bytes, so a mutation that only moves bytes about
// lands in a slot by chance like any other, and the choice is fixed for a replayed input.
inline bool inFirstSlot(const std::uint8_t* data, std::size_t size, std::uint32_t slotCount)
{
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    return hash % slotCount == 0;
}

// Accepts and forgets every byte written, like /dev/null, without a system call per flush.
class DiscardDevice : public QIODevice
{
public:
    DiscardDevice() { open(QIODevice::WriteOnly); }
    qint64 written = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override
    {
        written += length;
        return length;
    }
};

// A private directory for the whole run, in memory where the system offers it: saves sync to disk,
// which on a disk costs more than the rest of an input. Each input replaces the file's content.
class ScratchFile
{
public:
    explicit ScratchFile(const QString& fileName)
        : dir_(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/dorvat-fuzz-XXXXXX")
                                                        : QDir::tempPath() + QStringLiteral("/dorvat-fuzz-XXXXXX"))
        , path_(dir_.filePath(fileName))
    {
        require(dir_.isValid(), "temporary directory");
    }

    const QString& path() const { return path_; }
    QString directory() const { return dir_.path(); }

    void write(const QByteArray& bytes) const
    {
        QFile file(path_);
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "scratch file opens");
        require(file.write(bytes) == bytes.size(), "scratch file written");
    }

private:
    QTemporaryDir dir_;
    QString path_;
};

} // namespace fuzz
