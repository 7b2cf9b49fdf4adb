#include "gui/config/SettingsColumns.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QTableWidget>
#include <stdexcept>

namespace {

template<typename T>
T* require(QWidget& window, const char* name)
{
    T* child = window.findChild<T*>(QLatin1String(name));
    if (!child)
        throw std::logic_error(std::string("settings columns: the window has no ") + name);
    return child;
}

// settingsGap's height in the window's form.
constexpr int kGap = 6;

int shownHeight(const QWidget* widget)
{
    return widget->isHidden() ? 0 : widget->sizeHint().height();
}

} // namespace

SettingsColumns::SettingsColumns(QWidget& window, QObject* parent)
    : QObject(parent),
      viewport_(require<QScrollArea>(window, "settingsScroll")->viewport()),
      content_(require<QBoxLayout>(window, "settingsContentLayout")),
      column_(require<QBoxLayout>(window, "settingsColumn")),
      infoTitle_(require<QLabel>(window, "infoTitle")),
      infoTable_(require<QTableWidget>(window, "infoTable")),
      paramTitle_(require<QLabel>(window, "paramTitle")),
      pTable_(require<QTableWidget>(window, "pTable")),
      note_(require<QLabel>(window, "labcheckadj"))
{
    for (int i = 0; i < column_->count() && !gap_; ++i)
        gap_ = column_->itemAt(i)->spacerItem();
    viewport_->installEventFilter(this);
    // Hiding or showing a row resizes its section.
    connect(pTable_->verticalHeader(), &QHeaderView::sectionResized, this, &SettingsColumns::arrange);
    connect(pTable_->verticalHeader(), &QHeaderView::sectionCountChanged, this, &SettingsColumns::arrange);
}

bool SettingsColumns::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport_ && event->type() == QEvent::Resize)
        arrange();
    return QObject::eventFilter(watched, event);
}

int SettingsColumns::tableHeightNeeded() const
{
    int height = 2 * pTable_->frameWidth();
    for (int row = 0; row < pTable_->rowCount(); ++row)
        if (!pTable_->isRowHidden(row))
            height += pTable_->rowHeight(row);
    return height;
}

int SettingsColumns::roomBelowInfo() const
{
    const QMargins outer = content_->contentsMargins();
    const QMargins inner = column_->contentsMargins();
    // Title, table, gap, title, settings table, note: five gaps between six items.
    const int fixed = outer.top() + outer.bottom() + inner.top() + inner.bottom() + shownHeight(infoTitle_)
                      + infoTable_->maximumHeight() + shownHeight(paramTitle_) + shownHeight(note_)
                      + kGap + 5 * column_->spacing();
    return viewport_->height() - fixed;
}

void SettingsColumns::arrange()
{
    const bool beside = tableHeightNeeded() > roomBelowInfo();
    if (beside != beside_)
        moveInfo(beside);
}

void SettingsColumns::moveInfo(bool beside)
{
    beside_ = beside;
    if (beside) {
        column_->removeWidget(infoTitle_);
        column_->removeWidget(infoTable_);
        infoColumn_ = new QVBoxLayout;
        infoColumn_->setSpacing(column_->spacing());
        infoColumn_->addWidget(infoTitle_);
        infoColumn_->addWidget(infoTable_);
        infoColumn_->addStretch(1);
        content_->insertLayout(content_->indexOf(column_) + 1, infoColumn_);
        // Both titles on one line.
        if (gap_)
            gap_->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        column_->invalidate();
        return;
    }
    infoColumn_->removeWidget(infoTitle_);
    infoColumn_->removeWidget(infoTable_);
    content_->removeItem(infoColumn_);
    delete infoColumn_;
    infoColumn_ = nullptr;
    column_->insertWidget(0, infoTitle_);
    column_->insertWidget(1, infoTable_);
    if (gap_)
        gap_->changeSize(0, kGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column_->invalidate();
}
