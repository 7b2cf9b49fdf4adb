/*
 * Paints a push button in each cell whose ButtonTextRole is not empty, optionally with a drop-down
 * arrow strip at the right, and turns mouse presses and releases on it into buttonClicked or
 * listRequested; cells without a caption go to FixedCellDelegate. pressed_ links the two events: a
 * press inside the button stores the cell and paints it sunken, and a release emits a click only
 * on that same cell and inside the button.
 */
#include "gui/config/ButtonCellDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

ButtonCellDelegate::ButtonCellDelegate(int fixedRows, int fixedColumns, QObject* parent)
    : FixedCellDelegate(fixedRows, fixedColumns, parent)
{
}

bool ButtonCellDelegate::hasButton(const QModelIndex& index)
{
    return !index.data(ButtonTextRole).toString().isEmpty();
}

QRect ButtonCellDelegate::buttonRect(const QRect& cell, bool listArrow, QSize size)
{
    QRect area = cell;
    if (listArrow)
        area.setRight(cell.right() - kArrowStrip);
    // The button keeps a 2-pixel margin left and right, fits within the cell's height less one,
    // and sits centred, e.g. a 100x20 cell at x 0 with size 45x18 gives a 45x18 button at x 27, y
    // 1.
    const int w = std::min(size.width(), std::max(0, area.width() - 4));
    const int h = std::min(size.height(), std::max(0, area.height() - 1));
    return QRect(area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2, w, h);
}

QRect ButtonCellDelegate::buttonRect(const QRect& cell, const QModelIndex& index)
{
    const QVariant size = index.data(ButtonSizeRole);
    // Cells without a ButtonSizeRole get the default kButtonWidth by kButtonHeight.
    return buttonRect(cell, index.data(ListArrowRole).toBool(),
                      size.isValid() ? size.toSize() : QSize(kButtonWidth, kButtonHeight));
}

void ButtonCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    if (!hasButton(index)) {
        FixedCellDelegate::paint(painter, option, index);
        return;
    }
    const bool listArrow = index.data(ListArrowRole).toBool();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();

    QStyleOptionButton button;
    button.rect = buttonRect(option.rect, index);
    button.text = index.data(ButtonTextRole).toString();
    button.palette = option.palette;
    button.fontMetrics = option.fontMetrics;
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    // The cell under a held press is drawn sunken instead of raised.
    if (pressed_.isValid() && pressed_ == index)
        button.state = QStyle::State_Enabled | QStyle::State_Sunken;
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);

    if (listArrow) {
        QStyleOption arrow;
        // The arrow sits in the last kArrowStrip pixels of the cell, inset by 7 pixels across and
        // 6 down.
        arrow.rect = QRect(option.rect.right() - kArrowStrip + 1, option.rect.y(), kArrowStrip,
                           option.rect.height())
                         .adjusted(7, 6, -7, -6);
        arrow.palette = option.palette;
        arrow.state = QStyle::State_Enabled;
        style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, widget);
    }
}

bool ButtonCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                     const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (!hasButton(index))
        return FixedCellDelegate::editorEvent(event, model, option, index);
    const bool listArrow = index.data(ListArrowRole).toBool();
    // Repaints happen only when the delegate's parent is a view.
    auto* view = qobject_cast<QAbstractItemView*>(parent());
    const auto repaint = [&] {
        if (view)
            view->viewport()->update(option.rect);
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Presses with other mouse buttons are consumed without any action.
        if (mouse->button() != Qt::LeftButton)
            return true;
        if (buttonRect(option.rect, index).contains(mouse->position().toPoint())) {
            pressed_ = index;
            repaint();
            return true;
        }
        if (listArrow) {
            emit listRequested(index.column(), index.row());
            return true;
        }
        // Presses outside the button are consumed too, so they do not reach the base class.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool wasPressed = pressed_.isValid() && pressed_ == index;
        pressed_ = QPersistentModelIndex();
        repaint();
        // Releasing after dragging off the button, or on another cell, clears the press without a
        // click.
        if (wasPressed && buttonRect(option.rect, index).contains(mouse->position().toPoint()))
            emit buttonClicked(index.column(), index.row());
        return true;
    }
    default:
        // Events other than a mouse press, double-click or release on a button cell are left
        // unhandled.
        return false;
    }
}
