/*
 * An event filter on the window and its descendants turns wheel events into movements of the
 * scroll box's vertical bar, and child-added events carry the filter on to widgets that arrive
 * later.
 */
#include "entry/ui/wheelrouter.h"

#include <QChildEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

namespace tokki::entry {

WheelRouter::WheelRouter(QWidget* window, QScrollArea* scrollBox, int linePixels)
    : QObject(window), window_(window), scrollBox_(scrollBox), wheel_(linePixels) {
    Watch(window);
}

void WheelRouter::Watch(QWidget* widget) {
    // Qt keeps a filter installed only once per object, so watching a widget again does not scroll
    // twice.
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool WheelRouter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
        if (child && !child->isWindow())
            Watch(child);
    } else if (event->type() == QEvent::Wheel) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == window_) {
            const int pixels = wheel_.Turn(static_cast<QWheelEvent*>(event)->angleDelta().y());
            QScrollBar* bar = scrollBox_->verticalScrollBar();
            bar->setValue(bar->value() + pixels);
            // True ends the event here; otherwise the widget under the pointer would act on the
            // same turn.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tokki::entry
