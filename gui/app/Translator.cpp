#include "gui/app/Translator.h"

#include "core/text/Dictionary.h"
#include "gui/app/PropertyWriter.h"

#include <QCoreApplication>
#include <QHash>
#include <QQueue>
#include <QWidget>

namespace {

// Window classes carry a "T" prefix that the file's window names do not (TMainForm / MainForm).
bool isWindowNamed(const QWidget* window, QStringView name)
{
    const QString names[] = {window->objectName(), QString::fromLatin1(window->metaObject()->className())};
    for (const QString& candidate : names) {
        if (TranslationFile::sameName(candidate, name))
            return true;
        if (candidate.size() > 1 && candidate.startsWith(QLatin1Char('T'))
            && TranslationFile::sameName(candidate.mid(1), name))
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

void Translator::apply(const QList<QWidget*>& windows, Dictionary& dict) const
{
    if (!file_.isLoaded())
        return;
    if (QCoreApplication* app = QCoreApplication::instance()) {
        const PropertyWriter writer(app);
        for (const TranslationNode::Attribute& attribute : file_.root().attributes)
            writer.writeAttribute(attribute.name, attribute.value);
    }
    ComponentIndex components;
    for (const TranslationNode& element : file_.root().children) {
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
        if (isWindow && TranslationFile::sameName(QStringLiteral("StrTranslator"), child.name))
            TranslationFile::applyDictionary(child, dict);
        else if (QObject* component = components.find(target, child.name))
            applyComponent(component, child, dict, components, false);
        else
            writer.writeElement(child);
    }
}

