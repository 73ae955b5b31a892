#pragma once

#include "Torvel/Card/Views/SessionCardMenuSource.h"
#include "Torvel/Menus/ContextMenuView.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// The context menu view laid over a card: its menu is the card's, built from the latest host the
// card set on its source, and tracking is reported to that host.
// The base is named in full so that the QML tools find its type.
class SessionCardMenuView : public torvel::ContextMenuView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(torvel::SessionCardMenuSource* source READ source WRITE setSource NOTIFY sourceChanged)

public:
    explicit SessionCardMenuView(QQuickItem* parent = nullptr) : ContextMenuView(parent) {}

    SessionCardMenuSource* source() const { return menuSource; }
    void setSource(SessionCardMenuSource* source);

    std::vector<MenuItem> makeMenu() override;
    void onTracking(bool isOpen) override;

Q_SIGNALS:
    void sourceChanged();

private:
    QPointer<SessionCardMenuSource> menuSource;
};

} // namespace torvel
