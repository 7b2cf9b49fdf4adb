#include "core/files/CsvWriter.h"

#include "core/config/CellTime.h"
#include "core/files/ClockText.h"
#include "core/measure/SessionRecords.h"

#include <QDateTime>
#include <QIODevice>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr qsizetype kFlushBytes = 1 << 16;
constexpr std::size_t kCancelCheckRecords = 4096;

// The dump's lines are written straight into a block of bytes that goes out when it is nearly
// full: half a million lines leave no room for container bookkeeping per field.
class DumpBlock
{
public:
    static constexpr std::size_t kLineRoom = 512; // the longest line, with room to spare

    explicit DumpBlock(QIODevice& out) : out_(out), block_(std::size_t(kFlushBytes) + kLineRoom) {}

    // Where the next line goes; at least kLineRoom bytes are free there.
    char* line() { return block_.data() + used_; }
    // The line ends at `end`; false when the block had to go out and could not.
    bool endLine(char* end)
    {
        used_ = std::size_t(end - block_.data());
        return used_ < std::size_t(kFlushBytes) || flush();
    }
    bool flush()
    {
        const bool ok = out_.write(block_.data(), qint64(used_)) == qint64(used_);
        used_ = 0;
        return ok;
    }

private:
    QIODevice& out_;
    std::vector<char> block_;
    std::size_t used_ = 0;
};

char* putInteger(char* out, std::uint64_t value)
{
    return std::to_chars(out, out + 20, value).ptr;
}

// Shortest text that reads back as the same float. No reading (NaN) and an overflowing conversion
// (inf) alike leave the field empty: "inf" is no number a spreadsheet reads.
char* putPlainNumber(char* out, float value)
{
    if (!std::isfinite(value))
        return out;
    return std::to_chars(out, out + 32, value).ptr;
}

void appendPlainNumber(QByteArray& out, float value)
{
    char text[32];
    out.append(text, putPlainNumber(text, value) - text);
}

// The ISO time of a record; the date part is made once per day, the clock part by hand.
class IsoTimes
{
public:
    char* put(char* out, std::int64_t clockSeconds)
    {
        const std::int64_t sinceDay = clockSeconds - day_;
        if (sinceDay < 0 || sinceDay >= kDay) {
            ClockText::isoChars(text_, clockSeconds);
            day_ = clockSeconds - (clockSeconds % kDay + kDay) % kDay;
        } else {
            putTwo(text_ + 11, int(sinceDay / 3600));
            putTwo(text_ + 14, int(sinceDay / 60 % 60));
            putTwo(text_ + 17, int(sinceDay % 60));
        }
        std::memcpy(out, text_, ClockText::kIsoLength);
        return out + ClockText::kIsoLength;
    }

private:
    static constexpr std::int64_t kDay = 86400;
    static void putTwo(char* out, int value)
    {
        out[0] = char('0' + value / 10);
        out[1] = char('0' + value % 10);
    }
    char text_[ClockText::kIsoLength] = {};
    std::int64_t day_ = INT64_MIN / 2;
};

// "+03:00": the offset of this machine's zone at a wall-clock time. The zone changes its offset at
// most at whole hours here, so it is looked up once per hour of records.
class OffsetText
{
public:
    const QByteArray& at(std::int64_t clockSeconds)
    {
        const std::int64_t hour = clockSeconds / 3600;
        if (hour != hour_ || text_.isEmpty()) {
            hour_ = hour;
            const QDateTime wall = QDateTime::fromSecsSinceEpoch(clockSeconds, Qt::UTC);
            const int offset = QDateTime(wall.date(), wall.time()).offsetFromUtc();
            const int minutes = std::abs(offset) / 60;
            text_ = QStringLiteral("%1%2:%3")
                        .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                        .arg(minutes % 60, 2, 10, QLatin1Char('0'))
                        .toLatin1();
        }
        return text_;
    }

private:
    std::int64_t hour_ = 0;
    QByteArray text_;
};

bool flush(QByteArray& buffer, QIODevice& out)
{
    const bool ok = out.write(buffer) == buffer.size();
    buffer.resize(0); // keeps the capacity for the next block
    return ok;
}

