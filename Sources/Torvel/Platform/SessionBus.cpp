/*
 * Claims a name on a given bus and asks its daemon who sent a message, turning each failed call
 * into a plain value.
 */
#include "Torvel/Platform/SessionBus.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace torvel::SessionBus {

QDBusConnection connection() { return QDBusConnection::sessionBus(); }

NameClaim claimName(const QDBusConnection& bus, const QString& name) {
    if (!bus.isConnected() || !bus.interface()) return NameClaim::unavailable;
    // Waits for the daemon's answer, so the calling thread stands still until then.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        name, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) return NameClaim::unavailable;
    return reply.value() == QDBusConnectionInterface::ServiceRegistered ? NameClaim::claimed : NameClaim::taken;
}

std::optional<uid_t> senderUser(const QDBusConnection& bus, const QDBusMessage& message) {
    // An empty service name leaves nobody to ask the daemon about.
    if (!bus.isConnected() || !bus.interface() || message.service().isEmpty()) return std::nullopt;
    const QDBusReply<uint> reply = bus.interface()->serviceUid(message.service());
    if (!reply.isValid()) return std::nullopt;
    return static_cast<uid_t>(reply.value());
}

} // namespace torvel::SessionBus
