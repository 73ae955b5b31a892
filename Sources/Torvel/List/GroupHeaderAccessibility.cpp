/*
 * Gives a group header item one accessibility element: Qt asks the installed factory for an
 * interface, which answers name, value and actions straight from the item's properties. A chosen
 * action goes back out as the item's actionRequested signal.
 */
#include "Torvel/List/GroupHeaderAccessibility.h"

#include "Torvel/Platform/QuickItemAccessible.h"

#include <QAccessible>

namespace torvel {

namespace {

class HeaderElement : public QuickItemAccessible {
public:
    explicit HeaderElement(GroupHeaderAccessibility* item) : QuickItemAccessible(item) {}

    GroupHeaderAccessibility* header() const { return static_cast<GroupHeaderAccessibility*>(item()); }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return header()->name();
        if (kind == QAccessible::Value) return header()->value();
        return {};
    }
    QStringList actionNames() const override { return header()->actions(); }
    void doAction(const QString& name) override {
        // Found by name, so of two equal names the first is reached; a name not in the list gives
        // -1 and nothing is emitted.
        const int index = static_cast<int>(header()->actions().indexOf(name));
        if (index >= 0) Q_EMIT header()->actionRequested(index);
    }
};

// Null for other objects leaves them to the other installed factories.
QAccessibleInterface* headerElementFactory(const QString&, QObject* object) {
    if (auto* item = qobject_cast<GroupHeaderAccessibility*>(object)) return new HeaderElement(item);
    return nullptr;
}

} // namespace

GroupHeaderAccessibility::GroupHeaderAccessibility(QQuickItem* parent) : QQuickItem(parent) {
    // A function-local static runs once in the process, so a thousand headers still install one
    // factory.
    static const bool installed = [] {
        QAccessible::installFactory(headerElementFactory);
        return true;
    }();
    (void)installed;
}

} // namespace torvel
