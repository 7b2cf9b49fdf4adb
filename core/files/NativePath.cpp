/*
 * Converts between file names as bytes and QString without losing bytes. Each valid UTF-8 sequence
 * is decoded as usual, and every other byte becomes one lone surrogate at kEscapeBase plus the
 * byte. nativePath undoes this, so pathFromNative followed by nativePath gives back the same
 * bytes.
 */
#include "core/files/NativePath.h"

namespace {

// Byte 0xE9 outside a valid sequence becomes U+DCE9.
constexpr char16_t kEscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence starting at `i`, or 0.
qsizetype validSequence(QByteArrayView bytes, qsizetype i)
{
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    // 0x7F >> length keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07. C3 A9 gives (0x03 <<
    // 6) | 0x29 = 0xE9.
    char32_t code = lead & (0x7F >> length);
    for (qsizetype k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms such as E0 80 80, values past U+10FFFF and encoded surrogates such as ED A0
    // 80 are escaped byte by byte, so no decoded character can look like an escape.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString pathFromNative(QByteArrayView bytes)
{
    QString path;
    path.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype length = validSequence(bytes, i);
        if (length == 0) {
            path += QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes[i])));
            ++i;
        } else {
            path += QString::fromUtf8(bytes.sliced(i, length));
            i += length;
        }
    }
    return path;
}

QByteArray nativePath(const QString& path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path.at(i).unicode();
        const bool pair = QChar::isHighSurrogate(unit) && i + 1 < path.size() && path.at(i + 1).isLowSurrogate();
        if (pair) {
            bytes += QStringView(path).sliced(i, 2).toUtf8();
            ++i;
        } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            bytes += char(unit - kEscapeBase);
        } else {
            bytes += QStringView(path).sliced(i, 1).toUtf8();
        }
    }
    return bytes;
}

QStringList argumentsFromNative(int argc, const char* const* argv)
{
    QStringList arguments;
    // Starts at 1 to skip the program's name.
    for (int i = 1; i < argc; ++i)
        arguments << pathFromNative(argv[i]);
    return arguments;
}
