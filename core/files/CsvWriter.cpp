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
#include <vector>

namespace {

constexpr qsizetype kFlushBytes = 1 << 16;
constexpr std::size_t kCancelCheckRecords = 4096;

void appendInteger(QByteArray& out, std::uint64_t value)
{
    std::array<char, 24> text{};
    out.append(text.data(), std::to_chars(text.data(), text.data() + text.size(), value).ptr - text.data());
}

// Shortest text that reads back as the same float. No reading (NaN) and an overflowing conversion
// (inf) alike leave the field empty: "inf" is no number a spreadsheet reads.
void appendPlainNumber(QByteArray& out, float value)
{
    if (!std::isfinite(value))
        return;
    std::array<char, 32> text{};
    out.append(text.data(), std::to_chars(text.data(), text.data() + text.size(), value).ptr - text.data());
}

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
    const bool spreadsheet = style_ == Style::Spreadsheet;
    QByteArray buffer;
    buffer.reserve(kFlushBytes + 256);
    if (spreadsheet) {
        buffer.append("\xEF\xBB\xBF");
        if (!header_.isEmpty()) {
            QStringList cells;
            for (const QString& h : header_)
                cells << field(h);
            buffer.append((cells.join(separator_) + QStringLiteral("\r\n")).toUtf8());
        }
    }

    const measure::SessionRecords records(dorvat, store);
    std::vector<float> values(records.channelCount());
    std::vector<std::uint16_t> raw(records.valueCount());
    ClockText localTimes(locale_);
    OffsetText offsets;
    const char separator = char(separator_.unicode());
    QString line;
    for (std::size_t s = 0; s < records.sessionCount(); ++s) {
        if (cancelled && cancelled())
            return false;
        const std::size_t count = records.recordCount(s);
        for (std::size_t k = 0; k < count; ++k) {
            if (k % kCancelCheckRecords == kCancelCheckRecords - 1 && cancelled && cancelled())
                return false;
            const std::int64_t time = records.clockTime(s, k);
            if (spreadsheet) {
                records.values(s, k, values);
                line = QString::number(s) + separator_ + QString::number(k) + separator_
                     + field(localTimes.localDateTime(time));
                for (float v : values)
                    line += separator_ + localeNumber(v);
                line += QStringLiteral("\r\n");
                buffer.append(line.toUtf8());
            } else {
                // Plain ASCII: straight into the bytes, no text objects per record.
                appendInteger(buffer, s);
                buffer.append(separator);
                appendInteger(buffer, k);
                buffer.append(separator);
                char iso[ClockText::kIsoLength];
                ClockText::isoChars(iso, time);
                buffer.append(iso, ClockText::kIsoLength);
                if (timeOffsets_)
                    buffer.append(offsets.at(time));
                if (style_ == Style::DumpRaw) {
                    records.rawValues(s, k, raw);
                    for (std::uint16_t code : raw) {
                        buffer.append(separator);
                        appendInteger(buffer, code);
                    }
                } else {
                    records.values(s, k, values);
                    for (float v : values) {
                        buffer.append(separator);
                        appendPlainNumber(buffer, v);
                    }
                }
                buffer.append('\n');
            }
            if (buffer.size() >= kFlushBytes && !flush(buffer, out))
                return false;
        }
    }
    return flush(buffer, out);
}
