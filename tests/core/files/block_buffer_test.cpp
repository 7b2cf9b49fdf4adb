// Small writes gathered into blocks for an unbuffered target: the bytes arrive whole and in order,
// and a target that stops taking them fails the write that sent the block and the finish.
#include "core/files/BlockBuffer.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// Takes at most `room` bytes, then refuses every write.
class SmallTarget : public QBuffer
{
public:
    explicit SmallTarget(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }
    int writes = 0;

protected:
    qint64 writeData(const char* data, qint64 size) override
    {
        ++writes;
        if (pos() + size > room_)
            return -1;
        return QBuffer::writeData(data, size);
    }

private:
    qint64 room_;
};

QByteArray pattern(qsizetype size, char first)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(first + i % 23);
    return bytes;
}

} // namespace

TEST(BlockBuffer, SendsEveryByteInOrderInFewWrites)
{
    constexpr qsizetype kBlock = BlockBuffer::kBlockBytes;
    struct Case
    {
        const char* name;
        std::vector<qsizetype> writes;
        int targetWrites; // what reaches the target once finished
    } const cases[] = {
        {"tokens", std::vector<qsizetype>(200000, 7), 2},            // 1.4 MB in 7-byte pieces
        {"one large piece among small ones", {5, 3 * kBlock, 9}, 3}, // sent past the block
        {"exactly a block", {kBlock - 1, 1}, 1},
        {"nothing", {}, 0},
    };
    for (const Case& c : cases) {
        SmallTarget target(1 << 30);
        QByteArray expected;
        {
            BlockBuffer buffer(target);
            for (std::size_t i = 0; i < c.writes.size(); ++i) {
                const QByteArray piece = pattern(c.writes[i], char('a' + i % 3));
                ASSERT_EQ(buffer.write(piece), piece.size()) << c.name;
                expected += piece;
            }
            EXPECT_TRUE(buffer.finish()) << c.name;
        }
        EXPECT_EQ(target.data(), expected) << c.name;
        EXPECT_EQ(target.writes, c.targetWrites) << c.name;
    }
}

TEST(BlockBuffer, ATargetThatStopsTakingBytesFailsTheWriteAndTheFinish)
{
    SmallTarget target(1000);
    BlockBuffer buffer(target);
    EXPECT_EQ(buffer.write(pattern(600, 'a')), 600); // gathered: the target has not refused yet
    EXPECT_EQ(buffer.write(pattern(600, 'b')), 600);
    EXPECT_FALSE(buffer.finish());                    // 1200 bytes do not fit
    EXPECT_EQ(buffer.write("more"), -1);              // nothing after a failure
    EXPECT_FALSE(buffer.finish());

    SmallTarget full(10);
    BlockBuffer large(full);
    EXPECT_EQ(large.write(pattern(BlockBuffer::kBlockBytes, 'c')), -1); // sent at once, refused
    EXPECT_FALSE(large.finish());
}
