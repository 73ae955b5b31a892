/*
 * Carries one request and its reply over a Unix-domain stream socket, keeping no state between
 * calls. The path is checked first; connectSocket then opens a descriptor that the caller owns and
 * must close. The peer check has to come before any sending, because the owner of the socket file
 * does not show who listens on it. setTimeouts follows, since the connect limit would otherwise
 * stay in force for sending.
 */
#include "TorvelBridge/HookSocketClient.h"

#include "TorvelCore/Bridge/SocketPath.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace torvel::HookSocketClient {

namespace {

constexpr std::size_t receiveChunk = 4096;

} // namespace

bool isUsableSocketPath(const std::string& path, const BridgeDebugLog& log) {
    if (!SocketPath::fitsSunPath(path)) {
        log.append([&] {
            return "TORVEL_SOCKET_PATH is " + std::to_string(path.size()) + " bytes; sun_path holds " +
                   std::to_string(SocketPath::maximumPathBytes);
        });
        return false;
    }
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0 || !S_ISSOCK(facts.st_mode)) return false;
    if (facts.st_uid != ::getuid()) {
        log.append([&] {
            return "socket is owned by uid " + std::to_string(facts.st_uid) + ", not the current user " +
                   std::to_string(::getuid()) + "; not connecting";
        });
        return false;
    }
    return true;
}

std::optional<int> connectSocket(const std::string& path, std::int32_t timeoutMs, const BridgeDebugLog& log) {
    if (!SocketPath::fitsSunPath(path)) {
        log.append([&] {
            return "socket path is " + std::to_string(path.size()) + " bytes, sun_path holds " +
                   std::to_string(SocketPath::maximumPathBytes);
        });
        return std::nullopt;
    }
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return std::nullopt;

    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and at most 103 bytes are copied, so a zero byte always ends the
    // path.
    std::memcpy(address.sun_path, path.data(), std::min(path.size(), sunPathCapacity - 1));

    // A Unix-domain connect on Linux never reports "in progress": it either completes or waits for
    // room in the listener's backlog, and that wait is bounded by the send timeout.
    const timeval limit{static_cast<time_t>(timeoutMs / 1000), static_cast<suseconds_t>((timeoutMs % 1000) * 1000)};
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    // A limit of 1500 ms was set as 1 s and 500000 µs; one of 0 would mean no limit at all. On
    // failure the descriptor is closed here, as the caller gets none to close.
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return std::nullopt;
    }
    return socket;
}

bool peerIsCurrentUser(int socket, const BridgeDebugLog& log) {
    ucred peer {};
    socklen_t length = sizeof peer;
    // The kernel supplies these credentials, not the peer's own message. An answer of any other
    // length counts as unreadable and refuses the peer.
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof peer) {
        log.append([] { return std::string("socket peer credentials unreadable; not sending"); });
        return false;
    }
    if (peer.uid != ::getuid()) {
        log.append([&] {
            return "socket peer runs as uid " + std::to_string(peer.uid) + ", not the current user " +
                   std::to_string(::getuid()) + "; not sending";
        });
        return false;
    }
    return true;
}

// The kernel takes zero seconds as waiting without limit, not as giving up at once.
void setTimeouts(int socket, long sendSeconds, long receiveSeconds) {
    const timeval send{static_cast<time_t>(sendSeconds), 0};
    const timeval receive{static_cast<time_t>(receiveSeconds), 0};
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &send, sizeof send);
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &receive, sizeof receive);
}

void sendAll(int socket, std::string_view data) {
    while (!data.empty()) {
        const ssize_t sent = ::send(socket, data.data(), data.size(), MSG_NOSIGNAL);
        // The peer may take only part: when 4096 of 10000 bytes go out, the next round sends the
        // remaining 5904.
        if (sent > 0) {
            data.remove_prefix(static_cast<std::size_t>(sent));
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else {
            return;
        }
    }
}

std::string recvAll(int socket) {
    std::string received;
    char buffer[receiveChunk];
    for (;;) {
        // The receive timeout bounds each call, so the wait starts anew after every chunk.
        const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
        if (count > 0) {
            received.append(buffer, static_cast<std::size_t>(count));
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            // A count of 0 is the end of the stream; a timeout or error also ends here and keeps
            // what came before.
            return received;
        }
    }
}

} // namespace torvel::HookSocketClient
