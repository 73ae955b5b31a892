#include "Torvel/Store/AppState.h"

#include <QPointer>

namespace torvel {

// Withdraws every card of a remote host that was disconnected, since no event of its sessions
// can arrive any more, then refreshes the derived state once.
void AppStateRemoteRemoval::removeRemoteSessions(const std::string& hostId) {
    AppState::ObservationBatch batch(store());
    // Only a card that really runs on a remote host is that host's: a blank host id marks a
    // local card, whatever id the manager hands over.
    std::vector<std::string> withdrawn;
    for (const auto& [sessionId, session] : store().sessionStore) {
        if (session.isRemote() && session.remoteHostId == hostId) withdrawn.push_back(sessionId);
    }
    for (const std::string& sessionId : withdrawn) store().removeSession(sessionId, StatusRemovalReason::cardWithdrawn);
    store().refreshDerivedState(store().now());
}

// For the remote-host manager's disconnect hook: calls `removeRemoteSessions` while the store
// lives and nothing after.
std::function<void(const std::string& hostId)> AppStateRemoteRemoval::remoteDisconnectHandler() {
    QPointer<AppState> self(&store());
    return [self](const std::string& hostId) {
        if (self) self->removeRemoteSessions(hostId);
    };
}

} // namespace torvel
