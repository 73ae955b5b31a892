/*
 * Shows a card's menu view to assistive technologies as a nameless pane without children, whose
 * one action opens the menu in place. Once `install` has registered the factory, Qt gets these
 * objects from it, and each answer is read from the view when asked, so nothing here can go stale.
 */
#include "Torvel/Card/Views/SessionCardMenuAccessible.h"

#include "Torvel/Card/Views/SessionCardMenuView.h"

#include <QQuickWindow>

namespace torvel {

namespace {

QAccessibleInterface* forMenuView(const QString& className, QObject* object) {
    // Qt asks with the name of each class up the object's inheritance chain, so the name is
    // compared before the cast.
    if (className != QLatin1String("torvel::SessionCardMenuView")) return nullptr;
    auto* view = qobject_cast<SessionCardMenuView*>(object);
    return view ? new SessionCardMenuAccessible(view) : nullptr;
}

} // namespace

SessionCardMenuAccessible::SessionCardMenuAccessible(SessionCardMenuView* view) : QAccessibleObject(view) {}

void SessionCardMenuAccessible::install() {
    static const bool installed = [] {
        QAccessible::installFactory(forMenuView);
        return true;
    }();
    (void)installed;
}

SessionCardMenuView* SessionCardMenuAccessible::view() const { return static_cast<SessionCardMenuView*>(object()); }

QAccessibleInterface* SessionCardMenuAccessible::parent() const {
    if (QQuickItem* up = view()->parentItem()) return QAccessible::queryAccessibleInterface(up);
    return view()->window() ? QAccessible::queryAccessibleInterface(view()->window()) : nullptr;
}

QAccessibleInterface* SessionCardMenuAccessible::child(int) const { return nullptr; }
int SessionCardMenuAccessible::childCount() const { return 0; }
int SessionCardMenuAccessible::indexOfChild(const QAccessibleInterface*) const { return -1; }
QString SessionCardMenuAccessible::text(QAccessible::Text) const { return {}; }
QAccessible::Role SessionCardMenuAccessible::role() const { return QAccessible::Pane; }

QAccessible::State SessionCardMenuAccessible::state() const {
    QAccessible::State state;
    state.invisible = !view()->isVisible() || !view()->window() || !view()->window()->isVisible();
    return state;
}

QRect SessionCardMenuAccessible::rect() const {
    // Qt wants screen coordinates, so the scene rectangle is moved by the window's position: a
    // view at (10, 20) in a window at (100, 50) starts at (110, 70). Without a window there is no
    // place on screen, and the rectangle is empty.
    if (!view()->window()) return {};
    return view()->mapRectToScene(QRectF(0, 0, view()->width(), view()->height()))
        .translated(view()->window()->position())
        .toRect();
}

void* SessionCardMenuAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The base class does not offer the action interface, so without this cast Qt would find no
    // action on the view.
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return QAccessibleObject::interface_cast(type);
}

QStringList SessionCardMenuAccessible::actionNames() const {
    return view()->active() ? QStringList{showMenuAction()} : QStringList{};
}

void SessionCardMenuAccessible::doAction(const QString& actionName) {
    if (actionName == showMenuAction()) view()->popMenuInPlace();
}

QStringList SessionCardMenuAccessible::keyBindingsForAction(const QString&) const { return {}; }

} // namespace torvel
