#pragma once

#include "Torvel/Menus/SessionCardMenuHost.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace torvel {

class SessionCardMenuOpener;

// What the card's menu view builds its menu from: the card sets its host anew on every render, and
// a menu is built from the latest one only when it opens. The view points the opener at itself.
class SessionCardMenuCatcher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The card makes its menu's catcher.")

public:
    explicit SessionCardMenuCatcher(QObject* parent = nullptr) : QObject(parent) {}

    void setHost(SessionCardMenuHost newHost) { current = std::move(newHost); }
    const SessionCardMenuHost& host() const { return current; }

    SessionCardMenuOpener* opener() const { return openerObject; }
    void setOpener(SessionCardMenuOpener* opener) { openerObject = opener; }

private:
    SessionCardMenuHost current;
    QPointer<SessionCardMenuOpener> openerObject;
};

} // namespace torvel
