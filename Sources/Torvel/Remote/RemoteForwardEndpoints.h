#pragma once

#include <optional>
#include <string>

namespace torvel {

// Each remote host's reverse forward ends on a local socket of its own, so the listener that
// accepts a connection, not the payload, says which host an event came from.
class RemoteForwardEndpoints {
public:
    virtual ~RemoteForwardEndpoints() = default;
    // The local socket path to forward the host to, listening from now on; none when no socket
    // could be opened.
    virtual std::optional<std::string> openRemoteEndpoint(const std::string& hostId) = 0;
    // Stops listening for the host and removes its socket file.
    virtual void closeRemoteEndpoint(const std::string& hostId) = 0;
};

} // namespace torvel
