#include "gui/app/Translator.h"

#include "core/files/InputFile.h"
#include "core/text/Dictionary.h"
#include "gui/app/PropertyWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QQueue>
#include <QWidget>
#include <QXmlStreamReader>

namespace {

// A translation file is a few hundred kilobytes; anything far larger or deeper is not one.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
constexpr int kMaxDepth = 64;

bool readElement(QXmlStreamReader& xml, TranslationNode& node, int depth)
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
            if (depth >= kMaxDepth)
                return false;
            contentSeen = true;
            node.children.emplace_back();
            if (!readElement(xml, node.children.back(), depth + 1))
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

bool sameName(const QString& a, QStringView b)
{
    return !a.isEmpty() && QStringView(a).compare(b, Qt::CaseInsensitive) == 0;
}

// Window classes carry a "T" prefix that the file's window names do not (TMainForm / MainForm).
bool isWindowNamed(const QWidget* window, QStringView name)
{
    const QString names[] = {window->objectName(), QString::fromLatin1(window->metaObject()->className())};
    for (const QString& candidate : names) {
        if (sameName(candidate, name))
            return true;
        if (candidate.size() > 1 && candidate.startsWith(QLatin1Char('T')) && sameName(candidate.mid(1), name))
            return true;
    }
    return false;
}

} // namespace

// The objects under each parent a file addresses, by name in any case: one walk per parent instead of
// one per element. The nearest object wins (breadth first, so a direct child does). Applying a file
// renames and creates nothing, so an index stays true for one apply.
class Translator::ComponentIndex
{
public:
    QObject* find(QObject* parent, QStringView name)
    {
        auto it = byParent_.find(parent);
        if (it == byParent_.end())
            it = byParent_.insert(parent, namesUnder(parent));
        return it->value(name.toString().toCaseFolded());
    }

private:
    static QHash<QString, QObject*> namesUnder(QObject* parent)
    {
        QHash<QString, QObject*> names;
        QQueue<QObject*> queue;
        queue.enqueue(parent);
        while (!queue.isEmpty()) {
            for (QObject* child : queue.dequeue()->children()) {
                queue.enqueue(child);
                if (child->objectName().isEmpty())
                    continue;
                const QString key = child->objectName().toCaseFolded();
                if (!names.contains(key))
                    names.insert(key, child);
            }
        }
        return names;
    }

    QHash<QObject*, QHash<QString, QObject*>> byParent_;
};

bool Translator::load(const QString& path)
{
    const std::optional<QByteArray> bytes = readInputFile(path, kMaxFileSize);
    return bytes && loadBytes(*bytes);
}

bool Translator::loadBytes(const QByteArray& bytes)
{
    root_ = {};
    loaded_ = false;
    if (bytes.size() > kMaxFileSize)
        return false;
    QXmlStreamReader xml(bytes);
    TranslationNode root;
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) {
    }
    if (xml.tokenType() != QXmlStreamReader::StartElement || !readElement(xml, root, 1))
        return false;
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return false;

    root_ = std::move(root);
    loaded_ = true;
    return true;
}

void Translator::apply(const QList<QWidget*>& windows, Dictionary& dict) const
{
    if (!loaded_)
        return;
    if (QCoreApplication* app = QCoreApplication::instance()) {
        const PropertyWriter writer(app);
        for (const TranslationNode::Attribute& attribute : root_.attributes)
            writer.writeAttribute(attribute.name, attribute.value);
    }
    ComponentIndex components;
    for (const TranslationNode& element : root_.children) {
        for (QWidget* window : windows) {
            if (window && isWindowNamed(window, element.name)) {
                applyComponent(window, element, dict, components, true);
                break;
            }
        }
    }
}

void Translator::applyComponent(QObject* target, const TranslationNode& element, Dictionary& dict,
                                ComponentIndex& components, bool isWindow) const
{
    const PropertyWriter writer(target);
    for (const TranslationNode::Attribute& attribute : element.attributes)
        writer.writeAttribute(attribute.name, attribute.value);

    for (const TranslationNode& child : element.children) {
        if (isWindow && sameName(QStringLiteral("StrTranslator"), child.name))
            applyDictionary(child, dict);
        else if (QObject* component = components.find(target, child.name))
            applyComponent(component, child, dict, components, false);
        else
            writer.writeElement(child);
    }
}

void Translator::applyDictionary(const TranslationNode& element, Dictionary& dict)
{
    for (const TranslationNode& item : element.children) {
        const QString key = item.attribute(u"Name");
        const QString value = item.attribute(u"Value");
        if (!key.isEmpty() && !value.isNull())
            dict.translate(key, PropertyWriter::unescape(value));
    }
}

void Translator::applyTexts(Dictionary& dict) const
{
    for (const TranslationNode& window : root_.children)
        for (const TranslationNode& child : window.children)
            if (sameName(QStringLiteral("StrTranslator"), child.name))
                applyDictionary(child, dict);
}

QString Translator::componentText(QStringView window, QStringView component, QStringView property) const
{
    for (const TranslationNode& w : root_.children) {
        if (!sameName(w.name, window))
            continue;
        for (const TranslationNode& c : w.children)
            if (sameName(c.name, component))
                for (const TranslationNode::Attribute& attribute : c.attributes)
                    if (sameName(attribute.name, property))
                        return PropertyWriter::unescape(attribute.value);
    }
    return {};
}

QString Translator::findEnglishFile()
{
    QStringList dirs{QDir::currentPath()};
    if (QCoreApplication::instance()) {
        dirs.append(QCoreApplication::applicationDirPath());
        // An installed copy wherever its prefix is: bin/ beside share/dorvat/.
        dirs.append(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/dorvat"));
    }
    dirs.append(QStringLiteral(DORVAT_DATA_DIR));
    for (const QString& dir : dirs) {
        const QString path = QDir(dir).filePath(QStringLiteral("eng.xml"));
        if (!dir.isEmpty() && QFileInfo(path).isFile())
            return path;
    }
    return {};
}
