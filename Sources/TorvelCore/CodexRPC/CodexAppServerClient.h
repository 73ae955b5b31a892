#pragma once

#include "TorvelCore/CodexRPC/AnyCodableLike.h"
#include "TorvelCore/CodexRPC/CodexAppServerError.h"
#include "TorvelCore/CodexRPC/CodexInventoryRequesting.h"
#include "TorvelCore/CodexRPC/CodexJSONRPCMessage.h"
#include "TorvelCore/CodexRPC/CodexRequestID.h"
#include "TorvelCore/CodexTrust/CodexTrustRPC.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/DelayedWork.h"
#include "TorvelCore/Support/WorkQueue.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace torvel {

class ChildProcess;
class SerialQueue;

// Runs a Codex app-server as a child process and speaks JSON-RPC 2.0 with it over the child's
// standard streams, one envelope per line each way. It keeps the requests that wait for an
// answer, times them out, hands every other message to `onMessage` and reports the child's own
// exit to `onExit`. Every completion and both callbacks run on `callbackQueue`, never under the
// lock; the work it leaves with the child and its own queue holds it weakly.
//
// Made only through `make`, as a shared object: owners stop it before they let it go (releasing
// it neither ends the child nor fails what waits).
class CodexAppServerClient final : public CodexInventoryRequesting,
                                   public CodexTrustRPC,
                                   public std::enable_shared_from_this<CodexAppServerClient> {
public:
    // The command-line program inside the Codex desktop app on the other platform; the app's
    // candidates list says where to look here.
    static constexpr const char* defaultExecutablePath = "/Applications/Codex.app/Contents/Resources/codex";
    static constexpr double defaultRequestTimeout = 10;
    // The largest message Codex announces; a line still unfinished past it is dropped up to its
    // line feed, and the lines after it still arrive.
    static constexpr std::size_t maximumLineBytes = 16 * 1024 * 1024;

    // Received bytes not yet framed into lines. `scanned` bytes at the front are known to hold no
    // line feed, so a long line is looked through once; `discarding` is set while the rest of an
    // over-long line is being thrown away.
    struct LineBuffer {
        Bytes bytes;
        std::size_t scanned = 0;
        bool discarding = false;

        LineBuffer() = default;
        explicit LineBuffer(std::string_view text) : bytes(text.begin(), text.end()) {}
    };

    // Nothing on success, else why the envelope was not written.
    using SendOutcome = std::optional<CodexAppServerError>;

    // `executableURL` and `currentDirectoryURL` are paths; `environment`, when given, is the
    // child's whole environment. `callbackQueue` must outlive the client. Starts nothing.
    static std::shared_ptr<CodexAppServerClient> make(std::string executableURL, std::vector<std::string> arguments,
                                                      WorkQueue& callbackQueue,
                                                      std::optional<std::map<std::string, std::string>> environment = std::nullopt,
                                                      std::optional<std::string> currentDirectoryURL = std::nullopt);
    ~CodexAppServerClient() override;
    CodexAppServerClient(const CodexAppServerClient&) = delete;
    CodexAppServerClient& operator=(const CodexAppServerClient&) = delete;

    // One JSON document as a message, or nothing (not JSON, not an object, or no kind of message).
    static std::optional<CodexJSONRPCMessage> parseMessage(std::string_view bytes);
    // The messages of every complete line in `buffer`, in order; the unfinished last line stays.
    static std::vector<CodexJSONRPCMessage> drainMessages(LineBuffer& buffer);

    // Set both before `start()`. Every message that answers no pending request; the exit status
    // of a child that ended by itself (not after a stop), once.
    std::function<void(const CodexJSONRPCMessage&)> onMessage;
    std::function<void(int)> onExit;

    bool isRunning() const;

    // Launches the child; does nothing while one of this client's children runs.
    SendOutcome start();
    // Ends the child without waiting: its input closed, SIGTERM to its group (SIGKILL follows if it
    // lingers). Every pending request fails with `notConnected`; `onExit` is not called.
    void stop();
    // As `stop()`, then waits for the child: SIGKILL to its group once `timeout` seconds (at least
    // 0) have passed, and at most one second more for it to be reaped. Blocks the calling thread.
    void stopAndReap(double timeout);

    // Sends a request and calls `completion` exactly once on `callbackQueue`. `params` is left
    // out of the envelope when absent; a `timeout` of 0 or less means no time limit. The id, or
    // nothing when the request was not written (then `completion` already has the error).
    std::optional<CodexRequestID> sendRequest(const std::string& method, std::optional<AnyCodableLike> params,
                                              double timeout,
                                              std::function<void(CodexRequestResult)> completion) override;
    // Writes a request without waiting for it: its answer reaches `onMessage` like any message.
    std::variant<CodexRequestID, CodexAppServerError> sendRequest(const std::string& method,
                                                                  std::optional<AnyCodableLike> params);
    SendOutcome sendNotification(const std::string& method, std::optional<AnyCodableLike> params);
    // Answers a request of the child; no result writes an empty object.
    SendOutcome sendResponse(const CodexRequestID& id, std::optional<AnyCodableLike> result);

    // "initialize" with the client's name and version, then, once it is answered, "initialized"
    // before `completion` (optional) gets the answer. The id of "initialize", or nothing.
    std::optional<CodexRequestID> initializeHandshake(const std::string& clientName, const std::string& clientVersion,
                                                      double timeout,
                                                      std::function<void(CodexRequestResult)> completion = nullptr);

private:
    struct PendingRequest {
        std::function<void(CodexRequestResult)> completion;
        DelayedWork timeout;   // empty when the request has no time limit
    };

    CodexAppServerClient(std::string executableURL, std::vector<std::string> arguments, WorkQueue& callbackQueue,
                         std::optional<std::map<std::string, std::string>> environment,
                         std::optional<std::string> currentDirectoryURL);

    // The envelopes this client writes; "jsonrpc" is always "2.0", absent params are left out.
    static AnyCodableLike::Object requestEnvelope(std::int64_t id, const std::string& method,
                                                  std::optional<AnyCodableLike> params);
    static AnyCodableLike::Object notificationEnvelope(const std::string& method, std::optional<AnyCodableLike> params);
    static AnyCodableLike::Object responseEnvelope(const CodexRequestID& id, std::optional<AnyCodableLike> result);
    // The line of one envelope (its compact JSON and a line feed) written to the child's input.
    SendOutcome writeEnvelope(const AnyCodableLike::Object& envelope);
    std::int64_t allocateRequestId();

    // On `ioQueue`. `start` is the number of the child the bytes or the exit came from: whatever
    // an earlier child left behind is dropped.
    void ingest(const std::string& data, std::uint64_t start);
    bool resolvePendingRequest(const CodexJSONRPCMessage& message);
    void handleProcessExit(int status, std::uint64_t start);
    void timeOut(const CodexRequestID& id);

    // Takes the child away (under the lock) and closes its input; the child, if there was one.
    std::shared_ptr<ChildProcess> detachChild();
    void failAllPending(const CodexAppServerError& error);
    void complete(std::function<void(CodexRequestResult)> completion, CodexRequestResult result);

    const std::string executableURL;
    const std::vector<std::string> arguments;
    const std::optional<std::map<std::string, std::string>> environment;
    const std::optional<std::string> currentDirectoryURL;
    WorkQueue& callbackQueue;
    std::unique_ptr<SerialQueue> ioQueue;

    // Guards everything below but `readBuffer`. The child's pipes (the current standard output and
    // error pipes, `currentStdoutPipe` and `currentStderrPipe`) live in the child process value.
    mutable std::mutex lock;
    std::shared_ptr<ChildProcess> process;
    // The same child while its input may be written; gone from the moment it is stopped.
    std::shared_ptr<ChildProcess> stdinHandle;
    std::int64_t nextRequestId = 1;
    bool isStopped = true;
    std::unordered_map<CodexRequestID, PendingRequest> pendingRequests;
    // Counts the launches; the bytes and the exit of each child carry its number.
    std::uint64_t startNumber = 0;

    // On `ioQueue` only: the current child's unframed output, and whose it is.
    LineBuffer readBuffer;
    std::uint64_t readBufferStart = 0;
};

} // namespace torvel
