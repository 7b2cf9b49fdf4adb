/*
 * Extends ButtonCellDelegate, with no fixed rows or columns, so that the header's mode cell edits
 * through a combo box while every other cell keeps the base behaviour. A choice is not written
 * into the model: setModelData emits modeChosen with the chosen index, and the listener lays the
 * cell out again.
 */
#include "gui/calibration/UserAdjustmentDelegate.h"

#include <QComboBox>

UserAdjustmentDelegate::UserAdjustmentDelegate(QObject* parent) : ButtonCellDelegate(0, 0, parent)
{
}

QWidget* UserAdjustmentDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const
{
    if (!isModeCell(index))
        return ButtonCellDelegate::createEditor(parent, option, index);
    auto* list = new QComboBox(parent);
    list->addItems(modes);
    // A choice takes effect at once, as a drop-down list of the grid does.
    connect(list, &QComboBox::activated, this, [this, list] {
        // createEditor is const, so the signals are emitted through a const_cast of this.
        emit const_cast<UserAdjustmentDelegate*>(this)->commitData(list);
        emit const_cast<UserAdjustmentDelegate*>(this)->closeEditor(list);
    });
    return list;
}

void UserAdjustmentDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* list = qobject_cast<QComboBox*>(editor);
    if (!list || !isModeCell(index)) {
        ButtonCellDelegate::setEditorData(editor, index);
        return;
    }
    // indexOf gives -1 for text not found in modes; clamped to 0, the list then starts on
    // automatic.
    list->setCurrentIndex(std::max(0, static_cast<int>(modes.indexOf(index.data().toString()))));
}

void UserAdjustmentDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                          const QModelIndex& index) const
{
    auto* list = qobject_cast<QComboBox*>(editor);
    if (!list || !isModeCell(index)) {
        ButtonCellDelegate::setModelData(editor, model, index);
        return;
    }
    emit modeChosen(list->currentIndex());
}
