#include "Torvel/List/GroupHeaderAccessibility.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleObject>
#include <QQuickWindow>

namespace torvel {

namespace {

class HeaderElement : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit HeaderElement(GroupHeaderAccessibility* item) : QAccessibleObject(item) {}

    GroupHeaderAccessibility* item() const { return static_cast<GroupHeaderAccessibility*>(object()); }

    QAccessibleInterface* parent() const override {
        if (QQuickItem* above = item()->parentItem()) return QAccessible::queryAccessibleInterface(above);
        return item()->window() ? QAccessible::queryAccessibleInterface(item()->window()) : nullptr;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return item()->name();
        if (kind == QAccessible::Value) return item()->value();
        return {};
    }
    QRect rect() const override {
        const QRectF scene = item()->mapRectToScene(QRectF(0, 0, item()->width(), item()->height()));
        if (!item()->window()) return scene.toRect();
        return QRect(item()->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !item()->isVisible();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return item()->actions(); }
    QString localizedActionDescription(const QString& name) const override { return name; }
    void doAction(const QString& name) override {
        const int index = static_cast<int>(item()->actions().indexOf(name));
        if (index >= 0) Q_EMIT item()->actionRequested(index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* headerElementFactory(const QString&, QObject* object) {
    if (auto* item = qobject_cast<GroupHeaderAccessibility*>(object)) return new HeaderElement(item);
    return nullptr;
}

} // namespace

GroupHeaderAccessibility::GroupHeaderAccessibility(QQuickItem* parent) : QQuickItem(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(headerElementFactory);
        return true;
    }();
    (void)installed;
}

} // namespace torvel
