#pragma once
// A write-only device that gathers small writes into large blocks for another device: a writer
// that puts out a token at a time (the PDF writer does, hundreds of thousands of them) would
// otherwise cost a system call each on an unbuffered file. A failed write of the target shows in
// the write that sent the block and in finish(); nothing is written after it.
#include <QByteArray>
#include <QIODevice>

class BlockBuffer : public QIODevice
{
public:
    static constexpr qsizetype kBlockBytes = 1 << 20;

    // Opens itself for writing into `target`, which stays open and owned by the caller.
    explicit BlockBuffer(QIODevice& target);
    ~BlockBuffer() override;

    // Sends what is gathered; false when the target refused this or an earlier block.
    bool finish();

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool sendBlock();

    QIODevice& target_;
    QByteArray block_;
    bool failed_ = false;
};
