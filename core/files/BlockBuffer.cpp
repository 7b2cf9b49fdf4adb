#include "core/files/BlockBuffer.h"

BlockBuffer::BlockBuffer(QIODevice& target) : target_(target)
{
    block_.reserve(kBlockBytes);
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

BlockBuffer::~BlockBuffer() = default;

bool BlockBuffer::sendBlock()
{
    if (!failed_ && !block_.isEmpty())
        failed_ = target_.write(block_) != block_.size();
    block_.resize(0); // keeps the capacity
    return !failed_;
}

qint64 BlockBuffer::writeData(const char* data, qint64 size)
{
    if (failed_)
        return -1;
    if (block_.size() + size > kBlockBytes && !sendBlock())
        return -1;
    if (size >= kBlockBytes) {
        failed_ = target_.write(data, size) != size;
        return failed_ ? -1 : size;
    }
    block_.append(data, qsizetype(size));
    return size;
}

bool BlockBuffer::finish()
{
    return sendBlock();
}
