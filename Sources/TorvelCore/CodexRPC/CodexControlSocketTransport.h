#pragma once

#include "TorvelCore/CodexRPC/CodexControlSocketTransporting.h"
#include "TorvelCore/CodexRPC/CodexWebSocketDecoder.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/DelayedWork.h"
#include "TorvelCore/Support/MainExecutor.h"

#include <cstdint>
#include <memory>
#include <string>

namespace torvel {

class CodexControlSocketWorker;

// The client end of the Codex app-server control socket as the coordinator sees it: a small
// state machine on the main thread that connects through a socket worker, upgrades to WebSocket,
// turns each text message into a message, answers pings, honours the server's close and reports
// for each write whether its bytes certainly left. It connects at most once; work it leaves with
// the worker or the main executor holds it weakly, so letting it go stops every callback.
class CodexControlSocketTransport final : public CodexControlSocketTransporting,
                                          public std::enable_shared_from_this<CodexControlSocketTransport> {
public:
    enum class State { idle, connecting, open, closed };

    // The limit on connecting and upgrading together.
    static constexpr double defaultDeadline = 5;
    // The largest frame or message read.
    static constexpr std::int64_t messageLimit = 8 * 1024 * 1024;

    // `socketURL` is the socket file's path; `deadline` is in seconds.
    static std::shared_ptr<CodexControlSocketTransport> make(std::string socketURL, MainExecutor& main,
                                                             double deadline = defaultDeadline);
    ~CodexControlSocketTransport() override;

    State state() const { return currentState; }

    void connect() override;
    void close() override;
    void sendEnvelope(const AnyCodableLike::Object& envelope, std::function<void(CodexCLIWriteOutcome)> completion) override;

private:
    CodexControlSocketTransport(std::string socketURL, MainExecutor& main, double deadline);

    void received(const Bytes& bytes);
    void receivedFrames(const Bytes& bytes);
    // Writes a frame through the worker; anything but `written` closes the transport.
    void writeOrClose(const Bytes& frame);
    // A new mask for every frame written.
    static Bytes mask();

    // The worker's way back to the main executor, cut when the transport goes: the worker may
    // finish on its own thread after the transport and its executor are gone.
    class MainHop;

    MainExecutor& main;
    const std::shared_ptr<MainHop> mainHop;
    const double deadlineSeconds;
    State currentState = State::idle;
    const std::string socketURL;
    std::shared_ptr<CodexControlSocketWorker> worker;
    Bytes upgrade;
    CodexWebSocketDecoder decoder{messageLimit};
    std::string key;
    DelayedWork deadline;
};

} // namespace torvel
