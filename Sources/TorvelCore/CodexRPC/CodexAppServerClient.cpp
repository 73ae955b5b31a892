/*
 * Launches the app-server child, matches its answers to the requests that wait, and tells waiting
 * callers when the child goes away. Output chunks and the exit hop from the child's callbacks to
 * ioQueue, where ingest frames them and either resolves a pending request or posts the message to
 * the receiver. An answer, a timeout, a failed write, a stop and an exit all compete for the same
 * entry in pendingRequests; whichever removes it under the lock completes it, which is what keeps
 * a completion from running twice. Each launch has a number, so late work from an earlier child is
 * recognised and dropped. Sending before start() or after a stop fails with notConnected.
 */
#include "TorvelCore/CodexRPC/CodexAppServerClient.h"

#include "TorvelCore/Codex/CodexAppServerChildren.h"
#include "TorvelCore/Process/ChildProcess.h"
#include "TorvelCore/Support/SerialQueue.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace torvel {

namespace {

// The regular-file test matters because directories usually pass X_OK as well. stat follows
// symbolic links, so a link to an executable file is accepted.
bool isExecutableFile(const std::string& path) {
    struct stat facts {};
    return !path.empty() && ::stat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// How long a stopped child may take to be reaped once SIGKILL has gone out.
constexpr double reapAfterKill = 1;

// One child's place in the registry of the app's app-server children: it stays there until the
// child is reaped, whether or not the client still exists by then.
class RegisteredChild {
public:
    // The exit callback is handed over before the pid is known here, so a child that dies at once
    // may be reaped first. The reaped flag then turns this into a no-op; without it a dead pid
    // would enter the registry with nothing left to remove it.
    void registerPid(pid_t childPid) {
        const std::lock_guard guard(lock);
        if (reaped || childPid < 1) return;
        pid = childPid;
        CodexAppServerChildren::insert(pid);
    }
    void reap() {
        // Held across the registry call too, so an insert cannot slip in after the removal.
        const std::lock_guard guard(lock);
        reaped = true;
        if (pid >= 1) CodexAppServerChildren::remove(pid);
    }

private:
    std::mutex lock;
    pid_t pid = 0;
    bool reaped = false;
};

} // namespace

std::shared_ptr<CodexAppServerClient> CodexAppServerClient::make(
    std::string executableURL, std::vector<std::string> arguments, WorkQueue& callbackQueue,
    std::optional<std::map<std::string, std::string>> environment, std::optional<std::string> currentDirectoryURL) {
    // The constructor is private, which std::make_shared could not reach, hence the plain new.
    return std::shared_ptr<CodexAppServerClient>(new CodexAppServerClient(
        std::move(executableURL), std::move(arguments), callbackQueue, std::move(environment), std::move(currentDirectoryURL)));
}

CodexAppServerClient::CodexAppServerClient(std::string executableURL, std::vector<std::string> arguments,
                                           WorkQueue& callbackQueue,
                                           std::optional<std::map<std::string, std::string>> environment,
                                           std::optional<std::string> currentDirectoryURL)
    : executableURL(std::move(executableURL)),
      arguments(std::move(arguments)),
      environment(std::move(environment)),
      currentDirectoryURL(std::move(currentDirectoryURL)),
      callbackQueue(callbackQueue),
      ioQueue(std::make_unique<SerialQueue>("codex-app-server-io")) {}

// Defined here because the header only forward-declares SerialQueue, and destroying the unique_ptr
// needs the complete type.
CodexAppServerClient::~CodexAppServerClient() = default;

bool CodexAppServerClient::isRunning() const {
    const std::lock_guard guard(lock);
    // process stays set after the child dies until handleProcessExit clears it on ioQueue, so a
    // non-null pointer is not proof enough.
    return process && process->isRunning();
}

CodexAppServerClient::SendOutcome CodexAppServerClient::start() {
    // Held for the whole launch, so two threads calling start() cannot each launch a child. Work
    // the new child queues early waits in ingest or handleProcessExit for this lock, and by then
    // startNumber is up to date.
    const std::lock_guard guard(lock);
    if (process && process->isRunning()) return std::nullopt;
    if (!isExecutableFile(executableURL)) return CodexAppServerError::executableMissing(executableURL);

    // Only a proposal until the launch succeeds: if launch 2 fails, startNumber stays 1 and the
    // next attempt uses 2 again.
    const std::uint64_t number = startNumber + 1;
    // The client owns the child and the child holds these callbacks, so a strong pointer in them
    // would form a cycle.
    const std::weak_ptr<CodexAppServerClient> weakClient = weak_from_this();
    ChildProcess::Callbacks callbacks;
    callbacks.standardOutput = [weakClient, number](std::string chunk) {
        if (const auto client = weakClient.lock()) {
            client->ioQueue->async([weakClient, number, chunk = std::move(chunk)] {
                if (const auto client = weakClient.lock()) client->ingest(chunk, number);
            });
        }
    };
    // The child's error output is never shown, logged or kept; the child process drains it.
    callbacks.standardError = [](std::string) {};
    // Shared with the exit callback, so the entry outlives this call and, if need be, the client.
    const auto registered = std::make_shared<RegisteredChild>();
    callbacks.exited = [weakClient, number, registered](ChildProcess::Termination termination) {
        // Comes before the check for the client, so the pid leaves the registry even when the
        // client is gone.
        registered->reap();
        const auto client = weakClient.lock();
        if (!client) return;
        // Goes through the same queue as the output, so chunks queued before the exit are read
        // first and their answers still reach the requests they belong to.
        client->ioQueue->async([weakClient, number, status = termination.status()] {
            if (const auto client = weakClient.lock()) client->handleProcessExit(status, number);
        });
    };
    ChildProcess::Options options;
    options.workingDirectory = currentDirectoryURL;
    options.pipedInput = true;
    auto launch = ChildProcess::launch(executableURL, arguments, environment, std::move(callbacks), std::move(options));
    if (!launch.process) {
        return CodexAppServerError::processLaunchFailed(sentence(launch.failure.value_or(CommandFailure::couldNotStart), executableURL));
    }
    startNumber = number;
    registered->registerPid(launch.process->pid());
    process = launch.process;
    // Moved last, since the pid and the copy in process are taken from launch.process above.
    stdinHandle = std::move(launch.process);
    isStopped = false;
    return std::nullopt;
}

// Setting isStopped in the same locked step that clears the pointers makes later writes fail and
// marks the coming exit as expected, so handleProcessExit stays silent. A second call finds no
// process and returns null, so the child is ended by one caller only.
std::shared_ptr<ChildProcess> CodexAppServerClient::detachChild() {
    std::shared_ptr<ChildProcess> child;
    {
        const std::lock_guard guard(lock);
        isStopped = true;
        child = std::move(process);
        process.reset();
        stdinHandle.reset();
    }
    if (child) child->closeInput();
    return child;
}

void CodexAppServerClient::stop() {
    // The child's pid leaves the registry when it is reaped, so it is never taken for a session
    // of the user's while it winds down.
    if (const auto child = detachChild()) child->terminate();
    // Runs even when there was no child to end, so requests left waiting are failed either way.
    failAllPending(CodexAppServerError::notConnected());
}

void CodexAppServerClient::stopAndReap(double timeout) {
    if (const auto child = detachChild()) {
        // A negative timeout counts as 0. With a timeout of 2 the wait below lasts at most 3
        // seconds, with -1 at most 1. If the child is still not reaped by then, its pid stays
        // registered for the exit callback to remove.
        const double grace = std::max(timeout, 0.0);
        child->terminate(grace);
        if (child->waitForExit(grace + reapAfterKill)) CodexAppServerChildren::remove(child->pid());
    }
    failAllPending(CodexAppServerError::notConnected());
}

std::int64_t CodexAppServerClient::allocateRequestId() {
    const std::lock_guard guard(lock);
    // Both sendRequest forms draw from this counter and a restart does not reset it, so a late
    // answer cannot match a newer request. A number is used up even if its write fails.
    return nextRequestId++;
}

std::optional<CodexRequestID> CodexAppServerClient::sendRequest(const std::string& method,
                                                                std::optional<AnyCodableLike> params, double timeout,
                                                                std::function<void(CodexRequestResult)> completion) {
    const std::int64_t number = allocateRequestId();
    const CodexRequestID id = CodexRequestID::integer(number);
    const AnyCodableLike::Object envelope = requestEnvelope(number, method, std::move(params));

    // Stored before the line is written, so an answer that comes at once still finds it.
    PendingRequest pending{std::move(completion), {}};
    if (timeout > 0) {
        const std::weak_ptr<CodexAppServerClient> weakClient = weak_from_this();
        pending.timeout = ioQueue->asyncAfter(timeout, [weakClient, id] {
            if (const auto client = weakClient.lock()) client->timeOut(id);
        });
    }
    {
        const std::lock_guard guard(lock);
        pendingRequests.insert_or_assign(id, std::move(pending));
    }

    // If a stop came before the entry was stored, its sweep missed this request, but isStopped is
    // already set and the write fails here. If the stop comes later, its sweep finds the entry.
    const SendOutcome failure = writeEnvelope(envelope);
    if (!failure) return id;

    std::optional<PendingRequest> taken;
    {
        const std::lock_guard guard(lock);
        // The entry may be gone already, taken by a stop or a timeout while the write was failing.
        // Then that path has completed the request and nothing more is due here.
        if (const auto found = pendingRequests.find(id); found != pendingRequests.end()) {
            taken = std::move(found->second);
            pendingRequests.erase(found);
        }
    }
    if (taken) {
        taken->timeout.cancel();
        complete(std::move(taken->completion), *failure);
    }
    return std::nullopt;
}

std::variant<CodexRequestID, CodexAppServerError> CodexAppServerClient::sendRequest(const std::string& method,
                                                                                     std::optional<AnyCodableLike> params) {
    // No pending entry is made, so neither a timeout nor a stop reports on this request.
    const std::int64_t number = allocateRequestId();
    if (auto failure = writeEnvelope(requestEnvelope(number, method, std::move(params)))) return std::move(*failure);
    return CodexRequestID::integer(number);
}

CodexAppServerClient::SendOutcome CodexAppServerClient::sendNotification(const std::string& method,
                                                                          std::optional<AnyCodableLike> params) {
    return writeEnvelope(notificationEnvelope(method, std::move(params)));
}

CodexAppServerClient::SendOutcome CodexAppServerClient::sendResponse(const CodexRequestID& id,
                                                                      std::optional<AnyCodableLike> result) {
    return writeEnvelope(responseEnvelope(id, std::move(result)));
}

std::optional<CodexRequestID> CodexAppServerClient::initializeHandshake(const std::string& clientName,
                                                                        const std::string& clientVersion, double timeout,
                                                                        std::function<void(CodexRequestResult)> completion) {
    AnyCodableLike params = AnyCodableLike::Object{
        {"clientInfo", AnyCodableLike::Object{{"name", clientName}, {"version", clientVersion}}},
        {"capabilities", AnyCodableLike()},
    };
    const std::weak_ptr<CodexAppServerClient> weakClient = weak_from_this();
    return sendRequest("initialize", std::move(params), timeout,
                       [weakClient, completion = std::move(completion)](CodexRequestResult result) {
                           // An error answer skips the notification and goes straight to
                           // completion. This runs as the completion of the request, so on
                           // callbackQueue and not on the caller's stack.
                           if (std::holds_alternative<AnyCodableLike>(result)) {
                               const auto client = weakClient.lock();
                               if (!client) return;
                               // A failure here shows in the next request soon enough.
                               (void)client->sendNotification("initialized", std::nullopt);
                           }
                           if (completion) completion(std::move(result));
                       });
}

void CodexAppServerClient::ingest(const std::string& data, std::uint64_t start) {
    std::function<void(const CodexJSONRPCMessage&)> receiver;
    {
        const std::lock_guard guard(lock);
        // Bytes of a replaced child must not reach the buffer, where they would mix with the
        // current child's output.
        if (start != startNumber) return;
        // Copied under the lock, then called from the queue without going back to the client.
        receiver = onMessage;
    }
    // First bytes of a new child. If the previous one died in the middle of a line, its fragment
    // would otherwise be glued to this child's first line; a discarding flag left set would
    // swallow that line as well.
    if (readBufferStart != start) {
        readBuffer = LineBuffer();
        readBufferStart = start;
    }
    readBuffer.bytes.insert(readBuffer.bytes.end(), data.begin(), data.end());
    for (auto& message : drainMessages(readBuffer)) {
        // Pending requests get the first look; what they do not claim is posted in the order the
        // lines arrived.
        if (resolvePendingRequest(message)) continue;
        if (!receiver) continue;
        callbackQueue.post([receiver, message = std::move(message)] { receiver(message); });
    }
}

// Returns true only if the message was used up by a waiting request. Ids are taken from responses
// and errors alone: the child numbers its own requests, so its request 3 must not pass for the
// answer to ours.
bool CodexAppServerClient::resolvePendingRequest(const CodexJSONRPCMessage& message) {
    std::optional<CodexRequestID> id;
    if (const auto* response = std::get_if<CodexJSONRPCMessage::Response>(&message.kind)) id = response->id;
    const auto* error = std::get_if<CodexJSONRPCMessage::Error>(&message.kind);
    if (error != nullptr) id = error->id;
    if (!id) return false;

    std::optional<PendingRequest> pending;
    {
        const std::lock_guard guard(lock);
        if (const auto found = pendingRequests.find(*id); found != pendingRequests.end()) {
            pending = std::move(found->second);
            pendingRequests.erase(found);
        }
    }
    // Nobody waits for this id: the request timed out, was failed, or was sent without a
    // completion. The caller then passes the message on to the receiver.
    if (!pending) return false;
    pending->timeout.cancel();
    if (error != nullptr) {
        complete(std::move(pending->completion), CodexAppServerError::requestFailed(error->code, error->message));
    } else {
        // An answer without a result still counts as a success and completes with a
        // default-constructed value.
        const AnyCodableLike* result = message.result();
        complete(std::move(pending->completion), result ? *result : AnyCodableLike());
    }
    return true;
}

// Runs on ioQueue like resolvePendingRequest, but the lock is still needed against stops and
// failed writes on other threads. The child is told nothing, so its answer may still come and is
// then treated as an unclaimed message.
void CodexAppServerClient::timeOut(const CodexRequestID& id) {
    std::optional<PendingRequest> pending;
    {
        const std::lock_guard guard(lock);
        if (const auto found = pendingRequests.find(id); found != pendingRequests.end()) {
            pending = std::move(found->second);
            pendingRequests.erase(found);
        }
    }
    if (pending) complete(std::move(pending->completion), CodexAppServerError::requestTimedOut());
}

void CodexAppServerClient::handleProcessExit(int status, std::uint64_t start) {
    std::function<void(int)> exitReceiver;
    {
        const std::lock_guard guard(lock);
        // A child the owner stopped, or one a later start replaced, reports nothing. The child's
        // pid has already left the registry, as it was reaped.
        if (start != startNumber || isStopped) return;
        // Makes later writes fail with notConnected and keeps this exit from being reported again;
        // start() clears it.
        isStopped = true;
        process.reset();
        stdinHandle.reset();
        exitReceiver = onExit;
    }
    // Posted in this order, so on a serial callback queue the failures run before `onExit`.
    failAllPending(CodexAppServerError::notConnected());
    if (exitReceiver) callbackQueue.post([exitReceiver, status] { exitReceiver(status); });
}

void CodexAppServerClient::failAllPending(const CodexAppServerError& error) {
    std::unordered_map<CodexRequestID, PendingRequest> taken;
    {
        const std::lock_guard guard(lock);
        // The swap empties the map in one locked step, so each request is taken by one sweep only
        // and the completions are posted with the lock released. They go out in the map's own
        // order, which need not be the order of sending.
        taken.swap(pendingRequests);
    }
    for (auto& [id, pending] : taken) {
        pending.timeout.cancel();
        complete(std::move(pending.completion), error);
    }
}

// The queued work owns the completion and the result and does not refer to the client, so it can
// run after the client is gone. The lambda is mutable so that the result can be moved out of it.
void CodexAppServerClient::complete(std::function<void(CodexRequestResult)> completion, CodexRequestResult result) {
    if (!completion) return;
    callbackQueue.post([completion = std::move(completion), result = std::move(result)]() mutable {
        completion(std::move(result));
    });
}

} // namespace torvel
