#pragma once
// Cell buttons drawn by the grid itself, centred, 170 × 20 pixels as the settings table's read,
// save and copy buttons unless the item's ButtonSizeRole (a QSize) asks for another size. A cell whose item carries ButtonTextRole shows the button; with
// ListArrowRole the button leaves a strip with an arrow at the right, and a click there asks for
// the cell's drop-down list. Header cells keep the look of FixedCellDelegate.
#include "gui/app/FixedCellDelegate.h"

#include <QPersistentModelIndex>

class ButtonCellDelegate : public FixedCellDelegate
{
    Q_OBJECT
public:
    static constexpr int ButtonTextRole = Qt::UserRole + 40;
    static constexpr int ListArrowRole = Qt::UserRole + 41;
    static constexpr int ButtonSizeRole = Qt::UserRole + 42;
    static constexpr int kButtonWidth = 170;
    static constexpr int kButtonHeight = 20;
    static constexpr int kArrowStrip = 24;

    ButtonCellDelegate(int fixedRows, int fixedColumns, QObject* parent = nullptr);

    static bool hasButton(const QModelIndex& index);
    static QRect buttonRect(const QRect& cell, bool listArrow,
                            QSize size = QSize(kButtonWidth, kButtonHeight));
    // The button of `index` inside `cell`, at its own size.
    static QRect buttonRect(const QRect& cell, const QModelIndex& index);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    void buttonClicked(int column, int row);
    void listRequested(int column, int row);

private:
    QPersistentModelIndex pressed_;
};
