#pragma once

#include <QSocketNotifier>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace torvel {

// One accepted hook connection as the server sees it: one request read to the client's
// half-close, one reply, then closed. Owns its descriptor.
struct HookConnection {
    enum class Phase {
        reading,     // request bytes still arriving
        processing,  // request complete; answered at once or held for the store
        replying,    // the reply is being written; the connection closes when it is out
    };

    // Identifies the connection for as long as the server runs; its prompt id is "conn:" + number.
    std::uint64_t number = 0;
    int socket = -1;
    // Set when the connection came through a remote host's endpoint.
    std::optional<std::string> remoteHostId;
    Phase phase = Phase::reading;
    std::string received;
    std::string reply;
    std::size_t replyWritten = 0;
    bool watchedForHangUp = false;
    // Not read until the bytes buffered across connections leave room; no deadline meanwhile.
    bool waitingForRoom = false;
    std::unique_ptr<QSocketNotifier> readable;
    std::unique_ptr<QSocketNotifier> writable;
    // Closes a connection that sends nothing for a while during its request.
    std::unique_ptr<QTimer> readDeadline;
    // Closes a request still not complete when its whole time is up, however steadily it
    // trickles; paused, with the time it had left, while the connection waits for room.
    std::unique_ptr<QTimer> requestDeadline;
    int requestMillisecondsLeft = 0;

    HookConnection() = default;
    HookConnection(const HookConnection&) = delete;
    HookConnection& operator=(const HookConnection&) = delete;
    ~HookConnection();

    static std::string promptId(std::uint64_t number) { return "conn:" + std::to_string(number); }
};

} // namespace torvel
