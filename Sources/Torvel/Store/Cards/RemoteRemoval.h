#pragma once

#include "Torvel/Store/StoreTopic.h"

#include <functional>
#include <string>

namespace torvel {

// The cards of a disconnected remote host go (Store/Cards/AppState+RemoteRemoval.cpp).
class AppStateRemoteRemoval : public StoreTopic<AppStateRemoteRemoval> {
public:
    void removeRemoteSessions(const std::string& hostId);
    std::function<void(const std::string& hostId)> remoteDisconnectHandler();
};

} // namespace torvel
