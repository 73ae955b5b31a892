/*
 * Answers assistive technologies for a session card, with the name taken from the item and the
 * actions from its model at the moment of asking. Creating the first item registers the factory
 * with Qt, and Qt then gets a `CardElement` from it for each card item it asks about.
 */
#include "Torvel/Card/Views/SessionCardAccessibility.h"

#include "Torvel/Platform/QuickItemAccessible.h"

#include <QAccessible>

namespace torvel {

namespace {

class CardElement : public QuickItemAccessible {
public:
    explicit CardElement(SessionCardAccessibility* item) : QuickItemAccessible(item) {}

    SessionCardAccessibility* card() const { return static_cast<SessionCardAccessibility*>(item()); }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? card()->name() : QString();
    }
    QStringList actionNames() const override {
        SessionCardModel* model = card()->model();
        return model ? model->property("accessibilityActions").toStringList() : QStringList();
    }
    void doAction(const QString& name) override {
        SessionCardModel* model = card()->model();
        if (!model) return;
        // The name is turned back into its place in the list, because the model runs actions by
        // index. A name no longer listed gives -1 and nothing runs; of two equal names the first
        // is taken.
        const int index = static_cast<int>(actionNames().indexOf(name));
        if (index >= 0) model->runAccessibilityAction(index);
    }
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
