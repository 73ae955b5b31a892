#include "Torvel/Store/Cards/RemoteRemoval.h"

#include "Torvel/Store/Cards/RemoteRemovalHost.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Store/StoreOperation.h"

#include <vector>

namespace torvel {

// Withdraws every card of a remote host that was disconnected, since no event of its sessions
// can arrive any more, then refreshes the derived state once.
void RemoteRemoval::removeRemoteSessions(const std::string& hostId) {
    StoreCards& cards = host.cards();
    StoreOperation operation(cards);
    // Only a card that really runs on a remote host is that host's: a blank host id marks a
    // local card, whatever id the manager hands over.
    std::vector<std::string> withdrawn;
    for (const auto& [sessionId, session] : cards.sessionMap()) {
        if (session.isRemote() && session.remoteHostId == hostId) withdrawn.push_back(sessionId);
    }
    for (const std::string& sessionId : withdrawn) cards.removeSession(sessionId, StatusRemovalReason::cardWithdrawn);
    host.refreshDerivedState(cards.now());
}

std::function<void(const std::string& hostId)> RemoteRemoval::remoteDisconnectHandler() {
    return [weak = std::weak_ptr<RemoteRemoval*>(self)](const std::string& hostId) {
        if (const std::shared_ptr<RemoteRemoval*> removal = weak.lock()) (*removal)->removeRemoteSessions(hostId);
    };
}

} // namespace torvel
