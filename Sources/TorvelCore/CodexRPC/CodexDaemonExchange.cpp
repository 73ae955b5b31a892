/*
 * Asks a Codex daemon for the account's rate limits over one Unix socket connection and hands back
 * a single outcome. DaemonConnection owns the descriptor and turns system calls into small
 * results; Exchange turns those into outcomes, throwing Stop from any depth for `run` to catch.
 * Received bytes pass through the decoder into a queue of events, from which `answer` takes one at
 * a time. The order matters: the peer is checked before the first byte is sent, the upgrade comes
 * before any frame, and the home is checked before the rate limits are requested. All waits of the
 * exchange share one absolute deadline.
 */
#include "TorvelCore/CodexRPC/CodexDaemonExchange.h"

#include "TorvelCore/CodexRPC/CodexControlJSONCodec.h"
#include "TorvelCore/CodexRPC/CodexDaemonSocket.h"
#include "TorvelCore/CodexRPC/CodexWebSocketCodec.h"
#include "TorvelCore/CodexRPC/CodexWebSocketDecoder.h"
#include "TorvelCore/Support/SteadyDuration.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <utility>

namespace torvel::CodexDaemonExchange {

namespace {

using Clock = std::chrono::steady_clock;
using Kind = CodexDaemonExchangeOutcome::Kind;

// Both the most one recv takes and the largest piece given to the decoder in one call, so a change
// here affects both.
constexpr std::size_t readChunk = 16384;

// One connected socket, closed exactly once.
class DaemonConnection {
public:
    enum class WriteOutcome { done, timedOut, cancelled, failed };
    enum class Wait { ready, timedOut, cancelled, failed };
    // `bytes` is filled only with Kind::bytes and is then never empty, because a recv of zero
    // bytes is reported as closed.
    struct ReadOutcome {
        enum class Kind { bytes, timedOut, closed, failed, cancelled };
        Kind kind = Kind::failed;
        Bytes bytes;
    };

