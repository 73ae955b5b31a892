#pragma once

#include <functional>
#include <memory>
#include <string>

namespace torvel {

class RemoteRemovalHost;

// The cards of a disconnected remote host go.
class RemoteRemoval {
public:
    explicit RemoteRemoval(RemoteRemovalHost& host) : host(host) {}

    void removeRemoteSessions(const std::string& hostId);
    // For the remote-host manager's disconnect hook: calls `removeRemoteSessions` while this
    // lives and nothing after.
    std::function<void(const std::string& hostId)> remoteDisconnectHandler();

private:
    RemoteRemovalHost& host;
    // Only its weak handles leave; they expire with this.
    std::shared_ptr<RemoteRemoval*> self = std::make_shared<RemoteRemoval*>(this);
};

} // namespace torvel
