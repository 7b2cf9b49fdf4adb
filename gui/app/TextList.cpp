#include "gui/app/TextList.h"

#include "gui/app/SafeText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

QStringList linesOf(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.split(QLatin1Char('\n'));
}

// Lines of a memo: paragraphs of its document. Editing through a cursor keeps their formatting.
class DocumentLines final : public TextList
{
public:
    explicit DocumentLines(QTextDocument* document) : document_(document) {}
    int count() const override { return document_->blockCount(); }
    void set(int index, int column, const QString& text) override
    {
        if (column != 0)
            return;
        QTextCursor cursor(document_->findBlockByNumber(index));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(text);
    }
    void setAll(const QString& text) override { document_->setPlainText(linesOf(text).join(QLatin1Char('\n'))); }

private:
    QTextDocument* document_;
};

class LabelLines final : public TextList
{
public:
    explicit LabelLines(QLabel* label) : label_(label) {}
    int count() const override { return int(linesOf(label_->text()).size()); }
    void set(int index, int column, const QString& text) override
    {
        if (column != 0)
            return;
        QStringList lines = linesOf(label_->text());
        lines[index] = text;
        safetext::setLabelText(*label_, lines.join(QLatin1Char('\n')));
    }
    void setAll(const QString& text) override
    {
        safetext::setLabelText(*label_, linesOf(text).join(QLatin1Char('\n')));
    }

private:
    QLabel* label_;
};

// A fixed set of entries (items, buttons of a radio group, tabs, headers): texts change, the
// count never does; a whole-list text with more lines than entries fills the entries there are.
class FixedTexts : public TextList
{
public:
    void set(int index, int column, const QString& text) override
    {
        if (column == 0)
            setText(index, text);
    }
    void setAll(const QString& text) override
    {
        const QStringList lines = linesOf(text);
        const int n = std::min(count(), int(lines.size()));
        for (int i = 0; i < n; ++i)
            setText(i, lines[i]);
    }

protected:
    virtual void setText(int index, const QString& text) = 0;
};

class ComboItems final : public FixedTexts
{
public:
    explicit ComboItems(QComboBox* box) : box_(box) {}
    int count() const override { return box_->count(); }

private:
    void setText(int index, const QString& text) override { box_->setItemText(index, text); }
    QComboBox* box_;
};

class ListItems final : public FixedTexts
{
public:
    explicit ListItems(QListWidget* list) : list_(list) {}
    int count() const override { return list_->count(); }

private:
    void setText(int index, const QString& text) override { list_->item(index)->setText(text); }
    QListWidget* list_;
};

// A radio group's items are the buttons it holds, in the order they were created.
class GroupButtons final : public FixedTexts
{
public:
    explicit GroupButtons(QWidget* group)
        : buttons_(group->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
    {
    }
    int count() const override { return int(buttons_.size()); }

private:
    void setText(int index, const QString& text) override { buttons_[index]->setText(text); }
    QList<QAbstractButton*> buttons_;
};

class TabTexts final : public FixedTexts
{
public:
    explicit TabTexts(QTabBar* bar) : bar_(bar) {}
    int count() const override { return bar_->count(); }

private:
    void setText(int index, const QString& text) override { bar_->setTabText(index, text); }
    QTabBar* bar_;
};

class HeaderLabels final : public FixedTexts
{
public:
    explicit HeaderLabels(QAbstractItemView* view) : view_(view) {}
    int count() const override { return view_->model()->columnCount(); }

private:
    void setText(int index, const QString& text) override
    {
        // A table widget's model does not create missing header items itself.
        if (auto* table = qobject_cast<QTableWidget*>(view_); table && !table->horizontalHeaderItem(index))
            table->setHorizontalHeaderItem(index, new QTableWidgetItem(text));
        else
            view_->model()->setHeaderData(index, Qt::Horizontal, text, Qt::DisplayRole);
    }
    QAbstractItemView* view_;
};

// Tree nodes in display order (parents before their children); column 1 is the first sub-item.
class TreeItems final : public TextList
{
public:
    explicit TreeItems(QTreeWidget* tree)
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            items_.append(*it);
        columns_ = tree->columnCount();
    }
    int count() const override { return int(items_.size()); }
    void set(int index, int column, const QString& text) override
    {
        if (column >= 0 && column < columns_)
            items_[index]->setText(column, text);
    }
    void setAll(const QString& text) override
    {
        const QStringList lines = linesOf(text);
        const int n = std::min(count(), int(lines.size()));
        for (int i = 0; i < n; ++i)
            items_[i]->setText(0, lines[i]);
    }

private:
    QList<QTreeWidgetItem*> items_;
    int columns_ = 0;
};

QTextDocument* documentOf(QObject* target)
{
    if (auto* edit = qobject_cast<QPlainTextEdit*>(target))
        return edit->document();
    if (auto* edit = qobject_cast<QTextEdit*>(target))
        return edit->document();
    return nullptr;
}

bool is(QStringView property, const char* name)
{
    return property.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

std::unique_ptr<TextList> TextList::of(QObject* target, QStringView property)
{
    if (is(property, "Lines") || is(property, "Strings")) {
        if (QTextDocument* document = documentOf(target))
            return std::make_unique<DocumentLines>(document);
        if (auto* label = qobject_cast<QLabel*>(target))
            return std::make_unique<LabelLines>(label);
        return nullptr;
    }
    if (is(property, "Items")) {
        if (auto* box = qobject_cast<QComboBox*>(target))
            return std::make_unique<ComboItems>(box);
        if (auto* list = qobject_cast<QListWidget*>(target))
            return std::make_unique<ListItems>(list);
        if (auto* tree = qobject_cast<QTreeWidget*>(target))
            return std::make_unique<TreeItems>(tree);
        if (auto* group = qobject_cast<QGroupBox*>(target))
            return std::make_unique<GroupButtons>(group);
        return nullptr;
    }
    if (is(property, "Tabs")) {
        if (auto* tabs = qobject_cast<QTabWidget*>(target))
            return std::make_unique<TabTexts>(tabs->tabBar());
        if (auto* bar = qobject_cast<QTabBar*>(target))
            return std::make_unique<TabTexts>(bar);
        return nullptr;
    }
    if (is(property, "Columns")) {
        if (auto* view = qobject_cast<QAbstractItemView*>(target); view && view->model())
            return std::make_unique<HeaderLabels>(view);
        return nullptr;
    }
    return nullptr;
}
