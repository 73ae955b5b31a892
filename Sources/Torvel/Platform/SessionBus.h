#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

#include <optional>
#include <sys/types.h>

// The user's D-Bus session bus: the one way the app's own services and its clients of the
// desktop's services reach it. Every call takes the connection, so a test runs the same code on a
// private bus of its own and never on the desktop's.
namespace torvel::SessionBus {

// The session bus of this login; not connected where the session has none.
QDBusConnection connection();

enum class NameClaim {
    claimed,
    taken,        // another process holds it; nothing is queued and nothing is replaced
    unavailable,  // no bus, or the bus refused
};
NameClaim claimName(const QDBusConnection& bus, const QString& name);

// The user id of the process that sent `message`, as the bus daemon knows it; none when it cannot
// tell (a message that did not come over the bus, a sender that has left).
std::optional<uid_t> senderUser(const QDBusConnection& bus, const QDBusMessage& message);

} // namespace torvel::SessionBus
