#include "Torvel/Card/Views/SessionCardAccessibility.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleObject>
#include <QQuickWindow>

namespace torvel {

namespace {

class CardElement : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit CardElement(SessionCardAccessibility* item) : QAccessibleObject(item) {}

    SessionCardAccessibility* item() const { return static_cast<SessionCardAccessibility*>(object()); }

    QAccessibleInterface* parent() const override {
        if (QQuickItem* above = item()->parentItem()) return QAccessible::queryAccessibleInterface(above);
        return item()->window() ? QAccessible::queryAccessibleInterface(item()->window()) : nullptr;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? item()->name() : QString();
    }
    QRect rect() const override {
        const QRectF local(0, 0, item()->width(), item()->height());
        const QRectF scene = item()->mapRectToScene(local);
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

    QStringList actionNames() const override {
        SessionCardModel* model = item()->model();
        return model ? model->property("accessibilityActions").toStringList() : QStringList();
    }
    QString localizedActionDescription(const QString& name) const override { return name; }
    void doAction(const QString& name) override {
        SessionCardModel* model = item()->model();
        if (!model) return;
        const int index = static_cast<int>(actionNames().indexOf(name));
        if (index >= 0) model->runAccessibilityAction(index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* cardElementFactory(const QString&, QObject* object) {
    if (auto* item = qobject_cast<SessionCardAccessibility*>(object)) return new CardElement(item);
    return nullptr;
}

} // namespace

SessionCardAccessibility::SessionCardAccessibility(QQuickItem* parent) : QQuickItem(parent) { install(); }

void SessionCardAccessibility::setModel(SessionCardModel* model) {
    if (cardModel == model) return;
    cardModel = model;
    Q_EMIT modelChanged();
}

void SessionCardAccessibility::setName(const QString& name) {
    if (nameValue == name) return;
    nameValue = name;
    Q_EMIT nameChanged();
}

void SessionCardAccessibility::install() {
    static const bool installed = [] {
        QAccessible::installFactory(cardElementFactory);
        return true;
    }();
    (void)installed;
}

} // namespace torvel
