#include "core/archive/ReadingBlock.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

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
        const std::uint32_t delta = bits ^ previous;
        previous = bits;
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
    const QByteArray planes = qUncompress(reinterpret_cast<const uchar*>(stored.constData() + 1), stored.size() - 1);
    if (std::size_t(planes.size()) != 4 * count)
        return false;
    out.resize(count);
    const auto* in = reinterpret_cast<const std::uint8_t*>(planes.constData());
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t delta = std::uint32_t(in[i]) | std::uint32_t(in[count + i]) << 8
                                  | std::uint32_t(in[2 * count + i]) << 16 | std::uint32_t(in[3 * count + i]) << 24;
        previous ^= delta;
        out[i] = std::bit_cast<float>(previous);
    }
    return true;
}

QString arrayText(std::span<const float> values)
{
    QByteArray text;
    text.reserve(qsizetype(values.size() * 10 + 2));
    text.append('{');
    std::array<char, 32> number{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i)
            text.append(',');
        if (std::isnan(values[i])) {
            text.append("NaN");
            continue;
        }
        if (std::isinf(values[i])) {
            text.append(values[i] > 0 ? "Infinity" : "-Infinity");
            continue;
        }
        text.append(number.data(), std::to_chars(number.data(), number.data() + number.size(), values[i]).ptr - number.data());
    }
    text.append('}');
    return QString::fromLatin1(text);
}

// At most `count` numbers.
bool parseNumbers(const QString& stored, std::size_t count, std::vector<float>& out)
{
    const QByteArray text = stored.toLatin1();
    if (text.size() < 2 || text.front() != '{' || text.back() != '}')
        return false;
    out.clear();
    const char* p = text.constData() + 1;
    const char* end = text.constData() + text.size() - 1;
    while (p < end) {
        const char* comma = static_cast<const char*>(std::memchr(p, ',', std::size_t(end - p)));
        const char* stop = comma ? comma : end;
        float value = 0;
        const std::from_chars_result read = std::from_chars(p, stop, value);
        if (read.ec != std::errc() || read.ptr != stop || out.size() >= count)
            return false;
        out.push_back(value);
        p = comma ? comma + 1 : end;
    }
    return true;
}

} // namespace

QVariant encode(std::span<const float> values, bool postgres)
{
    if (postgres)
        return arrayText(values);
    return pack(values);
}

bool decode(const QVariant& stored, bool postgres, std::size_t count, std::vector<float>& out)
{
    if (postgres)
        return parseNumbers(stored.toString(), count, out) && out.size() == count;
    return unpack(stored.toByteArray(), count, out);
}

bool parseArray(const QString& text, std::vector<float>& out)
{
    return parseNumbers(text, std::size_t(text.size()), out);
}

} // namespace readingblock
