#include "report/TrueTypeSubset.h"

#include <QtEndian>
#include <algorithm>
#include <map>

namespace reports {

namespace {

// Composite glyphs nest a few levels at most; a deeper chain is a broken (or looping) font.
constexpr int kMaxPartDepth = 16;

quint32 bigEndian(const QByteArray& b, qsizetype at, int bytes)
{
    if (at < 0 || at + bytes > b.size())
        return 0;
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | static_cast<quint8>(b.at(at + i));
    return v;
}

quint16 u16(const QByteArray& b, qsizetype at)
{
    return static_cast<quint16>(bigEndian(b, at, 2));
}

qint16 s16(const QByteArray& b, qsizetype at)
{
    return static_cast<qint16>(u16(b, at));
}

quint32 u32(const QByteArray& b, qsizetype at)
{
    return bigEndian(b, at, 4);
}

void put16(QByteArray& b, quint16 v)
{
    char bytes[2];
    qToBigEndian(v, bytes);
    b.append(bytes, 2);
}

void put32(QByteArray& b, quint32 v)
{
    char bytes[4];
    qToBigEndian(v, bytes);
    b.append(bytes, 4);
}

quint32 checksum(const QByteArray& table)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < table.size(); i += 4) {
        quint32 word = 0;
        for (int k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < table.size() ? static_cast<quint8>(table[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

} // namespace

std::optional<TrueTypeFont> TrueTypeFont::fromTables(const QRawFont& font)
{
    if (!font.isValid())
        return std::nullopt;
    return fromTables([&](const char* tag) { return font.fontTable(tag); });
}

std::optional<TrueTypeFont> TrueTypeFont::fromTables(const std::function<QByteArray(const char*)>& table)
{
    TrueTypeFont f;
    f.head_ = table("head");
    f.hhea_ = table("hhea");
    f.maxp_ = table("maxp");
    f.hmtx_ = table("hmtx");
    f.glyf_ = table("glyf");
    const QByteArray loca = table("loca");
    if (f.head_.size() < 54 || f.hhea_.size() < 36 || f.maxp_.size() < 6 || f.glyf_.isEmpty() || loca.isEmpty())
        return std::nullopt;
    f.cvt_ = table("cvt ");
    f.fpgm_ = table("fpgm");
    f.prep_ = table("prep");
    f.unitsPerEm_ = u16(f.head_, 18);
    f.glyphCount_ = u16(f.maxp_, 4);
    f.metrics_ = u16(f.hhea_, 34);
    f.ascent_ = s16(f.hhea_, 4);
    f.descent_ = s16(f.hhea_, 6);
    f.box_ = {s16(f.head_, 36), s16(f.head_, 38), s16(f.head_, 40), s16(f.head_, 42)};
    const bool longOffsets = s16(f.head_, 50) == 1;
    const qsizetype entry = longOffsets ? 4 : 2;
    if (f.unitsPerEm_ < 16 || f.glyphCount_ == 0 || f.metrics_ == 0 || f.metrics_ > f.glyphCount_
        || f.hmtx_.size() < 4 * qsizetype(f.metrics_) || loca.size() < entry * (f.glyphCount_ + 1))
        return std::nullopt;
    f.loca_.resize(std::size_t(f.glyphCount_) + 1);
    for (int i = 0; i <= f.glyphCount_; ++i) {
        f.loca_[std::size_t(i)] = longOffsets ? u32(loca, entry * i) : quint32(u16(loca, entry * i)) * 2;
        if (f.loca_[std::size_t(i)] > quint32(f.glyf_.size()) || (i > 0 && f.loca_[std::size_t(i)] < f.loca_[std::size_t(i) - 1]))
            return std::nullopt;
    }
    return f;
}

int TrueTypeFont::advance(quint32 glyph) const
{
    if (glyph >= quint32(glyphCount_))
        return 0;
    const quint32 entry = std::min(glyph, quint32(metrics_ - 1));
    return u16(hmtx_, qsizetype(entry) * 4);
}

QByteArray TrueTypeFont::glyph(quint32 id) const
{
    if (id >= quint32(glyphCount_))
        return {};
    return glyf_.mid(loca_[id], loca_[id + 1] - loca_[id]);
}

void TrueTypeFont::addParts(quint32 id, std::vector<bool>& keep, int depth) const
{
    if (id >= quint32(glyphCount_) || depth > kMaxPartDepth)
        return;
    keep[id] = true;
    const QByteArray g = glyph(id);
    if (g.size() < 10 || s16(g, 0) >= 0)
        return; // empty or a simple glyph
    constexpr quint16 kWords = 0x0001, kScale = 0x0008, kMore = 0x0020, kXyScale = 0x0040, kTwoByTwo = 0x0080;
    qsizetype at = 10;
    quint16 flags = 0;
    do {
        if (at + 4 > g.size())
            return;
        flags = u16(g, at);
        addParts(u16(g, at + 2), keep, depth + 1);
        at += 4 + ((flags & kWords) ? 4 : 2);
        if (flags & kScale)
            at += 2;
        else if (flags & kXyScale)
            at += 4;
        else if (flags & kTwoByTwo)
            at += 8;
    } while (flags & kMore);
}

QByteArray TrueTypeFont::subset(const std::vector<bool>& used) const
{
    std::vector<bool> keep(std::size_t(glyphCount_), false);
    keep[0] = true; // the missing-glyph shape
    for (std::size_t id = 0; id < used.size() && id < keep.size(); ++id)
        if (used[id])
            addParts(quint32(id), keep, 0);

    QByteArray glyf;
    QByteArray loca;
    for (int id = 0; id < glyphCount_; ++id) {
        put32(loca, quint32(glyf.size()));
        if (keep[std::size_t(id)]) {
            glyf += glyph(quint32(id));
            while (glyf.size() % 4)
                glyf.append('\0');
        }
    }
    put32(loca, quint32(glyf.size()));
    QByteArray head = head_.left(54);
    qToBigEndian<quint32>(0, head.data() + 8); // the whole-file checksum, set below
    qToBigEndian<qint16>(1, head.data() + 50); // offsets in 32 bits

    std::map<QByteArray, QByteArray> tables{{"head", head}, {"hhea", hhea_}, {"maxp", maxp_}, {"hmtx", hmtx_},
                                            {"glyf", glyf}, {"loca", loca}};
    const std::pair<const char*, const QByteArray*> programs[] = {{"cvt ", &cvt_}, {"fpgm", &fpgm_}, {"prep", &prep_}};
    for (const auto& [tag, data] : programs)
        if (!data->isEmpty())
            tables.emplace(QByteArray(tag), *data);

    const quint16 count = quint16(tables.size());
    quint16 power = 1;
    quint16 selector = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++selector;
    }
    QByteArray file;
    put32(file, 0x00010000);
    put16(file, count);
    put16(file, quint16(power * 16));
    put16(file, selector);
    put16(file, quint16(count * 16 - power * 16));
    quint32 offset = 12 + 16u * count;
    qsizetype headAt = 0;
    QByteArray body;
    for (const auto& [tag, data] : tables) {
        file += tag;
        put32(file, checksum(data));
        put32(file, offset + quint32(body.size()));
        put32(file, quint32(data.size()));
        if (tag == "head")
            headAt = offset + body.size();
        body += data;
        while (body.size() % 4)
            body.append('\0');
    }
    file += body;
    qToBigEndian<quint32>(0xB1B0AFBAu - checksum(file), file.data() + headAt + 8);
    return file;
}

} // namespace reports
