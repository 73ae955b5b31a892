#pragma once

#include <QAccessibleObject>
#include <QStringList>

namespace torvel {

class ContextMenuView;

// A context menu view to accessibility: its one action, show menu, opens the menu at the view's
// corner as the pointer gestures do. Qt asks the factory for each class up an object's chain, so
// every subclass of the view is answered here.
class ContextMenuAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit ContextMenuAccessible(ContextMenuView* view);

    // Makes every menu view reachable this way; once per run.
    static void install();

    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QRect rect() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    ContextMenuView* view() const;
};

} // namespace torvel