// Calls `line(s, k)` for every record of every session in order; false as soon as `cancelled`
// says so (before each session and every kCancelCheckRecords records) or a line fails.
template <typename Line>
bool forEachCsvRecord(const measure::SessionRecords& records, const std::function<bool()>& cancelled, Line&& line)
{
    for (std::size_t s = 0; s < records.sessionCount(); ++s) {
        if (cancelled && cancelled())
            return false;
        const std::size_t count = records.recordCount(s);
        for (std::size_t k = 0; k < count; ++k) {
            if (k % kCancelCheckRecords == kCancelCheckRecords - 1 && cancelled && cancelled())
                return false;
            if (!line(s, k))
                return false;
        }
    }
    return true;
}

} // namespace

CsvWriter::CsvWriter(Style style, const QLocale& locale)
    : style_(style)
    , locale_(locale)
{
    locale_.setNumberOptions(QLocale::OmitGroupSeparator);
    const bool commaDecimal = locale_.decimalPoint() == QLatin1String(",");
    separator_ = style == Style::Spreadsheet && commaDecimal ? QLatin1Char(';') : QLatin1Char(',');
}

QString CsvWriter::plainNumber(float value)
{
    QByteArray text;
    appendPlainNumber(text, value);
    return QString::fromLatin1(text);
}

QString CsvWriter::localeNumber(float value) const
{
    QString text = plainNumber(value);
    text.replace(QLatin1Char('.'), locale_.decimalPoint());
    if (text.startsWith(QLatin1Char('-')))
        text.replace(0, 1, locale_.negativeSign());
    return text;
}

QString CsvWriter::field(const QString& text) const
{
    if (!text.contains(separator_) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool CsvWriter::write(const Dorvat& dorvat, const SessionStore& store, QIODevice& out,
                      const std::function<bool()>& cancelled) const
{
    if (style_ != Style::Spreadsheet)
        return writeDump(dorvat, store, out, cancelled);
    QByteArray buffer;
    buffer.reserve(kFlushBytes + 256);
    buffer.append("\xEF\xBB\xBF");
    if (!header_.isEmpty()) {
        QStringList cells;
        for (const QString& h : header_)
            cells << field(h);
        buffer.append((cells.join(separator_) + QStringLiteral("\r\n")).toUtf8());
    }

    const measure::SessionRecords records(dorvat, store);
    std::vector<float> values(records.channelCount());
    ClockText localTimes(locale_);
    QString line;
    const bool written = forEachCsvRecord(records, cancelled, [&](std::size_t s, std::size_t k) {
        records.values(s, k, values);
        line = QString::number(s) + separator_ + QString::number(k) + separator_
             + field(localTimes.localDateTime(records.clockTime(s, k)));
        for (float v : values)
            line += separator_ + localeNumber(v);
        line += QStringLiteral("\r\n");
        buffer.append(line.toUtf8());
        return buffer.size() < kFlushBytes || flush(buffer, out);
    });
    if (!written)
        return false;
    return flush(buffer, out);
}

bool CsvWriter::writeDump(const Dorvat& dorvat, const SessionStore& store, QIODevice& out,
                          const std::function<bool()>& cancelled) const
{
    const measure::SessionRecords records(dorvat, store);
    std::vector<float> values(records.channelCount());
    std::vector<std::uint16_t> raw(records.valueCount());
    OffsetText offsets;
    IsoTimes times;
    DumpBlock block(out);
    const char separator = char(separator_.unicode());
    const bool written = forEachCsvRecord(records, cancelled, [&](std::size_t s, std::size_t k) {
        const std::int64_t time = records.clockTime(s, k);
        char* q = putInteger(block.line(), s);
        *q++ = separator;
        q = putInteger(q, k);
        *q++ = separator;
        q = times.put(q, time);
        if (timeOffsets_) {
            const QByteArray& offset = offsets.at(time);
            std::memcpy(q, offset.constData(), std::size_t(offset.size()));
            q += offset.size();
        }
        if (style_ == Style::DumpRaw) {
            records.rawValues(s, k, raw);
            for (std::uint16_t code : raw) {
                *q++ = separator;
                q = putInteger(q, code);
            }
        } else {
            records.values(s, k, values);
            for (float v : values) {
                *q++ = separator;
                q = putPlainNumber(q, v);
            }
        }
        *q++ = '\n';
        return block.endLine(q);
    });
    if (!written)
        return false;
    return block.flush();
}
