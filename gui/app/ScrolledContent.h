#pragma once
// The window's content inside its scroll area. A scroll area takes a layout's height for its width
// as the least height it must show, and a layout with a word-wrapped label in it (the status line
// wraps its messages) sums its items' preferred heights for that: a message in the status line
// would bring up a scroll bar, and resize every page, at sizes where every control fits. The
// holder shows the content at its own size and gives the scroll area the content's minimum size
// only, so the window scrolls only below the size its controls need.
#include <QWidget>

class ScrolledContent : public QWidget
{
public:
    // Takes `content` as its child.
    explicit ScrolledContent(QWidget* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* content_;
};
