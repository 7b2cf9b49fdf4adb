#include "gui/app/PropertyWriter.h"

#include "core/text/TranslationFile.h"
#include "gui/app/SafeText.h"
#include "gui/app/TextList.h"

#include <QAction>
#include <QDockWidget>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMetaProperty>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

#include <optional>

namespace {

bool is(const QString& name, const char* other)
{
    return name.compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
}

// The tab widget that shows `page` as one of its tabs, with the tab's index.
std::optional<std::pair<QTabWidget*, int>> tabOf(QObject* page)
{
    auto* widget = qobject_cast<QWidget*>(page);
    auto* stack = widget ? qobject_cast<QStackedWidget*>(widget->parentWidget()) : nullptr;
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (!tabs)
        return std::nullopt;
    const int index = tabs->indexOf(widget);
    if (index < 0)
        return std::nullopt;
    return std::make_pair(tabs, index);
}

// Qt's text properties a file may name directly; everything else is not a translation.
constexpr const char* kTextProperties[] = {"text", "title", "windowTitle", "toolTip", "statusTip",
                                           "whatsThis", "placeholderText", "plainText", "iconText"};

bool isStringProperty(QObject* target, const char* property)
{
    const int index = target->metaObject()->indexOfProperty(property);
    if (index < 0)
        return false;
    const QMetaProperty meta = target->metaObject()->property(index);
    return meta.isWritable() && meta.metaType().id() == QMetaType::QString;
}

} // namespace

QString PropertyWriter::unescape(QString text)
{
    return TranslationFile::unescape(std::move(text));
}

bool PropertyWriter::writeAttribute(const QString& name, const QString& value) const
{
    // The name identifies the component; renaming it would break every later lookup.
    if (is(name, "Name") || is(name, "objectName"))
        return false;
    const QString text = unescape(value);
    if (is(name, "Caption"))
        return writeCaption(text);
    if (is(name, "Hint"))
        return writeHint(text);
    if (is(name, "Text"))
        return writeText(text);
    if (is(name, "Title"))
        return writeTitle(text);
    if (is(name, "TextHint"))
        return writeString("placeholderText", text);
    return writeQtProperty(name, text);
}

bool PropertyWriter::writeCaption(const QString& text) const
{
    if (const auto tab = tabOf(target_)) {
        tab->first->setTabText(tab->second, text);
        return true;
    }
    // A menu is a window too, but its caption is its title.
    if (qobject_cast<QGroupBox*>(target_) || qobject_cast<QMenu*>(target_))
        return writeString("title", text);
    auto* widget = qobject_cast<QWidget*>(target_);
    if (widget && (widget->isWindow() || qobject_cast<QDockWidget*>(widget))) {
        widget->setWindowTitle(text);
        return true;
    }
    return writeString("text", text) || writeString("title", text);
}

bool PropertyWriter::writeHint(const QString& text) const
{
    if (const auto tab = tabOf(target_))
        tab->first->setTabToolTip(tab->second, safetext::literalToolTip(text));
    return writeString("toolTip", text);
}

bool PropertyWriter::writeText(const QString& text) const
{
    return writeString("text", text) || writeString("plainText", text) || writeCaption(text);
}

bool PropertyWriter::writeTitle(const QString& text) const
{
    return writeString("title", text) || writeCaption(text);
}

bool PropertyWriter::writeQtProperty(const QString& name, const QString& value) const
{
    for (const char* property : kTextProperties) {
        if (is(name, property))
            return writeString(property, value);
    }
    // Menu short-cuts are written as text ("Ctrl+D").
    if (is(name, "shortcut") || is(name, "ShortCut")) {
        auto* action = qobject_cast<QAction*>(target_);
        const QKeySequence keys = QKeySequence::fromString(value, QKeySequence::PortableText);
        if (!action || (keys.isEmpty() && !value.isEmpty()))
            return false;
        action->setShortcut(keys);
        return true;
    }
    return false;
}

bool PropertyWriter::writeString(const char* property, const QString& text) const
{
    if (!isStringProperty(target_, property))
        return false;
    const QByteArray name(property);
    if (name == "text") {
        if (auto* label = qobject_cast<QLabel*>(target_)) {
            safetext::setLabelText(*label, text);
            return true;
        }
    }
    if (name == "toolTip" || name == "whatsThis")
        return target_->setProperty(property, safetext::literalToolTip(text));
    return target_->setProperty(property, text);
}

bool PropertyWriter::writeElement(const TranslationNode& element) const
{
    const auto list = TextList::of(target_, element.name);
    if (!list)
        return false;
    if (element.hasCdata) {
        list->setAll(element.cdata);
        return true;
    }
    for (const TranslationNode& item : element.children) {
        bool ok = false;
        const int index = item.attribute(u"Index").toInt(&ok);
        if (!ok || index < 0 || index >= list->count())
            continue;
        const QString columnText = item.attribute(u"Column");
        const int column = columnText.isNull() ? 0 : columnText.toInt(&ok);
        if (!ok)
            continue;
        // A collection item (a column) carries its text as Caption; a list entry as Value.
        QString text = item.attribute(u"Value");
        for (const char16_t* alternative : {u"Caption", u"Text", u"Title"}) {
            if (text.isNull())
                text = item.attribute(alternative);
        }
        if (!text.isNull())
            list->set(index, column, unescape(text));
    }
    return true;
}
