#include "gui/app/ScrolledContent.h"

#include <QEvent>

ScrolledContent::ScrolledContent(QWidget* content, QWidget* parent) : QWidget(parent), content_(content)
{
    content_->setParent(this);
    content_->move(0, 0);
}

QSize ScrolledContent::sizeHint() const
{
    return content_->sizeHint();
}

QSize ScrolledContent::minimumSizeHint() const
{
    return content_->minimumSizeHint();
}

bool ScrolledContent::event(QEvent* event)
{
    // The content's needs changed (it has no layout above it to tell): pass it on to the scroll area.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

void ScrolledContent::resizeEvent(QResizeEvent* event)
{
    content_->resize(size());
    QWidget::resizeEvent(event);
}
