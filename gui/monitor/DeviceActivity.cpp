#include "gui/monitor/DeviceActivity.h"

#include <QAction>
#include <QWidget>

namespace {

bool isEnabled(const QObject* target)
{
    if (const auto* action = qobject_cast<const QAction*>(target))
        return action->isEnabled();
    if (const auto* widget = qobject_cast<const QWidget*>(target))
        return widget->isEnabled();
    return false;
}

void setEnabled(QObject* target, bool enabled)
{
    if (auto* action = qobject_cast<QAction*>(target))
        action->setEnabled(enabled);
    else if (auto* widget = qobject_cast<QWidget*>(target))
        widget->setEnabled(enabled);
}

} // namespace

DeviceActivity::Operation::Operation(DeviceActivity& activity)
    : activity_(activity), granted_(!activity.busy())
{
    if (granted_)
        activity_.begin();
}

DeviceActivity::Operation::~Operation()
{
    if (granted_)
        activity_.end();
}

void DeviceActivity::disableWhileRunning(QObject* target)
{
    if (!target)
        return;
    for (const Held& held : std::as_const(held_)) {
        if (held.target == target)
            return;
    }
    held_.append({target, isEnabled(target)});
    if (operationRunning())
        setEnabled(target, false);
}

void DeviceActivity::begin()
{
    ++operations_;
    held_.removeIf([](const Held& held) { return held.target.isNull(); });
    for (Held& held : held_) {
        held.wasEnabled = isEnabled(held.target);
        setEnabled(held.target, false);
    }
    emit operationChanged(true);
}

void DeviceActivity::end()
{
    --operations_;
    for (const Held& held : std::as_const(held_)) {
        if (held.target)
            setEnabled(held.target, held.wasEnabled);
    }
    emit operationChanged(false);
}
