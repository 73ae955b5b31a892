/*
 * Gives assistive technologies an interface for each UsageAccessibleElement. Qt asks the installed
 * factory, which wraps the item in an `Element`; that reads name and value live from the item and
 * turns the press action into its `pressed` signal.
 */
#include "Torvel/UsagePicker/UsageAccessibleElement.h"

#include "Torvel/Platform/QuickItemAccessible.h"

#include <QAccessible>

namespace torvel {

namespace {

class Element : public QuickItemAccessible {
public:
    explicit Element(UsageAccessibleElement* item) : QuickItemAccessible(item) {}

    UsageAccessibleElement* element() const { return static_cast<UsageAccessibleElement*>(item()); }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return element()->name();
        if (kind == QAccessible::Value) return element()->value();
        return {};
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction()) Q_EMIT element()->pressed();
    }
};

QAccessibleInterface* elementFactory(const QString&, QObject* object) {
    if (auto* item = qobject_cast<UsageAccessibleElement*>(object)) return new Element(item);
    // Null lets Qt go on to other factories for objects of other types.
    return nullptr;
}

} // namespace

UsageAccessibleElement::UsageAccessibleElement(QQuickItem* parent) : QQuickItem(parent) {
    // A function-local static runs the installation once, with the first element constructed.
    static const bool installed = [] {
        QAccessible::installFactory(elementFactory);
        return true;
    }();
    (void)installed;
}

} // namespace torvel
