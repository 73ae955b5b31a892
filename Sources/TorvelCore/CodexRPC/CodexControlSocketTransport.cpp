/*
 * Carries JSON-RPC envelopes over one WebSocket connection, moving from idle through connecting to
 * open and ending in closed. connect() starts a worker and a time limit; the worker's reports come
 * back as work posted to the main executor, where the state is read and changed without a lock.
 * Bytes gather in the upgrade buffer until the head of the server's answer is complete, and after
 * that go through the decoder in receivedFrames(). Failures of the connection or the upgrade end
 * in close(), which gives up the worker and calls onClosed.
 */
#include "TorvelCore/CodexRPC/CodexControlSocketTransport.h"

#include "TorvelCore/CodexRPC/CodexControlJSONCodec.h"
#include "TorvelCore/CodexRPC/CodexControlSocketWorker.h"
#include "TorvelCore/CodexRPC/CodexDaemonSocket.h"
#include "TorvelCore/CodexRPC/CodexWebSocketCodec.h"

#include <mutex>
#include <utility>

namespace torvel {

namespace {

// A callback runs from a copy: the owner may replace or clear it from inside the call. (Not named
// `invoke`: the argument would find `std::invoke` first, which calls an empty function.)
template <typename Callback, typename... Arguments>
void callIfSet(const Callback& callback, Arguments&&... arguments) {
    const Callback copy = callback;
    if (copy) copy(std::forward<Arguments>(arguments)...);
}

constexpr std::string_view socketSuffix = "/app-server-control/app-server-control.sock";

bool isControlSocketPath(std::string_view path) {
    // The strict comparison asks for something before the suffix: /home/u plus the 43 characters
    // of the suffix passes, the suffix alone does not.
    return !path.empty() && path.front() == '/' && path.size() > socketSuffix.size() &&
           path.substr(path.size() - socketSuffix.size()) == socketSuffix && CodexDaemonSocket::fitsSocketAddress(path);
}

} // namespace

// Stands between the worker's thread and the executor. Posting and cutting share the lock, so once
// cut() returns no post is under way and later ones are dropped.
class CodexControlSocketTransport::MainHop {
public:
    explicit MainHop(MainExecutor& main) : main(&main) {}
    void post(std::function<void()> work) {
        const std::lock_guard guard(lock);
        if (main) main->post(std::move(work));
    }
    void cut() {
        const std::lock_guard guard(lock);
        main = nullptr;
    }

private:
    std::mutex lock;
    MainExecutor* main;
};

std::shared_ptr<CodexControlSocketTransport> CodexControlSocketTransport::make(std::string socketURL, MainExecutor& main,
                                                                               double deadline) {
    return std::shared_ptr<CodexControlSocketTransport>(new CodexControlSocketTransport(std::move(socketURL), main, deadline));
}

CodexControlSocketTransport::CodexControlSocketTransport(std::string socketURL, MainExecutor& main, double deadline)
    : main(main), mainHop(std::make_shared<MainHop>(main)), deadlineSeconds(deadline), socketURL(std::move(socketURL)) {}

// The worker goes with the transport, and closes the socket as it goes; nothing it reports after
// reaches the executor.
CodexControlSocketTransport::~CodexControlSocketTransport() {
    mainHop->cut();
    deadline.cancel();
}

Bytes CodexControlSocketTransport::mask() { return CodexWebSocketCodec::frameMask(); }

void CodexControlSocketTransport::connect() {
    // Any state but idle returns, so a transport that was closed, even before connecting, cannot
    // be started again.
    if (currentState != State::idle) return;
    const auto self = shared_from_this();   // a callback below may let the owner drop it
    currentState = State::connecting;
    // The path is checked before the file system is touched at all.
    if (!isControlSocketPath(socketURL)) {
        // A refused path calls onClosed from inside connect(), before it returns.
        close();
        return;
    }
    key = CodexWebSocketCodec::handshakeKey();

    const std::weak_ptr<CodexControlSocketTransport> weakSelf = self;
    const std::shared_ptr<MainHop> hop = mainHop;
    worker = CodexControlSocketWorker::make(socketURL);
    // Both callbacks are set before the worker is given any work, because it reads them on its own
    // queue with no lock.
    worker->onBytes = [weakSelf, hop](Bytes bytes) {
        hop->post([weakSelf, bytes = std::move(bytes)] {
            if (const auto transport = weakSelf.lock()) transport->received(bytes);
        });
    };
    worker->onClose = [weakSelf, hop] {
        hop->post([weakSelf] {
            if (const auto transport = weakSelf.lock()) transport->close();
        });
    };
    deadline = main.postAfter(deadlineSeconds, [weakSelf] {
        const auto transport = weakSelf.lock();
        if (transport && transport->currentState == State::connecting) transport->close();
    });
    worker->connect([weakSelf, hop](bool connected) {
        hop->post([weakSelf, connected] {
            const auto transport = weakSelf.lock();
            // The transport may have been closed or timed out while this work waited in the
            // executor.
            if (!transport || transport->currentState != State::connecting) return;
            if (!connected) {
                transport->close();
                return;
            }
            transport->writeOrClose(bytesOf(CodexWebSocketCodec::upgradeRequest("/", transport->key)));
        });
    });
}

void CodexControlSocketTransport::close() {
    if (currentState == State::closed) return;
    const auto self = shared_from_this();
    const State before = currentState;
    // Set before anything below runs, so a close() made from onClosed, or the worker's own report
    // of its end, returns at the first line.
    currentState = State::closed;
    deadline.cancel();
    deadline = DelayedWork();
    const std::shared_ptr<CodexControlSocketWorker> taken = std::move(worker);
    worker.reset();
    if (taken) {
        // Both go to the worker's one queue, so the close frame is tried before the socket closes.
        if (before == State::open) {
            // Only an open connection gets a close frame; before the upgrade the two ends do not
            // exchange WebSocket frames yet.
            if (const auto frame = CodexWebSocketCodec::clientFrame({}, CodexWebSocketCodec::closeOpcode, mask())) {
                taken->write(*frame, nullptr);
            }
        }
        taken->close();
    }
    upgrade.clear();
    callIfSet(onClosed);
}

void CodexControlSocketTransport::sendEnvelope(const AnyCodableLike::Object& envelope,
                                               std::function<void(CodexCLIWriteOutcome)> completion) {
    // Failures found before the worker is involved call the completion at once, inside this call;
    // the other outcomes arrive later through the executor.
    if (currentState != State::open || !worker) {
        if (completion) completion(CodexCLIWriteOutcome::failedBeforeWrite);
        return;
    }
    std::optional<Bytes> frame;
    if (const auto encoded = CodexControlJSONCodec::encode(envelope)) {
        frame = CodexWebSocketCodec::clientFrame(*encoded, CodexWebSocketCodec::textOpcode, mask());
    }
    if (!frame) {
        if (completion) completion(CodexCLIWriteOutcome::failedBeforeWrite);
        return;
    }
    // A failed write finishes the worker, whose close reaches the transport after this completion.
    const std::shared_ptr<MainHop> hop = mainHop;
    // The completion holds the hop and not the transport, so it still reports after close(), but
    // is dropped once the transport is destroyed.
    worker->write(std::move(*frame), [hop, completion = std::move(completion)](CodexCLIWriteOutcome outcome) {
        hop->post([completion, outcome] {
            if (completion) completion(outcome);
        });
    });
}

void CodexControlSocketTransport::writeOrClose(const Bytes& frame) {
    if (!worker) return;
    const std::weak_ptr<CodexControlSocketTransport> weakSelf = weak_from_this();
    const std::shared_ptr<MainHop> hop = mainHop;
    worker->write(frame, [weakSelf, hop](CodexCLIWriteOutcome outcome) {
        if (outcome == CodexCLIWriteOutcome::written) return;
        hop->post([weakSelf] {
            if (const auto transport = weakSelf.lock()) transport->close();
        });
    });
}

void CodexControlSocketTransport::received(const Bytes& bytes) {
    if (currentState == State::open) {
        receivedFrames(bytes);
        return;
    }
    if (currentState != State::connecting) return;
    const auto self = shared_from_this();
    // The answer may come in pieces, so the bytes are gathered until the end of its head is found.
    upgrade.insert(upgrade.end(), bytes.begin(), bytes.end());
    const auto end = CodexWebSocketCodec::headEnd(upgrade);
    if (!end) {
        if (upgrade.size() > CodexWebSocketCodec::maximumUpgradeHead) close();
        return;
    }
    // Only the head counts against the limit here; frames that came with it do not.
    if (*end > CodexWebSocketCodec::maximumUpgradeHead ||
        !CodexWebSocketCodec::validateUpgrade(asStringView(upgrade).substr(0, *end), key)) {
        close();
        return;
    }
    // Frames can share a read with the head: of 200 bytes with the head ending at 180, the last 20
    // go to receivedFrames().
    const Bytes rest(upgrade.begin() + static_cast<std::ptrdiff_t>(*end), upgrade.end());
    upgrade.clear();
    currentState = State::open;
    deadline.cancel();
    deadline = DelayedWork();
    callIfSet(onConnected);
    // onConnected may have closed the transport, in which case the leftover bytes are dropped.
    if (currentState == State::open && !rest.empty()) receivedFrames(rest);
}

void CodexControlSocketTransport::receivedFrames(const Bytes& bytes) {
    const auto self = shared_from_this();
    auto fed = decoder.feed(bytes);
    auto* events = std::get_if<std::vector<CodexWebSocketEvent>>(&fed);
    if (events == nullptr) {
        close();
        return;
    }
    for (const CodexWebSocketEvent& event : *events) {
        // An earlier event's callback may have closed the transport, and then the rest of the
        // batch is dropped.
        if (currentState != State::open) return;
        switch (event.kind) {
        case CodexWebSocketEvent::Kind::text: {
            // With no listener the text is not decoded, so a bad envelope does not end the
            // connection then.
            if (!onEnvelope) break;
            auto decoded = CodexControlJSONCodec::decode(event.bytes);
            auto* message = std::get_if<CodexJSONRPCMessage>(&decoded);
            if (message == nullptr) {
                close();
                return;
            }
            callIfSet(onEnvelope, *message);
            break;
        }
        case CodexWebSocketEvent::Kind::ping: {
            // The pong carries the ping's own payload back.
            const auto frame = CodexWebSocketCodec::clientFrame(event.bytes, CodexWebSocketCodec::pongOpcode, mask());
            if (!frame) {
                close();
                return;
            }
            writeOrClose(*frame);
            break;
        }
        case CodexWebSocketEvent::Kind::pong:
            break;
        case CodexWebSocketEvent::Kind::close: {
            // The state changes first, as in close(), so the worker's later report of its end does
            // not call onClosed a second time. The answering close frame is queued ahead of the
            // socket's close.
            currentState = State::closed;
            deadline.cancel();
            deadline = DelayedWork();
            const std::shared_ptr<CodexControlSocketWorker> taken = std::move(worker);
            worker.reset();
            if (taken) {
                if (const auto frame = CodexWebSocketCodec::clientFrame({}, CodexWebSocketCodec::closeOpcode, mask())) {
                    taken->write(*frame, nullptr);
                }
                taken->close();
            }
            upgrade.clear();
            callIfSet(onClosed);
            return;
        }
        }
    }
}

} // namespace torvel
