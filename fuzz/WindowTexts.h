/*
 * A WindowTexts is built from the windows before any translation is applied. Each kept object gets
 * an Entry that records its text properties, shortcut, item texts, tab tips, column headers and
 * tree cell texts. restore compares each record with the live object and writes back only what
 * differs, skipping objects that have been destroyed. DictionaryTexts does the same for the
 * dictionary's registered texts, matched by their position in the registry. Both rely on items
 * keeping the count and order they had at construction; anything past the shorter side is left
 * alone.
 */
#pragma once
// Every text a translation file can change in a set of windows, kept once and put back before the
// next input, so one set of windows serves a whole run and each input starts from the same texts.
// A file names what it translates, so only named objects (and the windows) are kept, and only what
// differs is written back: most inputs touch a handful of texts.
#include "core/text/Dictionary.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMetaProperty>
#include <QPointer>
#include <QTabBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVariant>
#include <QWidget>

#include <vector>

namespace fuzz {

class WindowTexts
{
public:
    // Each window is kept, and so is every descendant with a non-empty object name; unnamed
    // children are not restored.
    explicit WindowTexts(const QList<QWidget*>& windows)
    {
        for (QWidget* window : windows) {
            keep(window);
            for (QObject* child : window->findChildren<QObject*>()) {
                if (!child->objectName().isEmpty())
                    keep(child);
            }
        }
    }

    void restore() const
    {
        // A QPointer turns null when its object is destroyed, so deleted objects are skipped
        // instead of being written to.
        for (const Entry& e : entries_) {
            if (!e.object)
                continue;
            // Properties are written in the order they were kept, so a label's textFormat is set
            // back before its text.
            for (const auto& [property, value] : e.properties) {
                if (property.read(e.object) != value)
                    property.write(e.object, value);
            }
            QObject* o = e.object.data();
            if (auto* action = qobject_cast<QAction*>(o); action && action->shortcut() != e.shortcut)
                action->setShortcut(e.shortcut);
            // Items, tabs, headers and tree cells are put back only up to the smaller of the kept
            // count and the current count. An item added since construction keeps whatever it
            // holds.
            if (auto* box = qobject_cast<QComboBox*>(o))
                putBack(e.items, box->count(), [box](int i) { return box->itemText(i); },
                        [box](int i, const QString& t) { box->setItemText(i, t); });
            if (auto* list = qobject_cast<QListWidget*>(o))
                putBack(e.items, list->count(), [list](int i) { return list->item(i)->text(); },
                        [list](int i, const QString& t) { list->item(i)->setText(t); });
            if (auto* bar = qobject_cast<QTabBar*>(o)) {
                putBack(e.items, bar->count(), [bar](int i) { return bar->tabText(i); },
                        [bar](int i, const QString& t) { bar->setTabText(i, t); });
                putBack(e.tips, bar->count(), [bar](int i) { return bar->tabToolTip(i); },
                        [bar](int i, const QString& t) { bar->setTabToolTip(i, t); });
            }
            if (auto* view = qobject_cast<QAbstractItemView*>(o); view && view->model()) {
                QAbstractItemModel* model = view->model();
                for (int i = 0; i < int(e.headers.size()) && i < model->columnCount(); ++i) {
                    if (model->headerData(i, Qt::Horizontal) != e.headers[std::size_t(i)])
                        model->setHeaderData(i, Qt::Horizontal, e.headers[std::size_t(i)]);
                }
            }
            if (auto* tree = qobject_cast<QTreeWidget*>(o)) {
                std::size_t at = 0;
                // Tree items are matched by their position in the iterator's walk, the same order
                // keep recorded them in. An item that has moved gets another item's texts.
                for (QTreeWidgetItemIterator it(tree); *it && at < e.tree.size(); ++it, ++at) {
                    const QStringList& texts = e.tree[at];
                    for (int c = 0; c < texts.size() && c < (*it)->columnCount(); ++c) {
                        if ((*it)->text(c) != texts[c])
                            (*it)->setText(c, texts[c]);
                    }
                }
            }
        }
    }

private:
    // One kept object. Only the lists that fit its type are filled; the others stay empty.
    struct Entry
    {
        QPointer<QObject> object;
        std::vector<std::pair<QMetaProperty, QVariant>> properties;
        QKeySequence shortcut;
        QStringList items;
        QStringList tips;
        std::vector<QVariant> headers;
        std::vector<QStringList> tree;
    };