    // Connects within about a second or gives nothing. `connection` owns the descriptor from the
    // moment it is made, so every early return below closes it.
    static std::optional<DaemonConnection> open(const std::string& path) {
        // This bounds the memcpy below: an accepted path has at most 103 bytes, 104 with its
        // terminator, which fits in sun_path.
        if (!CodexDaemonSocket::fitsSocketAddress(path)) return std::nullopt;
        // Non-blocking mode makes send and recv return EAGAIN instead of hanging, which leaves all
        // waiting to poll and its deadline. SOCK_CLOEXEC keeps the descriptor out of programs the
        // process starts.
        DaemonConnection connection(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (connection.descriptor < 0) return std::nullopt;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        if (::connect(connection.descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            return connection;
        }
        // Only EINPROGRESS means that the connection is still being made; any other error ends the
        // attempt.
        if (errno != EINPROGRESS) return std::nullopt;
        pollfd watched{connection.descriptor, POLLOUT, 0};
        if (::poll(&watched, 1, 1000) <= 0 || (watched.revents & POLLOUT) == 0) return std::nullopt;
        // A writable socket shows only that connecting has ended. SO_ERROR tells how: zero for
        // success, otherwise the error of the connect.
        int pending = 0;
        socklen_t length = sizeof pending;
        if (::getsockopt(connection.descriptor, SOL_SOCKET, SO_ERROR, &pending, &length) != 0 || pending != 0) {
            return std::nullopt;
        }
        return connection;
    }

    // The source is left with -1, so its destructor closes nothing and the descriptor has one
    // owner.
    DaemonConnection(DaemonConnection&& other) noexcept : descriptor(std::exchange(other.descriptor, -1)) {}
    DaemonConnection& operator=(DaemonConnection&&) = delete;
    ~DaemonConnection() { closeOnce(); }

    // Runs both from readRateLimits and from the destructor. The flag stops a second close, which
    // could hit an unrelated descriptor that has since been given the same number.
    void closeOnce() {
        if (closed || descriptor < 0) return;
        closed = true;
        ::close(descriptor);
    }

    // The kernel supplies these credentials, not the daemon's messages. The caller treats a
    // missing id like a foreign one.
    std::optional<std::uint32_t> peerUid() const {
        ucred peer{};
        socklen_t length = sizeof peer;
        if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof peer) {
            return std::nullopt;
        }
        return peer.uid;
    }

    // Polls in slices of at most 20 ms so that a cancellation is noticed soon. With 50 ms left and
    // nothing happening, it polls for 20, 20 and then about 10 ms before it reports timedOut.
    Wait wait(short event, Clock::time_point deadline, const std::function<bool()>& isCancelled) const {
        if (isCancelled && isCancelled()) return Wait::cancelled;
        for (;;) {
            // Rounding up keeps a remainder such as 0.3 ms as 1 ms; rounding down would report the
            // timeout early.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return Wait::timedOut;
            pollfd watched{descriptor, event, 0};
            const int ready = ::poll(&watched, 1, static_cast<int>(std::clamp<long long>(left, 1, 20)));
            // A hang-up or socket error also counts as ready, so that the caller's next send or
            // recv meets the actual condition and reports it.
            if (ready > 0 && (watched.revents & (event | POLLHUP | POLLERR))) return Wait::ready;
            // An interrupted poll is no failure: the loop goes round and works out the remaining
            // time again.
            if (ready < 0 && errno != EINTR) return Wait::failed;
            if (isCancelled && isCancelled()) return Wait::cancelled;
        }
    }

    // Returns done only when all bytes were accepted, and at once for empty input. If send takes 6
    // of 10 bytes, the next attempt offers the 4 from offset 6. After any other result, part of
    // the data may already have gone out.
    WriteOutcome write(const Bytes& bytes, Clock::time_point deadline, const std::function<bool()>& isCancelled) const {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            // Without MSG_NOSIGNAL, sending to a peer that has closed would raise SIGPIPE, which
            // by default ends the process. With it the send fails with EPIPE and the result is
            // failed.
            const ssize_t count = ::send(descriptor, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count > 0) {
                sent += static_cast<std::size_t>(count);
            } else if (count < 0 && errno == EINTR) {
                continue;
            } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                switch (wait(POLLOUT, deadline, isCancelled)) {
                case Wait::ready: break;
                case Wait::timedOut: return WriteOutcome::timedOut;
                case Wait::cancelled: return WriteOutcome::cancelled;
                case Wait::failed: return WriteOutcome::failed;
                }
            } else {
                return WriteOutcome::failed;
            }
        }
        return WriteOutcome::done;
    }

    // Tries recv before waiting, so the deadline and the cancellation test are consulted only when
    // no bytes are there yet.
    ReadOutcome read(Clock::time_point deadline, const std::function<bool()>& isCancelled) const {
        std::uint8_t buffer[readChunk];
        for (;;) {
            const ssize_t count = ::recv(descriptor, buffer, sizeof buffer, 0);
            if (count > 0) return {ReadOutcome::Kind::bytes, Bytes(buffer, buffer + count)};
            // On a stream socket, zero means that the peer has ended its side in an orderly way.
            if (count == 0) return {ReadOutcome::Kind::closed, {}};
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) return {ReadOutcome::Kind::failed, {}};
            switch (wait(POLLIN, deadline, isCancelled)) {
            case Wait::ready: break;
            case Wait::timedOut: return {ReadOutcome::Kind::timedOut, {}};
            case Wait::cancelled: return {ReadOutcome::Kind::cancelled, {}};
            case Wait::failed: return {ReadOutcome::Kind::failed, {}};
            }
        }
    }

private:
    explicit DaemonConnection(int descriptor) : descriptor(descriptor) {}

    int descriptor = -1;
    bool closed = false;
};

// The state of one exchange. `Stop` ends it early with the outcome it carries; it never leaves
// this file.
struct Exchange {
    struct Stop {
        CodexDaemonExchangeOutcome outcome;
    };

