/*
 * Shows the placeholder card while a Cowork presence is seen and no task card counts, and removes
 * it otherwise. A refresh probes on a pool thread and queues its finding to the main thread, where
 * integrateCoworkPresence applies it. One shared flag both marks a check as running and carries
 * its cancellation.
 */
#include "Torvel/Discovery/CoworkPresenceCard.h"

#include "TorvelCore/Discovery/CoworkPresence.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

namespace torvel {

CoworkPresenceCard::CoworkPresenceCard(CoworkPresenceHost& host, std::shared_ptr<const CoworkVMProbe> probe,
                                       QObject* parent)
    : QObject(parent), host(host), probe(std::move(probe)) {}

CoworkPresenceCard::~CoworkPresenceCard() { cancel(); }

void CoworkPresenceCard::integrateCoworkPresence(const std::optional<DiscoveredSession>& presence) {
    // With Cowork off, a presence counts as not seen, so the placeholder goes even if a scan found
    // one.
    const std::optional<DiscoveredSession> seen = host.coworkEnabled() ? presence : std::nullopt;
    const int taskCards = host.integrateCoworkAuditSessions(seen.has_value());
    const std::string key(CoworkPresence::presenceSessionId);
    if (!seen || taskCards > 0) {
        if (host.hasCard(key)) host.removeEndedSession(key);
        return;
    }
    host.integrateDiscovered({*seen});
}

void CoworkPresenceCard::refreshCoworkPresence() {
    if (!host.coworkEnabled()) {
        integrateCoworkPresence(std::nullopt);
        return;
    }
    if (coworkPresenceWalkTask) return;
    // If check 1 is cancelled and check 2 starts, the late result of 1 finds the counter at 2 and
    // leaves the new handle alone.
    const std::uint64_t generation = ++coworkPresenceWalkGeneration;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    coworkPresenceWalkTask = cancelled;
    QPointer<CoworkPresenceCard> self(this);
    // The probe's shared pointer is copied in, so the probe outlives the card if the check does.
    QThreadPool::globalInstance()->start([self, probe = probe, cancelled, generation] {
        std::vector<DiscoveredSession> found = CoworkPresence::findActiveCoworkSessions(*probe);
        if (cancelled->load()) return;
        std::optional<DiscoveredSession> presence;
        if (!found.empty()) presence = std::move(found.front());
        // The pointer is only tested on the main thread, inside the queued call.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, cancelled, generation, presence = std::move(presence)] {
                if (!self) return;
                // A newer check owns the handle; this one only clears its own.
                if (self->coworkPresenceWalkGeneration == generation) self->coworkPresenceWalkTask.reset();
                // The flag is read again because a cancel may arrive after the pool thread's test
                // but before this queued call.
                if (!cancelled->load()) self->integrateCoworkPresence(presence);
            },
            Qt::QueuedConnection);
    });
}

void CoworkPresenceCard::cancel() {
    if (coworkPresenceWalkTask) coworkPresenceWalkTask->store(true);
    coworkPresenceWalkTask.reset();
}

} // namespace torvel
