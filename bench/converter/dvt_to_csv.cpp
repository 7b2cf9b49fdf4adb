// A data file (.dvt) of a "T" or "RHT" logger to the command line's dump CSV, written by hand
// from the file format alone, with no code of the program: the baseline the dump is timed
// against. Reads the file whole, checks its CRC and trailer, and prints
// "session,record,yyyy-mm-ddThh:mm:ss,value[,value]" per record, each value the shortest text
// that reads back as the same float.
//   dvt_to_csv FILE > out.csv
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace {

constexpr std::uint32_t kTrailerMark = 0x1A545644; // "DVT" and Ctrl-Z, little-endian
constexpr std::size_t kSessionTable = 256;

std::uint32_t u32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint16_t u16(const unsigned char* p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civil(std::int64_t days, int& year, int& month, int& day)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2));
}

char* two(char* out, int v)
{
    out[0] = char('0' + v / 10);
    out[1] = char('0' + v % 10);
    return out + 2;
}

char* number(char* out, std::uint64_t v)
{
    return std::to_chars(out, out + 20, v).ptr;
}

char* value(char* out, float v)
{
    if (!std::isfinite(v))
        return out;
    return std::to_chars(out, out + 32, v).ptr;
}

float sixteenths(std::uint16_t code)
{
    if (code & 0x0800u)
        return -float((0x10000u - code) & 0x0FFFu) / 16.0f;
    return float(code) / 16.0f;
}

void humidity(std::uint16_t rawT, std::uint16_t rawRH, std::uint8_t idFlags, float& t, float& rh)
{
    const double dt = rawT;
    const double drh = rawRH;
    if ((idFlags >> 4) == 0x6) {
        t = float(175.72 * dt / 65536.0 - 46.85);
        rh = float(125.0 * drh / 65536.0 - 6.0);
    } else {
        t = float(0.01 * dt - 40.1);
        const float linear = float(-2.0468 + 0.0367 * drh - 1.5955e-6 * (drh * drh));
        rh = float((t - 25.0) * (0.01 + 0.00008 * drh) + linear);
    }
    if (rh < 0.0f)
        rh = 0.1f;
    else if (rh > 100.0f)
        rh = 99.9f;
}

int failWith(const char* text)
{
    std::fprintf(stderr, "dvt_to_csv: %s\n", text);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return failWith("usage: dvt_to_csv FILE");
    std::FILE* in = std::fopen(argv[1], "rb");
    if (!in)
        return failWith("cannot open the file");
    std::vector<unsigned char> file;
    if (std::fseek(in, 0, SEEK_END) == 0) {
        const long size = std::ftell(in);
        file.resize(size > 0 ? std::size_t(size) : 0);
        std::rewind(in);
    }
    const bool read = std::fread(file.data(), 1, file.size(), in) == file.size();
    std::fclose(in);
    if (!read)
        return failWith("cannot read the file");
    if (file.size() < 8 + 10 + 69 + kSessionTable + 4)
        return failWith("too short");
    const std::size_t covered = file.size() - 8;
    if (crc32(0L, file.data(), uInt(covered)) != u32(&file[covered]) || u32(&file[covered + 4]) != kTrailerMark)
        return failWith("damaged");

    const unsigned char* p = file.data();
    const std::uint8_t type = p[0];
    const std::uint8_t idFlags = p[1];
    if (type != 1 && type != 2)
        return failWith("only T and RHT files");
    std::size_t at = 10;
    std::uint8_t extFlags = 0;
    if (idFlags & 0x08) {
        extFlags = p[10];
        at = 12;
    }
    const bool variant = (idFlags & 0x08) && (extFlags & 0x01);
    const std::size_t configSize = variant ? (type == 1 ? 77 : 81) : 69;
    const unsigned char* config = p + at;
    const std::uint32_t made = u32(config + 15);
    const std::uint32_t period = u16(config + 5) + (made > 1530403200u && (config[50] & 1) ? 65536u : 0u);
    const unsigned char* table = config + configSize;
    at += configSize + kSessionTable; // T and RHT files carry no adjustment block
    const std::uint32_t sessions = u32(p + at);
    at += 4;
    const std::size_t recordBytes = type == 1 ? 2 : 4;

    // Lines gather in a block that goes out whenever it is nearly full.
    static char out[1 << 16];
    std::size_t used = 0;
    const auto flush = [&] {
        const bool ok = std::fwrite(out, 1, used, stdout) == used;
        used = 0;
        return ok;
    };
    for (std::uint32_t s = 0; s < sessions && at + 4 <= covered; ++s) {
        const std::uint32_t length = u32(p + at);
        at += 4;
        if (length > covered - at)
            return failWith("session beyond the end");
        const std::uint32_t start = u32(table + 10 + 12 * s);
        const unsigned char* records = p + at;
        at += length;
        std::int64_t shownDay = -1;
        char date[11];
        for (std::size_t k = 0; k < length / recordBytes; ++k) {
            const std::int64_t time = std::int64_t(start) + std::int64_t(k) * period;
            const std::int64_t day = time / 86400;
            const int second = int(time % 86400);
            if (day != shownDay) {
                shownDay = day;
                int y = 0, m = 0, d = 0;
                civil(day, y, m, d);
                char* q = date;
                q = two(two(q, y / 100), y % 100);
                *q++ = '-';
                q = two(q, m);
                *q++ = '-';
                two(q, d);
            }
            if (used > sizeof out - 128 && !flush())
                return failWith("cannot write");
            char* const line = out + used;
            char* q = number(line, s);
            *q++ = ',';
            q = number(q, k);
            *q++ = ',';
            std::memcpy(q, date, 10);
            q += 10;
            *q++ = 'T';
            q = two(q, second / 3600);
            *q++ = ':';
            q = two(q, second / 60 % 60);
            *q++ = ':';
            q = two(q, second % 60);
            const unsigned char* r = records + k * recordBytes;
            *q++ = ',';
            if (type == 1) {
                q = value(q, sixteenths(u16(r)));
            } else {
                float t = 0, rh = 0;
                humidity(u16(r), u16(r + 2), idFlags, t, rh);
                q = value(q, t);
                *q++ = ',';
                q = value(q, rh);
            }
            *q++ = '\n';
            used += std::size_t(q - line);
        }
    }
    if (!flush() || std::fflush(stdout) != 0)
        return failWith("cannot write");
    return 0;
}
