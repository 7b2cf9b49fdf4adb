#pragma once
// The user adjustment grid's cells: buttons as in the other grids, and the automatic/manual mode
// drop-down in the header's cell (column 1, row 0).
#include "gui/config/ButtonCellDelegate.h"

#include <QStringList>

class UserAdjustmentDelegate : public ButtonCellDelegate
{
    Q_OBJECT
public:
    explicit UserAdjustmentDelegate(QObject* parent = nullptr);

    // The drop-down's entries: automatic first, manual second.
    QStringList modes;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    static bool isModeCell(const QModelIndex& index) { return index.row() == 0 && index.column() == 1; }

signals:
    // 0 automatic, 1 manual.
    void modeChosen(int mode) const;
};
