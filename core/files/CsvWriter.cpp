#include "core/files/CsvWriter.h"

#include "core/config/CellTime.h"
#include "core/measure/SessionRecords.h"
#include "core/measure/SessionTiming.h"

#include <QIODevice>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

constexpr qsizetype kFlushBytes = 1 << 16;
constexpr std::size_t kCancelCheckRecords = 4096;

bool flush(QByteArray& buffer, QIODevice& out)
{
    const bool ok = out.write(buffer) == buffer.size();
    buffer.clear();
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
    // No reading (NaN) and an overflowing conversion (inf) alike leave the field empty: "inf" is
    // no number a spreadsheet reads.
    if (!std::isfinite(value))
        return {};
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return QString::fromLatin1(text.data(), result.ptr - text.data());
}

QString CsvWriter::localeNumber(float value) const
{
    QString text = plainNumber(value);
    text.replace(QLatin1Char('.'), locale_.decimalPoint());
    if (text.startsWith(QLatin1Char('-')))
        text.replace(0, 1, locale_.negativeSign());
    return text;
}

QString CsvWriter::localeDateTime(const QDateTime& wallClock) const
{
    return locale_.toString(wallClock.date(), QLocale::ShortFormat) + QLatin1Char(' ')
         + locale_.toString(wallClock.time(), CellTime::withoutZone(locale_.timeFormat(QLocale::LongFormat)));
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
    const QString eol = spreadsheet ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QByteArray buffer;
    if (spreadsheet) {
        buffer.append("\xEF\xBB\xBF");
        if (!header_.isEmpty()) {
            QStringList cells;
            for (const QString& h : header_)
                cells << field(h);
            buffer.append((cells.join(separator_) + eol).toUtf8());
        }
    }

    const measure::SessionRecords records(dorvat, store);
    std::vector<float> values(records.channelCount());
    std::vector<std::uint16_t> raw(records.valueCount());
    QString line;
    for (std::size_t s = 0; s < records.sessionCount(); ++s) {
        if (cancelled && cancelled())
            return false;
        const std::size_t count = records.recordCount(s);
        for (std::size_t k = 0; k < count; ++k) {
            if (k % kCancelCheckRecords == kCancelCheckRecords - 1 && cancelled && cancelled())
                return false;
            const QDateTime time = measure::clockDateTime(records.clockTime(s, k));
            line.clear();
            line += QString::number(s) + separator_ + QString::number(k) + separator_;
            line += spreadsheet ? field(localeDateTime(time))
                                : time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
            if (style_ == Style::DumpRaw) {
                records.rawValues(s, k, raw);
                for (std::uint16_t code : raw)
                    line += separator_ + QString::number(code);
            } else {
                records.values(s, k, values);
                for (float v : values)
                    line += separator_ + (spreadsheet ? localeNumber(v) : plainNumber(v));
            }
            line += eol;
            buffer.append(line.toUtf8());
            if (buffer.size() >= kFlushBytes && !flush(buffer, out))
                return false;
        }
    }
    return flush(buffer, out);
}
