#pragma once
// The in-cell editors of the settings table's value column, chosen by row key: time, date,
// drop-down list (selection only), floating-point number and plain text. Only column 2 edits.
// A list reports the chosen item at once (listChosen), as the state list must act without Save.
#include "core/config/DeviceNameRule.h"
#include "gui/config/ButtonCellDelegate.h"

#include <QStringList>
#include <functional>

class SettingsRows;

class SettingsCellDelegate : public ButtonCellDelegate
{
    Q_OBJECT
public:
    enum class EditorKind { Text, Time, Date, List, Float };
    static EditorKind editorKind(const QString& key);
    // What the name cell's editor starts with, and becomes, when the name is 20 characters or more.
    static constexpr const char* kDefaultName = "Dorvat";
    static constexpr int kMaxNameLength = DeviceNameRule::kMaxLength;

    SettingsCellDelegate(const SettingsRows& rows, QObject* parent = nullptr);

    // Items of a list row, asked for every time its editor is prepared.
    std::function<QStringList(const QString& key)> listItems;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
    void listChosen(const QString& key, int item, const QString& text) const;
    // A name of 20 characters or more was refused and replaced.
    void nameRefused() const;

private:
    QString keyOf(const QModelIndex& index) const;

    const SettingsRows& rows_;
};
