#pragma once

#include "TorvelCore/Bridge/BridgeDebugLog.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The bridge's end of the hook socket: one request per connection, ended by a half-close, then
// one reply read to the end of the stream.
namespace torvel::HookSocketClient {

// The path field of a socket address holds 104 bytes with the terminating zero on every platform
// the bridge and the app agree on.
inline constexpr std::size_t sunPathCapacity = 104;

// Before anything is read: a path that cannot fit an address is logged; a path that does not name a
// socket is silently refused (no app running); a socket that another user made is refused and
// logged, since the default path lies in the shared /tmp. Links are followed.
bool isUsableSocketPath(const std::string& path, const BridgeDebugLog& log);

// A connected, blocking stream socket, or none when nothing accepts within `timeoutMs`.
std::optional<int> connectSocket(const std::string& path, std::int32_t timeoutMs, const BridgeDebugLog& log);

// The process at the other end runs as this user. Another user's listener, however it got the
// path, must never see a hook payload. The reason of a refusal goes to the log.
bool peerIsCurrentUser(int socket, const BridgeDebugLog& log);

// Whole seconds, no microseconds.
void setTimeouts(int socket, long sendSeconds, long receiveSeconds);

// Sends as much as the peer takes; an early stop is not reported (the server then sees a
// truncated request). Never raises SIGPIPE.
void sendAll(int socket, std::string_view data);

// Everything received until the end of the stream, an error or the receive timeout.
std::string recvAll(int socket);

} // namespace torvel::HookSocketClient
