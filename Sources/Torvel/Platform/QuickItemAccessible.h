#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleObject>

class QQuickItem;

namespace torvel {

// A view item's one accessibility element: a childless button with named actions, which Qt
// Quick's own elements cannot carry. Subclasses give its texts and actions.
class QuickItemAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit QuickItemAccessible(QQuickItem* item);

    QQuickItem* item() const;

    QAccessibleInterface* parent() const override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QRect rect() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QString localizedActionDescription(const QString& name) const override { return name; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

} // namespace torvel