    Exchange(DaemonConnection& connection, Clock::time_point deadline, const std::function<bool()>& isCancelled,
             std::int64_t maximumMessageBytes, std::int64_t maximumSkipped)
        : connection(connection), deadline(deadline), isCancelled(isCancelled),
          decoder(std::max<std::int64_t>(maximumMessageBytes, 0)), maximumSkipped(maximumSkipped) {}

    // The connection and `isCancelled` are held by reference and must outlive the exchange.
    DaemonConnection& connection;
    Clock::time_point deadline;
    const std::function<bool()>& isCancelled;
    CodexWebSocketDecoder decoder;
    std::int64_t maximumSkipped = 0;
    // Set once the upgrade answer has been validated. It decides how a failed write is reported
    // and whether readRateLimits sends a close frame.
    bool upgraded = false;
    // Events decoded but not yet looked at, in order of arrival. One read can bring several
    // messages, and those left after one answer are the first that the next call of `answer` sees.
    std::deque<CodexWebSocketEvent> pending;
    // Counts over both answers together, not for each. With a maximum of 2, the third unrelated
    // message ends the exchange.
    std::int64_t skipped = 0;

    CodexDaemonExchangeOutcome run(const std::string& expectedHome, const std::string& clientName,
                                   const std::string& clientVersion) {
        try {
            upgrade();
            send({{"jsonrpc", "2.0"},
                  {"id", 1},
                  {"method", "initialize"},
                  {"params", AnyCodableLike::Object{
                                 {"clientInfo", AnyCodableLike::Object{{"name", clientName}, {"version", clientVersion}}},
                                 {"capabilities", AnyCodableLike()},
                             }}});
            const AnyCodableLike introduced = answer(CodexRequestID::integer(1));
            // A missing or null "result" arrives here as a null value and is refused along with
            // everything else that is not an object.
            if (introduced.asObject() == nullptr) throw Stop{CodexDaemonExchangeOutcome::of(Kind::protocolViolation)};
            // Only a string that names another folder stops the exchange; a daemon that gives no
            // "codexHome", or one that is not a string, passes.
            if (const AnyCodableLike* home = introduced.member("codexHome")) {
                if (const auto text = home->asString(); text && !sameFolder(*text, expectedHome)) {
                    throw Stop{CodexDaemonExchangeOutcome::of(Kind::foreignHome)};
                }
            }
            // A notification: it has no id, so no answer is awaited and the next request follows
            // directly.
            send({{"jsonrpc", "2.0"}, {"method", "initialized"}});
            send({{"jsonrpc", "2.0"},
                  {"id", 2},
                  {"method", "account/rateLimits/read"},
                  {"params", AnyCodableLike::Object{{"excludeResetCreditDetails", true}}}});
            return CodexDaemonExchangeOutcome::resultOf(answer(CodexRequestID::integer(2)));
        } catch (const Stop& stop) {
            return stop.outcome;
        } catch (...) {
            // Anything else thrown inside, such as a failed allocation, is also turned into an
            // outcome, so it does not reach the caller.
            return CodexDaemonExchangeOutcome::of(Kind::protocolViolation);
        }
    }

    // The same key goes into the request and into the validation, which ties the daemon's answer
    // to this request.
    void upgrade() {
        const std::string key = CodexWebSocketCodec::handshakeKey();
        write(bytesOf(CodexWebSocketCodec::upgradeRequest(handshakePath, key)));
        Bytes collected;
        std::optional<std::size_t> end;
        while (!(end = CodexWebSocketCodec::headEnd(collected))) {
            // Checked before each read, so `collected` can pass the limit by up to one read. A
            // head that ends in that surplus is caught by the test of `*end` below.
            if (collected.size() > CodexWebSocketCodec::maximumUpgradeHead) {
                throw Stop{CodexDaemonExchangeOutcome::of(Kind::upgradeRefused)};
            }
            const Bytes bytes = readOrStop();
            collected.insert(collected.end(), bytes.begin(), bytes.end());
        }
        if (*end > CodexWebSocketCodec::maximumUpgradeHead ||
            !CodexWebSocketCodec::validateUpgrade(asStringView(collected).substr(0, *end), key)) {
            throw Stop{CodexDaemonExchangeOutcome::of(Kind::upgradeRefused)};
        }
        upgraded = true;
        // What followed the head in the same read is the first frame bytes, fed in pieces the
        // decoder takes in one call.
        for (std::size_t at = *end; at < collected.size(); at += readChunk) {
            feed(collected.data() + at, std::min(readChunk, collected.size() - at));
        }
    }

