/*
 * Answers accessibility questions about a Qt Quick item from the item's own state at the moment of
 * each call.
 */
#include "Torvel/Platform/QuickItemAccessible.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace torvel {

QuickItemAccessible::QuickItemAccessible(QQuickItem* item) : QAccessibleObject(item) {}

QQuickItem* QuickItemAccessible::item() const { return static_cast<QQuickItem*>(object()); }

QAccessibleInterface* QuickItemAccessible::parent() const {
    // The topmost item has no parent item, so its window's element carries the chain upward.
    if (QQuickItem* above = item()->parentItem()) return QAccessible::queryAccessibleInterface(above);
    return item()->window() ? QAccessible::queryAccessibleInterface(item()->window()) : nullptr;
}

QRect QuickItemAccessible::rect() const {
    const QRectF scene = item()->mapRectToScene(QRectF(0, 0, item()->width(), item()->height()));
    if (!item()->window()) return scene.toRect();
    // An item at scene (10, 20) in a window whose content starts at (100, 50) reports (110, 70).
    return QRect(item()->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
}

QAccessible::State QuickItemAccessible::state() const {
    QAccessible::State state;
    state.invisible = !item()->isVisible();
    return state;
}

// Qt finds the named actions only through this cast; other interface types get null.
void* QuickItemAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

} // namespace torvel
