#pragma once

#include <sys/un.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// The steps every connection to herdr's socket shares: the request client's one-shot exchange
// and the long-lived event subscription. Descriptors are non-blocking and close on exec; writes
// never raise SIGPIPE; one deadline bounds every wait.
namespace HerdrSocket {

using Deadline = std::chrono::steady_clock::time_point;

// The longest socket path, in bytes: the address's path field holds it and its NUL. Discovery,
// the transport and the subscription all refuse a path past it.
inline constexpr std::size_t longestPath = sizeof(sockaddr_un::sun_path) - 1;

bool fitsAddress(std::string_view path);

Deadline deadlineAfter(double seconds);

enum class ConnectError { socket, path, timeout };

struct Connection {
    int descriptor = -1;
    std::optional<ConnectError> error;
    int peerPID = 0;   // from the kernel's credentials of the peer; 0 when unknown
};

// Connects before the deadline and checks that this user runs the listener: the socket file's
// owner only says who made the path, and a listener of another user never receives a request.
// On any error the descriptor is already closed.
Connection connect(const std::string& path, Deadline deadline);

// Waits for `events` (POLLIN or POLLOUT) until the deadline, one poll at most a minute long.
bool waitReady(int descriptor, short events, Deadline deadline);

enum class WriteError { write, timeout };

// Sends every byte before the deadline.
std::optional<WriteError> writeAll(int descriptor, std::string_view bytes, Deadline deadline);

} // namespace HerdrSocket

} // namespace torvel
