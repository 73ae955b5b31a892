/*
 * Remembers the input event in progress by watching every event sent to a window, without
 * consuming any of them. A later call to needsFocusReturn reads that record, finds the item under
 * the press and walks up its parents looking for one that accepts focus. The record lasts until
 * the event loop runs again.
 */
#include "Torvel/UsagePicker/UsageOutsideClick.h"

#include <QGuiApplication>
#include <QInputEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace torvel {

namespace {

bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

// Descends one child at a time, mapping the scene point into each item's own coordinates, and
// returns the starting item when no child lies under the point.
QQuickItem* deepestAt(QQuickItem* item, QPointF scenePosition) {
    for (;;) {
        const QPointF local = item->mapFromScene(scenePosition);
        QQuickItem* child = item->childAt(local.x(), local.y());
        if (!child) return item;
        item = child;
    }
}

bool acceptsFocus(const QQuickItem* item) {
    if (item->activeFocusOnTab() || item->flags().testFlag(QQuickItem::ItemAcceptsInputMethod)) return true;
    // A control that a click focuses (Qt Quick Controls' focus policy).
    const QVariant policy = item->property("focusPolicy");
    // The policy is a set of bits: StrongFocus (11) contains ClickFocus (2) and passes, while
    // TabFocus (1) does not. An item without the property gives an invalid variant and fails.
    return policy.isValid() && (policy.toInt() & Qt::ClickFocus) != 0;
}

} // namespace

UsageOutsideClick& UsageOutsideClick::shared() {
    // The application object must exist before the first call, as it is both the parent and the
    // filter's target.
    static UsageOutsideClick* watch = [] {
        auto* created = new UsageOutsideClick();
        qApp->installEventFilter(created);
        return created;
    }();
    return *watch;
}

UsageOutsideClick::UsageOutsideClick() : QObject(qApp) {}

bool UsageOutsideClick::eventFilter(QObject* watched, QEvent* event) {
    // Every input event reaches the application's filter once as its window's event.
    auto* window = qobject_cast<QWindow*>(watched);
    if (!window || !isInput(event->type())) return false;
    Event seen;
    seen.type = event->type();
    seen.window = window;
    if (auto* mouse = dynamic_cast<QMouseEvent*>(event)) {
        seen.button = mouse->button();
        seen.position = mouse->position();
        seen.globalPosition = mouse->globalPosition();
    }
    now = seen;
    // One queued reset serves all events that arrive before it runs. A press followed at once by a
    // release leaves the release in the record and a single timer pending.
    if (!clearQueued) {
        clearQueued = true;
        QTimer::singleShot(0, this, [this] {
            clearQueued = false;
            now.reset();
        });
    }
    return false;
}

bool UsageOutsideClick::needsFocusReturn(const std::optional<Event>& event, const QWindow* popup) {
    if (!event) return true;
    if (event->type != QEvent::MouseButtonPress) return true;
    if (event->button != Qt::LeftButton && event->button != Qt::RightButton) return true;
    QWindow* window = event->window;
    QPointF position = event->position;
    // The recorded position belongs to the popup here, so it is mapped again for the window found.
    // If that is still the popup, the window becomes null and the focus goes back.
    if (window && window == popup) {
        window = QGuiApplication::topLevelAt(event->globalPosition.toPoint());
        if (window == popup) window = nullptr;
        if (window) position = window->mapFromGlobal(event->globalPosition);
    }
    auto* quick = qobject_cast<QQuickWindow*>(window);
    if (!quick || !quick->contentItem()) return true;
    for (const QQuickItem* item = deepestAt(quick->contentItem(), position); item; item = item->parentItem()) {
        if (acceptsFocus(item)) return false;
    }
    return true;
}

} // namespace torvel
