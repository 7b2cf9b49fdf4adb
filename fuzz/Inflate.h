#pragma once
// Deflate data as PDF streams (zlib wrapper) and zip entries (raw) hold it.
#include <QByteArray>

#include <algorithm>
#include <optional>
#include <zlib.h>

namespace fuzz {

enum class Deflate { Zlib, Raw };

// Nothing when the data is not one complete, valid deflate stream or would exceed `limit` bytes.
inline std::optional<QByteArray> inflated(const QByteArray& in, Deflate kind, qsizetype limit = 64 << 20)
{
    z_stream z{};
    if (inflateInit2(&z, kind == Deflate::Raw ? -MAX_WBITS : MAX_WBITS) != Z_OK)
        return std::nullopt;
    QByteArray out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    z.avail_in = static_cast<uInt>(in.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        const qsizetype done = out.size();
        if (done >= limit)
            break;
        // Pieces of at most the room left, so an entry of known size takes one buffer of its size.
        const qsizetype step = std::min<qsizetype>(65536, limit - done);
        out.resize(done + step);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + done);
        z.avail_out = static_cast<uInt>(step);
        rc = inflate(&z, Z_NO_FLUSH);
        out.resize(out.size() - z.avail_out);
        if (rc == Z_BUF_ERROR && z.avail_in == 0)
            break;
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END)
        return std::nullopt;
    return out;
}

} // namespace fuzz