    // Adds the events behind those already queued. An empty list is no error: `answer` finds the
    // queue still empty and reads on.
    void feed(const std::uint8_t* bytes, std::size_t count) {
        auto fed = decoder.feed(bytes, count);
        auto* events = std::get_if<std::vector<CodexWebSocketEvent>>(&fed);
        if (events == nullptr) throw Stop{CodexDaemonExchangeOutcome::of(Kind::protocolViolation)};
        pending.insert(pending.end(), std::make_move_iterator(events->begin()), std::make_move_iterator(events->end()));
    }

    Bytes readOrStop() {
        auto read = connection.read(deadline, isCancelled);
        switch (read.kind) {
        case DaemonConnection::ReadOutcome::Kind::bytes: return std::move(read.bytes);
        case DaemonConnection::ReadOutcome::Kind::timedOut: throw Stop{CodexDaemonExchangeOutcome::of(Kind::timeout)};
        case DaemonConnection::ReadOutcome::Kind::cancelled: throw Stop{CodexDaemonExchangeOutcome::of(Kind::cancelled)};
        case DaemonConnection::ReadOutcome::Kind::closed:
        case DaemonConnection::ReadOutcome::Kind::failed: break;
        }
        throw Stop{CodexDaemonExchangeOutcome::of(Kind::disconnected)};
    }

    // Encodes and frames the whole message before writing, so a failure in either step ends the
    // exchange with none of this message sent.
    void send(const AnyCodableLike::Object& envelope) {
        std::optional<Bytes> frame;
        if (const auto encoded = CodexControlJSONCodec::encode(envelope)) {
            // WebSocket requires clients to mask their frames, and a new mask is fetched for each
            // one.
            frame = CodexWebSocketCodec::clientFrame(*encoded, CodexWebSocketCodec::textOpcode, mask());
        }
        if (!frame) throw Stop{CodexDaemonExchangeOutcome::of(Kind::protocolViolation)};
        write(*frame);
    }

    void write(const Bytes& bytes) {
        switch (connection.write(bytes, deadline, isCancelled)) {
        case DaemonConnection::WriteOutcome::done: return;
        case DaemonConnection::WriteOutcome::timedOut: throw Stop{CodexDaemonExchangeOutcome::of(Kind::timeout)};
        case DaemonConnection::WriteOutcome::cancelled: throw Stop{CodexDaemonExchangeOutcome::of(Kind::cancelled)};
        case DaemonConnection::WriteOutcome::failed: break;
        }
        throw Stop{CodexDaemonExchangeOutcome::of(upgraded ? Kind::disconnected : Kind::unreachable)};
    }

    static Bytes mask() { return CodexWebSocketCodec::frameMask(); }

