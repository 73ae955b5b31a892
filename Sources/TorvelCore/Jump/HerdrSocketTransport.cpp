/*
 * Sends one JSON request to a Unix socket over a connection opened for it, and parses the line
 * that comes back. `make` settles the path beforehand and gives no transport for one that
 * `fitsAddress` refuses. `send` fixes its deadline first and passes the same one to connecting,
 * writing and `readLine`, so time spent in one step is lost to the next. Faults come back as
 * results that name the step that failed.
 */
#include "TorvelCore/Jump/HerdrSocketTransport.h"

#include "TorvelCore/Jump/HerdrSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace torvel {

namespace {

JumpFailure unreachable(const char* detail) { return JumpFailure::multiplexerUnreachable(detail); }

// Reads up to the first line feed; a reply that ends without one is taken whole.
HerdrResult<std::string> readLine(int descriptor, HerdrSocket::Deadline deadline) {
    std::array<char, HerdrSocketTransport::readSize> buffer;
    std::string reply;
    for (;;) {
        const ssize_t count = ::recv(descriptor, buffer.data(), buffer.size(), 0);
        if (count > 0) {
            const std::size_t received = static_cast<std::size_t>(count);
            // The total is tested before the bytes are stored and counts whatever follows the line
            // feed too: 8388608 bytes pass, one more fails even if the line itself was shorter.
            if (reply.size() + received > HerdrSocketTransport::largestReply) return unreachable("herdr reply too large");
            const void* lineFeed = std::memchr(buffer.data(), '\n', received);
            reply.append(buffer.data(), received);
            if (lineFeed) {
                // The offset is within this chunk, so the earlier chunks are added to it. With
                // 16384 bytes held and 100 new ones whose line feed is at 40, the end is 16484 -
                // 100 + 40 = 16424, which cuts off the line feed and what follows.
                const std::size_t end = reply.size() - received +
                                        static_cast<std::size_t>(static_cast<const char*>(lineFeed) - buffer.data());
                reply.resize(end);
                return reply;
            }
            continue;
        }
        // Zero means the peer closed its side; with no byte received there is no reply to take.
        if (count == 0) {
            if (reply.empty()) return unreachable("herdr reply");
            return reply;
        }
        if (errno == EINTR) continue;
        // Nothing has arrived yet. Waiting here for input keeps the loop from spinning and is
        // where the deadline ends a silent peer.
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!HerdrSocket::waitReady(descriptor, POLLIN, deadline)) return unreachable("herdr timeout");
            continue;
        }
        return unreachable("herdr read");
    }
}

// Owns an open descriptor and closes it at the end of the scope. Copies are barred because a
// second close could hit a number the system has since given to another file.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : value(descriptor) {}
    ~Descriptor() { ::close(value); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return value; }

private:
    int value;
};

} // namespace

std::optional<HerdrSocketTransport> HerdrSocketTransport::make(const std::optional<std::string>& path,
                                                               const std::map<std::string, std::string>& environment,
                                                               double timeout) {
    std::string chosen;
    if (path) {
        chosen = *path;
    } else {
        const auto found = environment.find(std::string(environmentKey));
        if (found == environment.end()) return std::nullopt;
        chosen = found->second;
    }
    if (!HerdrSocket::fitsAddress(chosen)) return std::nullopt;
    return HerdrSocketTransport(std::move(chosen), timeout);
}

HerdrResult<JSON> HerdrSocketTransport::send(const JSON& request) const {
    const HerdrSocket::Deadline deadline = HerdrSocket::deadlineAfter(seconds);
    std::string line;
    // The request is turned into text before connecting, so one that can't be written out costs no
    // connection.
    try {
        line = request.dump();
    } catch (const JSON::exception& error) {
        return HerdrOtherError{error.what()};
    }
    line.push_back('\n');

    const HerdrSocket::Connection connection = HerdrSocket::connect(socketPath, deadline);
    if (connection.error) {
        switch (*connection.error) {
        case HerdrSocket::ConnectError::path: return unreachable("herdr socket path");
        case HerdrSocket::ConnectError::timeout: return unreachable("herdr timeout");
        case HerdrSocket::ConnectError::socket: return unreachable("herdr socket");
        }
    }
    // Wrapped once the connect error is ruled out; from here on, each return closes the socket.
    const Descriptor socket(connection.descriptor);
    if (const auto error = HerdrSocket::writeAll(socket.get(), line, deadline)) {
        return unreachable(*error == HerdrSocket::WriteError::timeout ? "herdr timeout" : "herdr write");
    }
    HerdrResult<std::string> reply = readLine(socket.get(), deadline);
    if (!reply.hasValue()) return reply.error<JSON>();
    std::optional<JSON> parsed = JSONReading::parse(reply.value());
    // Valid JSON that is not an object, such as an array, is refused just like text that does not
    // parse.
    if (!parsed || !parsed->is_object()) return unreachable("herdr reply");
    return std::move(*parsed);
}

} // namespace torvel
