#include "core/text/IniFile.h"

#include "core/text/Cp1251.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

QString decodeFileBytes(const QByteArray& bytes)
{
    static const QByteArray kBom("\xEF\xBB\xBF");
    if (bytes.startsWith(kBom))
        return QString::fromUtf8(bytes.constData() + kBom.size(), bytes.size() - kBom.size());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return Cp1251::decode(bytes);
}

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

IniFile::IniFile(QString path)
    : path_(std::move(path))
{
}

IniFile::LoadResult IniFile::load()
{
    sections_.clear();
    error_.clear();
    QFile file(path_);
    if (!file.exists())
        return LoadResult::Missing;
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = file.errorString();
        return LoadResult::Failed;
    }
    if (file.size() > kMaxFileSize) {
        error_ = QStringLiteral("%1: file too large").arg(path_);
        return LoadResult::Failed;
    }
    // Reading asks for the buffer up front: ask for the file's size, not the limit, or every load
    // of a small file costs megabytes.
    const qint64 limit = kMaxFileSize + 1;
    const QByteArray bytes = file.read(file.isSequential() ? limit : qMin(file.size() + 1, limit));
    if (bytes.size() > kMaxFileSize) {
        error_ = QStringLiteral("%1: file too large").arg(path_);
        return LoadResult::Failed;
    }
    setText(decodeFileBytes(bytes));
    return LoadResult::Loaded;
}

bool IniFile::save()
{
    error_.clear();
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        error_ = file.errorString();
        return false;
    }
    const QByteArray bytes = text().toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        error_ = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

void IniFile::setText(const QString& text)
{
    sections_.clear();
    sections_.append(Section{});
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QString& raw : lines) {
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(u'[')) {
            const qsizetype close = trimmed.indexOf(u']');
            Section s;
            s.name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
            s.header = raw;
            sections_.append(s);
            continue;
        }
        Line line{raw, {}, {}};
        const qsizetype eq = trimmed.indexOf(u'=');
        if (!trimmed.startsWith(u';') && eq > 0) {
            line.key = trimmed.left(eq).trimmed();
            line.value = trimmed.mid(eq + 1).trimmed();
        }
        sections_.back().lines.append(line);
    }
}

QString IniFile::text() const
{
    QString out;
    for (const Section& s : sections_) {
        if (!s.header.isNull()) {
            out += s.header;
            out += u'\n';
        }
        for (const Line& line : s.lines) {
            out += line.raw;
            out += u'\n';
        }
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
    s->lines.insert(insertAt, Line{key + u'=' + clean, key, clean});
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
