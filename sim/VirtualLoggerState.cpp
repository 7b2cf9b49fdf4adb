// The virtual logger's state as bytes, so the demo can keep a logger between runs of a program.
#include "sim/VirtualLogger.h"

#include <QDataStream>
#include <QIODevice>
#include <algorithm>

namespace {

constexpr quint32 kMagic = 0x44565331; // "DVS1"
// Bounds for the saved lists, far above any real size: a damaged file never allocates more.
constexpr quint32 kMaxImage = 4096;
constexpr quint32 kMaxValues = 16;

template <typename Bytes>
void writeBytes(QDataStream& out, const Bytes& bytes)
{
    out << quint32(bytes.size());
    out.writeRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

// Exactly `expected` bytes, or nothing.
std::optional<QByteArray> readBytes(QDataStream& in, std::size_t expected)
{
    quint32 size = 0;
    in >> size;
    if (in.status() != QDataStream::Ok || size != expected || size > kMaxImage)
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    if (in.readRawData(bytes.data(), static_cast<int>(size)) != static_cast<int>(size))
        return std::nullopt;
    return bytes;
}

template <typename Target>
void copyInto(const QByteArray& bytes, Target& target)
{
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(target.data()));
}

} // namespace

QByteArray VirtualLogger::saveState()
{
    syncClock();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << quint8(setup_.typeCode) << quint8(setup_.idFlags) << quint8(setup_.extFlags)
        << quint16(setup_.serial);
    writeBytes(out, config_.bytes());
    writeBytes(out, table_.bytes());
    writeBytes(out, adjustment_.bytes());
    out << qCompress(reinterpret_cast<const uchar*>(ring_.bytes().data()), static_cast<qsizetype>(ring_.bytes().size()));

    const sim::Recorder::Memo m = recorder_.memo();
    out << quint8(m.state) << bool(m.startAt) << quint64(m.startAt.value_or(0)) << quint64(m.stopAtPending)
        << quint64(m.stopAt) << m.sessionOpen << m.sessionFirst << m.sessionStartTime << m.lastStart
        << quint64(m.recordsTaken) << m.recordCounter << m.writeAddress << quint32(m.current.size());
    for (const std::uint16_t v : m.current)
        out << v;
    for (const unsigned run : m.alarmRuns)
        out << quint32(run);
    out << clock_ << qint64(clockSource_ ? clockOffset_ : 0);
    return bytes;
}

bool VirtualLogger::restoreState(const QByteArray& bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint8 typeCode = 0, idFlags = 0, extFlags = 0;
    quint16 serial = 0;
    in >> magic >> typeCode >> idFlags >> extFlags >> serial;
    if (in.status() != QDataStream::Ok || magic != kMagic || typeCode != setup_.typeCode
        || idFlags != setup_.idFlags || extFlags != setup_.extFlags || serial != setup_.serial)
        return false;
    const std::optional<QByteArray> config = readBytes(in, config_.length());
    const std::optional<QByteArray> table = readBytes(in, table_.bytes().size());
    const std::optional<QByteArray> adjustment = readBytes(in, adjustment_.length());
    QByteArray packedRing;
    in >> packedRing;
    const QByteArray ring = qUncompress(packedRing);
    if (!config || !table || !adjustment || ring.size() != static_cast<qsizetype>(ring_.bytes().size()))
        return false;

    sim::Recorder::Memo m;
    quint8 state = 0;
    bool hasStart = false;
    quint64 startAt = 0, stopAtPending = 0, stopAt = 0, recordsTaken = 0;
    quint32 values = 0;
    in >> state >> hasStart >> startAt >> stopAtPending >> stopAt >> m.sessionOpen >> m.sessionFirst
        >> m.sessionStartTime >> m.lastStart >> recordsTaken >> m.recordCounter >> m.writeAddress >> values;
    if (in.status() != QDataStream::Ok || values > kMaxValues || values != recorder_.currentRaw().size()
        || state < sim::Recorder::Off || state > sim::Recorder::Waiting)
        return false;
    m.current.resize(values);
    for (std::uint16_t& v : m.current)
        in >> v;
    for (unsigned& run : m.alarmRuns) {
        quint32 r = 0;
        in >> r;
        run = r;
    }
    quint32 clock = 0;
    qint64 offset = 0;
    in >> clock >> offset;
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return false;
    m.state = state;
    if (hasStart)
        m.startAt = startAt;
    m.stopAtPending = stopAtPending;
    m.stopAt = stopAt;
    m.recordsTaken = recordsTaken;

    copyInto(*config, config_.rawBytes());
    copyInto(*table, table_.rawBytes());
    copyInto(*adjustment, adjustment_.rawBytes());
    copyInto(ring, ring_.bytes());
    recorder_.restore(m);
    answers_.clear();
    late_.reset();
    // The clock went on running while nobody looked: the next request catches up with the records
    // of the time in between.
    clock_ = clock;
    if (clockSource_)
        clockOffset_ = offset;
    return true;
}
