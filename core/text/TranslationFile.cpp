#include "core/text/TranslationFile.h"

#include "core/files/InputFile.h"
#include "core/text/Dictionary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

// A translation file is a few hundred kilobytes; anything far larger or deeper is not one.
constexpr qint64 kMaxTranslationFileSize = 16 * 1024 * 1024;
constexpr int kMaxTranslationDepth = 64;

bool readTranslationElement(QXmlStreamReader& xml, TranslationNode& node, int depth)
{
    node.name = xml.name().toString();
    const QXmlStreamAttributes attributes = xml.attributes();
    node.attributes.reserve(attributes.size());
    for (const QXmlStreamAttribute& attribute : attributes)
        node.attributes.append({attribute.name().toString(), attribute.value().toString()});

    bool contentSeen = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (depth >= kMaxTranslationDepth)
                return false;
            contentSeen = true;
            node.children.emplace_back();
            if (!readTranslationElement(xml, node.children.back(), depth + 1))
                return false;
            break;
        case QXmlStreamReader::EndElement:
            return true;
        case QXmlStreamReader::Characters:
            if (xml.isCDATA() && !contentSeen) {
                node.hasCdata = true;
                node.cdata = xml.text().toString();
                contentSeen = true;
            } else if (!xml.isWhitespace()) {
                contentSeen = true;
            }
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace

bool TranslationFile::load(const QString& path)
{
    const std::optional<QByteArray> bytes = readInputFile(path, kMaxTranslationFileSize);
    return bytes && loadBytes(*bytes);
}

bool TranslationFile::loadBytes(const QByteArray& bytes)
{
    root_ = {};
    loaded_ = false;
    if (bytes.size() > kMaxTranslationFileSize)
        return false;
    QXmlStreamReader xml(bytes);
    TranslationNode root;
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) {
    }
    if (xml.tokenType() != QXmlStreamReader::StartElement || !readTranslationElement(xml, root, 1))
        return false;
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return false;

    root_ = std::move(root);
    loaded_ = true;
    return true;
}

bool TranslationFile::sameName(const QString& a, QStringView b)
{
    return !a.isEmpty() && QStringView(a).compare(b, Qt::CaseInsensitive) == 0;
}

QString TranslationFile::unescape(QString text)
{
    return text.replace(QLatin1String("\\n"), QLatin1String("\n"));
}

void TranslationFile::applyDictionary(const TranslationNode& element, Dictionary& dict)
{
    for (const TranslationNode& item : element.children) {
        const QString key = item.attribute(u"Name");
        const QString value = item.attribute(u"Value");
        if (!key.isEmpty() && !value.isNull())
            dict.translate(key, unescape(value));
    }
}

void TranslationFile::applyTexts(Dictionary& dict) const
{
    for (const TranslationNode& window : root_.children)
        for (const TranslationNode& child : window.children)
            if (sameName(QStringLiteral("StrTranslator"), child.name))
                applyDictionary(child, dict);
}

QString TranslationFile::componentText(QStringView window, QStringView component, QStringView property) const
{
    for (const TranslationNode& w : root_.children) {
        if (!sameName(w.name, window))
            continue;
        for (const TranslationNode& c : w.children)
            if (sameName(c.name, component))
                for (const TranslationNode::Attribute& attribute : c.attributes)
                    if (sameName(attribute.name, property))
                        return unescape(attribute.value);
    }
    return {};
}

QString TranslationFile::findEnglishFile()
{
    QStringList dirs{QDir::currentPath()};
    if (QCoreApplication::instance()) {
        dirs.append(QCoreApplication::applicationDirPath());
        // An installed copy wherever its prefix is: bin/ beside share/dorvat/, and the command
        // line's report program in its private folder libexec/dorvat/.
        dirs.append(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/dorvat"));
        dirs.append(QCoreApplication::applicationDirPath() + QStringLiteral("/../../share/dorvat"));
    }
    dirs.append(QStringLiteral(DORVAT_DATA_DIR));
    for (const QString& dir : dirs) {
        const QString path = QDir(dir).filePath(QStringLiteral("eng.xml"));
        if (!dir.isEmpty() && QFileInfo(path).isFile())
            return path;
    }
    return {};
}
