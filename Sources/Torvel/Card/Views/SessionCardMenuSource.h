#pragma once

#include "Torvel/Menus/SessionCardMenuHost.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace torvel {

// The card's menu host as its menu view reaches it: the card sets the host anew on every render,
// and a menu is built from the latest one only when it opens.
class SessionCardMenuSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The card makes its menu's source.")

public:
    explicit SessionCardMenuSource(QObject* parent = nullptr) : QObject(parent) {}

    void setHost(SessionCardMenuHost newHost) { current = std::move(newHost); }
    const SessionCardMenuHost& host() const { return current; }

private:
    SessionCardMenuHost current;
};

} // namespace torvel
