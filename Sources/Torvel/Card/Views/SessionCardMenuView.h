#pragma once

#include "Torvel/Card/Views/SessionCardMenuCatcher.h"
#include "Torvel/Menus/ContextMenuView.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// The context menu view laid over a card: its menu is the card's, built from the latest host the
// card set on its catcher, and tracking is reported to that host.
// The base is named in full so that the QML tools find its type.
class SessionCardMenuView : public torvel::ContextMenuView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(torvel::SessionCardMenuCatcher* catcher READ catcher WRITE setCatcher NOTIFY catcherChanged)

public:
    explicit SessionCardMenuView(QQuickItem* parent = nullptr) : ContextMenuView(parent) {}

    SessionCardMenuCatcher* catcher() const { return menuCatcher; }
    // Also points the catcher's opener at this view.
    void setCatcher(SessionCardMenuCatcher* catcher);

    std::vector<MenuItem> makeMenu() override;
    void onTracking(bool isOpen) override;

Q_SIGNALS:
    void catcherChanged();

private:
    QPointer<SessionCardMenuCatcher> menuCatcher;
};

} // namespace torvel
