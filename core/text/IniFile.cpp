#include "core/text/IniFile.h"

#include "core/text/Cp1251.h"

#include "core/files/InputFile.h"
#include "core/files/OutputFile.h"

#include <QStringDecoder>

#include <utility>

namespace {

struct RawLine
{
    QString text;
    QString end;
};

// CR LF, LF and a lone CR each end a line; the last line may have no end.
QList<RawLine> splitLines(const QString& text)
{
    QList<RawLine> lines;
    lines.reserve(text.count(u'\n') + 1);
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        const qsizetype endLength = c == u'\r' && i + 1 < n && text[i + 1] == u'\n' ? 2 : 1;
        // The three ends are literals: a line costs no string for its end.
        const QString end = endLength == 2 ? QStringLiteral("\r\n") : c == u'\n' ? QStringLiteral("\n") : QStringLiteral("\r");
        lines.append({text.mid(start, i - start), end});
        i += endLength - 1;
        start = i + 1;
    }
    if (start < n)
        lines.append({text.mid(start), QString()});
    return lines;
}

const QByteArray kBom("\xEF\xBB\xBF");

QString unquoted(const QString& value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// A line break inside a value would start a new line of the file and forge keys or sections.
QString singleLine(QString value)
{
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

} // namespace

QString IniFile::decodeFileBytes(const QByteArray& bytes)
{
    if (bytes.startsWith(kBom)) {
        encoding_ = Encoding::Utf8WithBom;
        return QString::fromUtf8(bytes.constData() + kBom.size(), bytes.size() - kBom.size());
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        encoding_ = Encoding::Utf8;
        return text;
    }
    encoding_ = Encoding::Cp1251;
    return Cp1251::decode(bytes);
}

QByteArray IniFile::encodeFileText(const QString& text) const
{
    switch (encoding_) {
    case Encoding::Utf8WithBom:
        return kBom + text.toUtf8();
    case Encoding::Cp1251: {
        const QByteArray bytes = Cp1251::encode(text);
        if (Cp1251::decode(bytes) == text)
            return bytes;
        break; // a character the code page lacks: UTF-8 keeps it
    }
    case Encoding::Utf8:
        break;
    }
    return text.toUtf8();
}

IniFile::IniFile(QString path)
    : path_(std::move(path))
{
}

IniFile::LoadResult IniFile::load()
{
    sections_.clear();
    error_.clear();
    problem_ = {};
    encoding_ = Encoding::Utf8;
    const std::optional<QByteArray> bytes = readInputFile(path_, kMaxFileSize, &problem_);
    if (!bytes) {
        if (problem_.cause == FileCause::NotFound) {
            problem_ = {};
            return LoadResult::Missing;
        }
        error_ = QStringLiteral("cannot read %1: %2").arg(path_, fileCauseEnglish(problem_));
        return LoadResult::Failed;
    }
    loadBytes(*bytes);
    return LoadResult::Loaded;
}

void IniFile::loadBytes(const QByteArray& bytes)
{
    encoding_ = Encoding::Utf8;
    setText(decodeFileBytes(bytes));
}

QByteArray IniFile::fileBytes() const
{
    return encodeFileText(text());
}

bool IniFile::save()
{
    error_.clear();
    problem_ = {};
    // Binary: every line keeps the end it was read with.
    OutputFile file(path_);
    if (file.open() && file.write(fileBytes()) && file.commit())
        return true;
    problem_ = file.problem();
    error_ = file.errorString();
    return false;
}

void IniFile::setText(const QString& text)
{
    sections_.clear();
    sections_.append(Section{});
    const QList<RawLine> lines = splitLines(text);
    newLineEnd_ = lines.isEmpty() || lines.front().end.isEmpty() ? QStringLiteral("\n") : lines.front().end;
    for (const RawLine& rawLine : lines) {
        const QString& raw = rawLine.text;
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(u'[')) {
            const qsizetype close = trimmed.indexOf(u']');
            Section s;
            s.name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
            s.header = raw;
            s.headerEnd = rawLine.end;
            sections_.append(std::move(s));
            continue;
        }
        Line line{raw, {}, {}, rawLine.end};
        const qsizetype eq = trimmed.indexOf(u'=');
        if (!trimmed.startsWith(u';') && eq > 0) {
            line.key = trimmed.left(eq).trimmed();
            line.value = trimmed.mid(eq + 1).trimmed();
        }
        sections_.back().lines.append(std::move(line));
    }
}

QString IniFile::text() const
{
    // Only a last line read without an end stays so; one that is no longer last gets an end.
    QList<std::pair<const QString*, const QString*>> pieces;
    for (const Section& s : sections_) {
        if (!s.header.isNull())
            pieces.append(std::make_pair(&s.header, &s.headerEnd));
        for (const Line& line : s.lines)
            pieces.append(std::make_pair(&line.raw, &line.end));
    }
    QString out;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        out += *pieces[i].first;
        const QString& end = *pieces[i].second;
        out += !end.isEmpty() || i + 1 == pieces.size() ? end : newLineEnd_;
    }
    return out;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section& s : sections_) {
        if (s.header.isNull())
            continue;
        if (!names.contains(s.name, Qt::CaseInsensitive))
            names.append(s.name);
    }
    return names;
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    for (const Section& s : sections_) {
        if (!s.header.isNull() && s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

const IniFile::Line* IniFile::findEntry(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    if (!s)
        return nullptr;
    for (const Line& line : s->lines) {
        if (!line.key.isEmpty() && line.key.compare(key, Qt::CaseInsensitive) == 0)
            return &line;
    }
    return nullptr;
}

bool IniFile::hasSection(const QString& section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    return findEntry(section, key) != nullptr;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    if (const Section* found = findSection(section))
        for (const Line& line : found->lines)
            if (!line.key.isEmpty())
                out << line.key;
    return out;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    const Line* line = findEntry(section, key);
    return line ? unquoted(line->value) : fallback;
}

int IniFile::readInteger(const QString& section, const QString& key, int fallback) const
{
    const Line* line = findEntry(section, key);
    if (!line)
        return fallback;
    const QString v = unquoted(line->value);
    bool ok = false;
    const int n = v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? v.mid(2).toInt(&ok, 16)
                                                                          : v.toInt(&ok, 10);
    return ok ? n : fallback;
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const
{
    const QString v = readString(section, key);
    if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QString clean = singleLine(value);
    Section* s = findSection(section);
    if (!s) {
        if (sections_.isEmpty())
            sections_.append(Section{});
        Section added;
        added.name = section;
        added.header = u'[' + section + u']';
        added.headerEnd = newLineEnd_;
        sections_.append(added);
        s = &sections_.back();
    }
    qsizetype insertAt = 0;
    for (qsizetype i = 0; i < s->lines.size(); ++i) {
        Line& line = s->lines[i];
        if (line.key.isEmpty())
            continue;
        if (line.key.compare(key, Qt::CaseInsensitive) == 0) {
            line.value = clean;
            line.raw = line.key + u'=' + clean;
            return;
        }
        insertAt = i + 1;
    }
    s->lines.insert(insertAt, Line{key + u'=' + clean, key, clean, newLineEnd_});
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::eraseSection(const QString& section)
{
    sections_.removeIf([&](const Section& s) {
        return !s.header.isNull() && s.name.compare(section, Qt::CaseInsensitive) == 0;
    });
}