    // The "result" of the answer to `id`, passing over what else the daemon sends on the way.
    AnyCodableLike answer(const CodexRequestID& id) {
        for (;;) {
            // Queued events are used up before the socket is read again; otherwise the call could
            // wait for an answer that has already arrived.
            if (pending.empty()) {
                const Bytes bytes = readOrStop();
                feed(bytes.data(), bytes.size());
                continue;
            }
            CodexWebSocketEvent event = std::move(pending.front());
            pending.pop_front();
            switch (event.kind) {
            case CodexWebSocketEvent::Kind::ping: {
                // A pong must carry the payload of its ping. Neither pings nor pongs count towards
                // `skipped`.
                const auto pong = CodexWebSocketCodec::clientFrame(event.bytes, CodexWebSocketCodec::pongOpcode, mask());
                if (!pong) throw Stop{CodexDaemonExchangeOutcome::of(Kind::protocolViolation)};
                write(*pong);
                continue;
            }
            case CodexWebSocketEvent::Kind::pong: continue;
            case CodexWebSocketEvent::Kind::close: throw Stop{CodexDaemonExchangeOutcome::of(Kind::disconnected)};
            case CodexWebSocketEvent::Kind::text: break;
            }
            auto decoded = CodexControlJSONCodec::decode(event.bytes);
            const auto* message = std::get_if<CodexJSONRPCMessage>(&decoded);
            if (message == nullptr) throw Stop{CodexDaemonExchangeOutcome::of(Kind::protocolViolation)};
            // A response with another id falls through and is counted as unrelated.
            if (const auto* response = std::get_if<CodexJSONRPCMessage::Response>(&message->kind); response && response->id == id) {
                const AnyCodableLike* result = message->result();
                return result ? *result : AnyCodableLike();
            }
            // An error without an id is taken as meant for this request, since JSON-RPC leaves the
            // id null when the server could not read it. An error with another id is passed over.
            if (const auto* error = std::get_if<CodexJSONRPCMessage::Error>(&message->kind); error && (!error->id || *error->id == id)) {
                throw Stop{CodexDaemonExchangeOutcome::rpcError(error->code)};
            }
            // The daemon's own requests are never answered.
            if (++skipped > maximumSkipped) throw Stop{CodexDaemonExchangeOutcome::of(Kind::protocolViolation)};
        }
    }

    // Compares the folders after resolving symbolic links, so two spellings of one folder match. A
    // path that cannot be resolved is compared as written.
    static bool sameFolder(const std::string& first, const std::string& second) {
        const auto physical = [](const std::string& path) {
            char resolved[PATH_MAX];
            return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
        };
        return physical(first) == physical(second);
    }
};

} // namespace

CodexDaemonExchangeOutcome readRateLimits(const std::string& socketPath, const std::string& expectedHome,
                                          const std::string& clientName, const std::string& clientVersion, double timeout,
                                          std::int64_t maximumMessageBytes, std::int64_t maximumSkipped,
                                          const std::function<bool()>& isCancelled) {
    // Taken before connecting, so that time counts too: with a timeout of 5 s and 0.3 s spent
    // connecting, the exchange has 4.7 s left.
    const auto start = Clock::now();
    if (isCancelled && isCancelled()) return CodexDaemonExchangeOutcome::of(Kind::cancelled);
    auto connection = DaemonConnection::open(socketPath);
    if (!connection) return CodexDaemonExchangeOutcome::of(Kind::unreachable);
    const auto peer = connection->peerUid();
    if (!peer || !CodexDaemonSocket::peerIsTrusted(*peer, CodexDaemonSocket::currentEUID())) {
        return CodexDaemonExchangeOutcome::of(Kind::untrustedPeer);
    }

    Exchange exchange(*connection, start + steadyDuration(std::max(timeout, 0.01)), isCancelled, maximumMessageBytes,
                      maximumSkipped);
    CodexDaemonExchangeOutcome outcome = exchange.run(expectedHome, clientName, clientVersion);
    // A parting close frame, sent after failures as well. It has its own 200 ms and no
    // cancellation test, because the deadline may have passed or the caller may have cancelled;
    // its result does not change the outcome.
    if (exchange.upgraded) {
        if (const auto frame = CodexWebSocketCodec::clientFrame({}, CodexWebSocketCodec::closeOpcode, Exchange::mask())) {
            (void)connection->write(*frame, Clock::now() + std::chrono::milliseconds(200), nullptr);
        }
    }
    connection->closeOnce();
    return outcome;
}

} // namespace torvel::CodexDaemonExchange