    // The text properties a translation may name (PropertyWriter's list).
    static constexpr const char* kTextProperties[] = {"text", "title", "windowTitle", "toolTip", "statusTip",
                                                      "whatsThis", "placeholderText", "plainText", "iconText"};

    // Calls `set` only where `get(i)` differs from the kept text, for each i below both the kept
    // size and `count`.
    template <typename Get, typename Set>
    static void putBack(const QStringList& kept, int count, Get get, Set set)
    {
        for (int i = 0; i < kept.size() && i < count; ++i) {
            if (get(i) != kept[i])
                set(i, kept[i]);
        }
    }

    void keep(QObject* o)
    {
        Entry e;
        e.object = o;
        const QMetaObject* meta = o->metaObject();
        // A label given a text from a file is switched to plain text; put the format back first.
        if (qobject_cast<QLabel*>(o)) {
            // Read before the text properties, so it comes first in the list that restore walks.
            const QMetaProperty format = meta->property(meta->indexOfProperty("textFormat"));
            e.properties.emplace_back(format, format.read(o));
        }
        for (const char* name : kTextProperties) {
            const int index = meta->indexOfProperty(name);
            if (index < 0)
                continue;
            const QMetaProperty property = meta->property(index);
            // Only writable QString properties are kept. A name the class lacks, or a property of
            // another type, is skipped.
            if (property.isWritable() && property.metaType().id() == QMetaType::QString)
                e.properties.emplace_back(property, property.read(o));
        }
        if (auto* action = qobject_cast<QAction*>(o))
            e.shortcut = action->shortcut();
        if (auto* box = qobject_cast<QComboBox*>(o))
            for (int i = 0; i < box->count(); ++i)
                e.items << box->itemText(i);
        if (auto* list = qobject_cast<QListWidget*>(o))
            for (int i = 0; i < list->count(); ++i)
                e.items << list->item(i)->text();
        if (auto* bar = qobject_cast<QTabBar*>(o))
            for (int i = 0; i < bar->count(); ++i) {
                e.items << bar->tabText(i);
                e.tips << bar->tabToolTip(i);
            }
        if (auto* view = qobject_cast<QAbstractItemView*>(o); view && view->model())
            for (int i = 0; i < view->model()->columnCount(); ++i)
                e.headers.push_back(view->model()->headerData(i, Qt::Horizontal));
        if (auto* tree = qobject_cast<QTreeWidget*>(o))
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                QStringList texts;
                for (int c = 0; c < (*it)->columnCount(); ++c)
                    texts << (*it)->text(c);
                e.tree.push_back(texts);
            }
        // An object with nothing to keep is dropped, except an action. An action is kept for its
        // shortcut even when that is empty.
        const bool nothingToKeep = e.properties.empty() && e.items.empty() && e.tips.empty() && e.headers.empty()
                                   && e.tree.empty() && !qobject_cast<QAction*>(o);
        if (!nothingToKeep)
            entries_.push_back(std::move(e));
    }

    std::vector<Entry> entries_;
};

// The dictionary's texts a translation file can reach (those registered under a key), kept once and
// put back before the next input: the same as building the dictionary anew, without the cost.
class DictionaryTexts
{
public:
    // Copies each registered text in registry order. dict_ is a reference, so the dictionary must
    // outlive this object.
    explicit DictionaryTexts(const Dictionary& dict) : dict_(dict)
    {
        for (const TextRegistry::Pair& pair : dict.registry().pairs())
            kept_.push_back(*pair.text);
    }

    void restore() const
    {
        const QList<TextRegistry::Pair>& pairs = dict_.registry().pairs();
        // Texts are matched by index, so the registry must hold the same pairs in the same order.
        // Only texts that differ are assigned.
        for (qsizetype i = 0; i < pairs.size() && i < qsizetype(kept_.size()); ++i) {
            if (*pairs[i].text != kept_[std::size_t(i)])
                *pairs[i].text = kept_[std::size_t(i)];
        }
    }

private:
    const Dictionary& dict_;
    std::vector<QString> kept_;
};

} // namespace fuzz
