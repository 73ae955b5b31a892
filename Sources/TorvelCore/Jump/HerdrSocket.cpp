/*
 * Opens Unix stream connections and writes to them, with waits bounded by a deadline. Because the
 * deadline is a point in time and not a duration, passing one to connect and then to writeAll
 * makes them share a single budget. Both sleep in waitReady when the kernel is not ready. connect
 * closes its descriptor when it fails, whereas writeAll leaves it open for the caller to close.
 */
#include "TorvelCore/Jump/HerdrSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace torvel::HerdrSocket {

namespace {

constexpr double longestPollMilliseconds = 60000;

Connection failed(int descriptor, ConnectError error) {
    if (descriptor >= 0) ::close(descriptor);
    return Connection{-1, error, 0};
}

} // namespace

bool fitsAddress(std::string_view path) { return !path.empty() && path.size() <= longestPath; }

Deadline deadlineAfter(double seconds) {
    // NaN and negative infinity give 0 and positive infinity 1e9 seconds; the cap keeps the cast
    // within the clock's integer ticks.
    const double bounded = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 1e9) : (seconds > 0 ? 1e9 : 0.0);
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(bounded));
}

bool waitReady(int descriptor, short events, Deadline deadline) {
    for (;;) {
        const double remaining =
            std::chrono::duration<double, std::milli>(deadline - std::chrono::steady_clock::now()).count();
        if (remaining <= 0) return false;
        pollfd waiting{descriptor, events, 0};
        // Rounding up makes 0.3 ms left a 1 ms poll; a timeout of 0 would return at once. The cap
        // also keeps the cast within int.
        const int timeout = static_cast<int>(std::ceil(std::min(remaining, longestPollMilliseconds)));
        const int ready = ::poll(&waiting, 1, timeout);
        // poll also reports errors and hang-ups nobody asked for, so true means only that the next
        // call will not block.
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

Connection connect(const std::string& path, Deadline deadline) {
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0) return failed(-1, ConnectError::socket);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A NUL inside the path would end it early and name another socket. The zeroed address
    // supplies the closing NUL.
    if (path.size() > longestPath || path.find('\0') != std::string::npos) return failed(descriptor, ConnectError::path);
    std::memcpy(address.sun_path, path.data(), path.size());
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS) return failed(descriptor, ConnectError::socket);
        if (!waitReady(descriptor, POLLOUT, deadline)) return failed(descriptor, ConnectError::timeout);
        int pending = 0;
        socklen_t length = sizeof pending;
        // Writability only says that the attempt has ended; SO_ERROR tells whether it succeeded.
        if (::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &pending, &length) != 0 || pending != 0) {
            return failed(descriptor, ConnectError::socket);
        }
    }
    ucred peer{};
    socklen_t length = sizeof peer;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::getuid()) {
        return failed(descriptor, ConnectError::socket);
    }
    return Connection{descriptor, std::nullopt, peer.pid > 0 ? peer.pid : 0};
}

std::optional<WriteError> writeAll(int descriptor, std::string_view bytes, Deadline deadline) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part: if 4 of 10 bytes go out, the next round starts at offset 4.
        const ssize_t count = ::send(descriptor, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count > 0) {
            sent += static_cast<std::size_t>(count);
            continue;
        }
        if (count == 0) return WriteError::write;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!waitReady(descriptor, POLLOUT, deadline)) return WriteError::timeout;
            continue;
        }
        return WriteError::write;
    }
    return std::nullopt;
}

} // namespace torvel::HerdrSocket
