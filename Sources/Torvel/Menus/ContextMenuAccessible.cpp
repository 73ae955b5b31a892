/*
 * Answers accessibility queries about context menu views. A factory registered with Qt wraps a
 * view, and the wrapper reads the view's window, geometry and active flag at the time of each
 * query, holding no copy of them. The view is presented as a pane without text or children, and
 * its action goes through popMenuInPlace, so the menu opens on a later turn of the event loop.
 */
#include "Torvel/Menus/ContextMenuAccessible.h"

#include "Torvel/Menus/ContextMenuView.h"

#include <QQuickWindow>

namespace torvel {

namespace {

QAccessibleInterface* forMenuView(const QString& className, QObject* object) {
    // The name must match exactly, namespace included. A subclass such as GroupHeaderMenuView is
    // declined under its own name and accepted when Qt goes on to ask about its base.
    if (className != QLatin1String("torvel::ContextMenuView")) return nullptr;
    auto* view = qobject_cast<ContextMenuView*>(object);
    return view ? new ContextMenuAccessible(view) : nullptr;
}

} // namespace

ContextMenuAccessible::ContextMenuAccessible(ContextMenuView* view) : QAccessibleObject(view) {}

void ContextMenuAccessible::install() {
    // The static's initializer runs once, so the first view constructed registers the factory and
    // later constructors add no second registration.
    static const bool installed = [] {
        QAccessible::installFactory(forMenuView);
        return true;
    }();
    (void)installed;
}

// The static cast holds because the constructor takes nothing but a ContextMenuView.
ContextMenuView* ContextMenuAccessible::view() const { return static_cast<ContextMenuView*>(object()); }

QAccessibleInterface* ContextMenuAccessible::parent() const {
    if (QQuickItem* up = view()->parentItem()) return QAccessible::queryAccessibleInterface(up);
    return view()->window() ? QAccessible::queryAccessibleInterface(view()->window()) : nullptr;
}

QAccessibleInterface* ContextMenuAccessible::child(int) const { return nullptr; }
int ContextMenuAccessible::childCount() const { return 0; }
int ContextMenuAccessible::indexOfChild(const QAccessibleInterface*) const { return -1; }
QString ContextMenuAccessible::text(QAccessible::Text) const { return {}; }
QAccessible::Role ContextMenuAccessible::role() const { return QAccessible::Pane; }

QAccessible::State ContextMenuAccessible::state() const {
    QAccessible::State state;
    state.invisible = !view()->isVisible() || !view()->window() || !view()->window()->isVisible();
    return state;
}

QRect ContextMenuAccessible::rect() const {
    if (!view()->window()) return {};
    // Scene coordinates count from the window's corner, so the window's position is added: a view
    // at (10, 20) in a window at (300, 40) reports (310, 60).
    return view()->mapRectToScene(QRectF(0, 0, view()->width(), view()->height()))
        .translated(view()->window()->position())
        .toRect();
}

void* ContextMenuAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Qt finds the show-menu action only through this cast; the base class does not know that this
    // class has an action interface.
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return QAccessibleObject::interface_cast(type);
}

QStringList ContextMenuAccessible::actionNames() const {
    // An inactive view offers no action, in step with popMenuInPlace, which refuses in that state.
    return view()->active() ? QStringList{showMenuAction()} : QStringList{};
}

void ContextMenuAccessible::doAction(const QString& actionName) {
    if (actionName == showMenuAction()) view()->popMenuInPlace();
}

QStringList ContextMenuAccessible::keyBindingsForAction(const QString&) const { return {}; }

} // namespace torvel
