#include "shell/droprouter.h"

#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QVariant>
#include <QWidget>

namespace orv {
namespace {

constexpr char kTargetProperty[] = "orvDropTarget"; // the list's entry, or -1 for a clearer

} // namespace

DropRouter::DropRouter(QObject* parent) : QObject(parent) {}

void DropRouter::registerList(QListWidget* list, Target target)
{
    lists_[target] = list;
    QWidget* area = list->viewport();
    area->setProperty(kTargetProperty, static_cast<int>(target));
    area->setMouseTracking(true);
    area->installEventFilter(this);
    // The frame around the viewport belongs to the list too.
    list->setProperty(kTargetProperty, static_cast<int>(target));
    list->setMouseTracking(true);
    list->installEventFilter(this);
}

void DropRouter::registerClearer(QWidget* control)
{
    control->setProperty(kTargetProperty, -1);
    control->setMouseTracking(true);
    control->installEventFilter(this);
    if (auto* scroll = qobject_cast<QAbstractScrollArea*>(control)) {
        scroll->viewport()->setProperty(kTargetProperty, -1);
        scroll->viewport()->setMouseTracking(true);
        scroll->viewport()->installEventFilter(this);
    }
}

void DropRouter::ClearDropTargets()
{
    flags_.fill(false);
}

void DropRouter::drop(const QStringList& paths)
{
    for (int t = 0; t < TargetCount; ++t)
        if (flags_[t] && lists_[t])
            lists_[t]->addItems(paths);
}

bool DropRouter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseMove)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // A move over a child reaches its parents too; only the control under the
    // mouse itself reacts, as each control has its own handler.
    const auto* move = static_cast<QMouseEvent*>(event);
    if (widget->childAt(move->position().toPoint()))
        return false;
    pointerOver(widget);
    return false;
}

void DropRouter::pointerOver(const QWidget* control)
{
    const QVariant target = control ? control->property(kTargetProperty) : QVariant();
    if (!target.isValid())
        return;
    ClearDropTargets();
    if (target.toInt() >= 0)
        flags_[static_cast<std::size_t>(target.toInt())] = true;
}

void DropRouter::dragMovedOver(QWidget* window, const QPoint& pos)
{
    // The control the mouse would be over: the deepest one, as for a move.
    QWidget* under = window->childAt(pos);
    pointerOver(under ? under : window);
}

} // namespace orv
