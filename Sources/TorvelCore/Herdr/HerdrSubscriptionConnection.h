#pragma once

#include "TorvelCore/Support/JSON.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace torvel {

// One long-lived event subscription on herdr's socket: connects and writes its request within a
// handshake limit, then hands every JSON object line the daemon sends to a line handler until
// the stream ends, and reports one close reason, once. Its reader thread holds it weakly: when
// the last owner lets go (even inside a handler) the stream is closed and no close is reported.
class HerdrSubscriptionConnection : public std::enable_shared_from_this<HerdrSubscriptionConnection> {
public:
    enum class CloseReason { stopped, endOfStream, readFailed, frameTooLarge };

    using LineHandler = std::function<void(const JSON& object)>;
    using CloseHandler = std::function<void(CloseReason reason)>;

    static constexpr std::size_t readSize = 16384;
    static constexpr std::size_t largestFrame = 8388608;

    // None for an empty path or one too long for a socket address.
    static std::shared_ptr<HerdrSubscriptionConnection> make(const std::string& socketPath, double handshakeTimeout);
    ~HerdrSubscriptionConnection();

    HerdrSubscriptionConnection(const HerdrSubscriptionConnection&) = delete;
    HerdrSubscriptionConnection& operator=(const HerdrSubscriptionConnection&) = delete;

    // True when connected to a listener of this user, the request written and reading begun.
    // After false no handler is ever called. A connection starts at most once.
    bool start(const JSON& request, LineHandler onLine, CloseHandler onClose);
    // Ends a running connection; its close handler hears `stopped` unless another reason came first.
    void stop();
    // The daemon's process id, from the kernel's credentials of the peer.
    std::optional<std::int32_t> peerPid() const;
    // The reader's name: "es.mirelund.skerrow.herdr-subscription." and 8 hex digits of its own.
    const std::string& label() const { return readerLabel; }

private:
    enum class State { idle, running, closed };
    struct Stream;

    HerdrSubscriptionConnection(std::string path, double handshakeTimeout);

    // Both run on the reader thread. False when the stream ended or no longer takes lines.
    bool drain(int descriptor, std::string& buffer, std::size_t& scanned);
    bool deliver(std::string_view line);
    void record(CloseReason reason);
    void finish();

    const std::string path;
    const double handshakeTimeout;
    const std::string readerLabel;

    mutable std::mutex lock;
    State state = State::idle;
    bool notifiedClose = false;
    LineHandler lineHandler;
    CloseHandler closeHandler;
    std::optional<std::int32_t> peerProcessId;
    std::optional<CloseReason> closeReason;
    std::shared_ptr<Stream> stream;
    std::thread reader;
};

} // namespace torvel
