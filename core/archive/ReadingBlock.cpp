/*
 * Converts a channel's readings to and from the stored block form: packed and deflated for SQLite,
 * plain little-endian floats for PostgreSQL. encode and decode choose the form by the same
 * postgres flag, so a block must be decoded with the flag it was encoded with. The leading byte of
 * a packed block marks its format and is checked before inflating.
 */
#include "core/archive/ReadingBlock.h"

#include <QByteArray>
#include <QtEndian>
#include <bit>
#include <cstdint>

namespace readingblock {

namespace {

constexpr char kPackedFormat = 1;
// Deflate's fastest level: archiving a full memory must stay quick, and the planes of smooth
// readings shrink nearly as well as at the higher levels.
constexpr int kDeflateLevel = 1;

QByteArray pack(std::span<const float> values)
{
    const std::size_t n = values.size();
    QByteArray planes(qsizetype(4 * n), Qt::Uninitialized);
    char* out = planes.data();
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(values[i]);
        // Each value's bits are XORed with the previous value's; the first is XORed with 0 and
        // stays as it is, and equal neighbours give a zero delta.
        const std::uint32_t delta = bits ^ previous;
        previous = bits;
        // Plane b holds byte b of every delta and starts at b × n: for n = 3 the low bytes lie at
        // 0 to 2 and the high bytes at 9 to 11.
        for (std::size_t b = 0; b < 4; ++b)
            out[b * n + i] = char((delta >> (8 * b)) & 0xFF);
    }
    return QByteArray(1, kPackedFormat) + qCompress(planes, kDeflateLevel);
}

bool unpack(const QByteArray& stored, std::size_t count, std::vector<float>& out)
{
    // qCompress starts with the plain length, big-endian: checked before anything is inflated.
    if (stored.size() < 5 || stored.at(0) != kPackedFormat
        || qFromBigEndian<quint32>(stored.constData() + 1) != 4 * count)
        return false;
    // The format byte is skipped; qUncompress reads its length prefix from the rest.
    const QByteArray planes = qUncompress(reinterpret_cast<const uchar*>(stored.constData() + 1), stored.size() - 1);
    if (std::size_t(planes.size()) != 4 * count)
        return false;
    out.resize(count);
    const auto* in = reinterpret_cast<const std::uint8_t*>(planes.constData());
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t delta = std::uint32_t(in[i]) | std::uint32_t(in[count + i]) << 8
                                  | std::uint32_t(in[2 * count + i]) << 16 | std::uint32_t(in[3 * count + i]) << 24;
        // Undoing the XOR chain in the same order rebuilds each value's exact bits.
        previous ^= delta;
        out[i] = std::bit_cast<float>(previous);
    }
    return true;
}

QByteArray plain(std::span<const float> values)
{
    QByteArray bytes(qsizetype(4 * values.size()), Qt::Uninitialized);
    for (std::size_t i = 0; i < values.size(); ++i)
        qToLittleEndian(std::bit_cast<std::uint32_t>(values[i]), bytes.data() + 4 * i);
    return bytes;
}

bool fromPlain(const QByteArray& stored, std::size_t count, std::vector<float>& out)
{
    // A block holding another count of floats is refused rather than read short or past its end.
    if (std::size_t(stored.size()) != 4 * count)
        return false;
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = std::bit_cast<float>(qFromLittleEndian<quint32>(stored.constData() + 4 * i));
    return true;
}

} // namespace

QVariant encode(std::span<const float> values, bool postgres)
{
    return postgres ? plain(values) : pack(values);
}

bool decode(const QVariant& stored, bool postgres, std::size_t count, std::vector<float>& out)
{
    return postgres ? fromPlain(stored.toByteArray(), count, out) : unpack(stored.toByteArray(), count, out);
}

} // namespace readingblock
