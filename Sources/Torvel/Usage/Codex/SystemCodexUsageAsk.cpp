/*
 * Spawns a Codex app-server for one home and waits for its rate limits. `ask` holds a process-wide
 * lock, starts the client, and chains two requests: the handshake's completion sends the limits
 * request, whose completion settles a shared `Answer`. Meanwhile the calling thread polls that
 * answer, the cancellation flag and one deadline. Whichever comes first ends the wait, and then
 * the child is reaped before the client leaves the table. The static helpers find the executable,
 * map client errors to failures and decide whether a home may be asked for.
 */
#include "Torvel/Usage/Codex/SystemCodexUsageAsk.h"

#include "Torvel/Shell/AppVersion.h"
#include "Torvel/Usage/UsageAskDirectory.h"
#include "TorvelCore/AccountUsage/Asks/UsageAskEnvironment.h"
#include "TorvelCore/AccountUsage/Codex/CodexUsageReader.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/CodexRPC/CodexAppServerClient.h"
#include "TorvelCore/Process/ProcessEnvironment.h"
#include "TorvelCore/Support/SerialQueue.h"
#include "TorvelCore/Support/TorvelHome.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel {
namespace {

using Failure = CodexUsageAskResult::Failure;

// One lock for all instances, separate from the daemon ask's, so a spawned ask and a daemon ask
// may overlap.
std::mutex& childLock() {
    static std::mutex lock;
    return lock;
}

bool isCancelled(const CodexUsageAsk::Cancellation& cancellation) { return cancellation && cancellation->load(); }

// `stat` follows links, so a link to an executable passes. A folder can carry the execute bit too,
// hence the check for a regular file.
bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Shared by the waiting thread and the client's completions: the first result wins, later ones
// (a pending request failed by the reap, say) change nothing.
struct Answer {
    std::mutex lock;
    std::condition_variable signal;
    std::optional<CodexUsageAskResult> result;

    void settle(CodexUsageAskResult value) {
        {
            const std::lock_guard guard(lock);
            if (result) return;
            result = std::move(value);
        }
        // Notified after the lock is released, so the woken thread can take it at once.
        signal.notify_all();
    }
};

// A home that can't be normalised is keyed by its NFC text, so two spellings that differ only in
// Unicode composition still match.
std::string homeKey(const std::string& home, const std::string& homeDir) {
    return ClaudeConfigPaths::normalized(home, homeDir).value_or(Text::nfc(home));
}

} // namespace

SystemCodexUsageAsk SystemCodexUsageAsk::live() {
    SystemCodexUsageAsk ask;
    ask.environment = ProcessEnvironment::current();
    ask.homeDir = TorvelHome::current().path;
    const auto path = ask.environment.find("PATH");
    // Home and PATH are copied here, but the search runs anew at each ask, so a Codex installed in
    // one of those places later is found without a restart.
    ask.executable = [homeDir = ask.homeDir, path = path == ask.environment.end() ? std::string() : path->second] {
        return locateExecutable(homeDir, path);
    };
    ask.currentDirectory = [] { return UsageAskDirectory::prepared(); };
    ask.clientVersion = AppVersion::current();
    return ask;
}

std::vector<std::string> SystemCodexUsageAsk::executableCandidates(const std::string& homeDir, const std::string& path) {
    std::vector<std::string> candidates = {homeDir + "/.codex/packages/standalone/current/bin/codex",
                                           homeDir + "/.local/bin/codex"};
    std::string piece;
    // One more separator at the end closes the last piece.
    for (const char c : path + ":") {
        if (c != ':') {
            piece.push_back(c);
            continue;
        }
        // Empty and relative entries are dropped, since they would depend on the current folder.
        // For example, "/usr/bin::bin:/opt/x" adds "/usr/bin/codex" and "/opt/x/codex" only.
        if (!piece.empty() && piece.front() == '/') candidates.push_back(piece + "/codex");
        piece.clear();
    }
    return candidates;
}

std::optional<std::string> SystemCodexUsageAsk::locateExecutable(const std::string& homeDir, const std::string& path) {
    for (const std::string& candidate : executableCandidates(homeDir, path)) {
        if (isExecutableFile(candidate)) return candidate;
    }
    return std::nullopt;
}

CodexUsageAskResult SystemCodexUsageAsk::result(const CodexAppServerError& error) {
    if (error.as<CodexAppServerError::ExecutableMissing>() || error.as<CodexAppServerError::ProcessLaunchFailed>()) {
        return CodexUsageAskResult::failedWith(Failure::launch);
    }
    if (const auto* failed = error.as<CodexAppServerError::RequestFailed>()) {
        // The same split as for the daemon: -32601 and -32600 mean the request isn't served, while
        // another code is a refusal.
        const bool unsupported = failed->code == -32601 || failed->code == -32600;
        return CodexUsageAskResult::failedWith(unsupported ? Failure::unsupported : Failure::refused);
    }
    if (error.as<CodexAppServerError::RequestTimedOut>()) return CodexUsageAskResult::failedWith(Failure::timeout);
    // Unwritable input, or no child to talk to.
    return CodexUsageAskResult::failedWith(Failure::disconnected);
}

bool SystemCodexUsageAsk::isEligible(const std::string& home,
                                     const std::function<bool(const std::string& path)>& hasAuthFile,
                                     const std::set<std::string>& liveHomes, bool codexRowOn,
                                     const std::string& homeDir) {
    // A missing `hasAuthFile` function counts as no auth file. These checks come first, so no
    // paths are normalised for a home that is ruled out anyway.
    if (!codexRowOn || !hasAuthFile || !hasAuthFile(Text::nfc(home) + "/auth.json")) return false;
    const std::string key = homeKey(home, homeDir);
    // With no live homes this is true, and the home is eligible.
    return std::none_of(liveHomes.begin(), liveHomes.end(),
                        [&](const std::string& live) { return homeKey(live, homeDir) == key; });
}

CodexUsageAskResult SystemCodexUsageAsk::ask(const std::string& home, const Cancellation& cancellation) const {
    // Held until the return, past the reap below, so a new ask can't start its child while this
    // one's is still being stopped.
    std::unique_lock<std::mutex> lock(childLock(), std::try_to_lock);
    if (!lock.owns_lock()) return CodexUsageAskResult::cancelled();
    if (isCancelled(cancellation)) return CodexUsageAskResult::cancelled();
    // An unset function counts as finding nothing, here and for the folder below.
    const std::optional<std::string> program = executable ? executable() : std::nullopt;
    if (!program) return CodexUsageAskResult::failedWith(Failure::unavailable);
    const std::optional<std::string> folder = currentDirectory ? currentDirectory() : std::nullopt;
    if (!folder) return CodexUsageAskResult::failedWith(Failure::launch);

    // Declared before the client, so it outlives every completion the client posts.
    SerialQueue callbacks("codex-usage-ask");
    const std::shared_ptr<CodexAppServerClient> client = CodexAppServerClient::make(
        *program, arguments, callbacks, UsageAskEnvironment::codex(environment, home, homeDir), *folder);
    // A client that failed to start was never added to the table, so this return has nothing to
    // remove.
    if (const std::optional<CodexAppServerError> failed = client->start()) return result(*failed);
    if (clients) clients->add(client);

    // Each completion holds its own share, so settling stays valid even if a completion runs after
    // the wait below has ended.
    const auto answer = std::make_shared<Answer>();
    // The steady clock is unaffected by changes to the wall clock, and the wait lasts at least 10
    // ms. This one deadline covers both requests, though each is also given the full limit: with
    // 20 s, a handshake that takes 15 s leaves about 5 s for the reply.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(std::max(timeout, 0.01)));
    // Captured weakly because a strong pointer inside the client's own completion would let a
    // pending request keep the client alive.
    const std::weak_ptr<CodexAppServerClient> weakClient = client;
    const double limit = timeout;
    // Copied so that the completions use their own clock and don't refer to this object.
    const std::function<TimePoint()> clock = now;
    client->initializeHandshake(clientName, clientVersion, limit, [answer, weakClient, limit, clock](CodexRequestResult handshake) {
        if (const auto* error = std::get_if<CodexAppServerError>(&handshake)) {
            answer->settle(result(*error));
            return;
        }
        // The strong pointer taken here keeps the client alive while the second request is sent.
        const std::shared_ptr<CodexAppServerClient> live = weakClient.lock();
        if (!live) {
            answer->settle(CodexUsageAskResult::failedWith(Failure::disconnected));
            return;
        }
        AnyCodableLike::Object params;
        params["excludeResetCreditDetails"] = AnyCodableLike(true);
        live->sendRequest("account/rateLimits/read", AnyCodableLike(std::move(params)), limit,
                          [answer, clock](CodexRequestResult reply) {
                              if (const auto* error = std::get_if<CodexAppServerError>(&reply)) {
                                  answer->settle(result(*error));
                                  return;
                              }
                              const std::optional<CodexUsageReader::ReplyLimits> limits =
                                  CodexUsageReader::parseRateLimitsReply(std::get<AnyCodableLike>(reply));
                              if (!limits) {
                                  answer->settle(CodexUsageAskResult::failedWith(Failure::malformed));
                                  return;
                              }
                              // The clock is read once the reply has been parsed, so the reading
                              // carries the time of the answer and not that of the ask's start.
                              answer->settle(CodexUsageAskResult::reading(limits->windows, limits->planRaw,
                                                                          limits->accountId, clock()));
                          });
    });

    // This value stands when the loop ends through cancellation, which sets no outcome of its own.
    CodexUsageAskResult outcome = CodexUsageAskResult::cancelled();
    for (;;) {
        std::unique_lock wait(answer->lock);
        // The poll notices cancellation and the deadline within its step.
        answer->signal.wait_for(wait, std::chrono::milliseconds(20), [&] { return answer->result.has_value(); });
        // Checked before cancellation and the deadline, so an answer already in wins over both.
        if (answer->result) {
            outcome = *answer->result;
            break;
        }
        // Released before the checks below, so that a completion can settle the answer while they
        // run.
        wait.unlock();
        if (isCancelled(cancellation)) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            outcome = CodexUsageAskResult::failedWith(Failure::timeout);
            break;
        }
    }

    // Runs however the loop ended. The outcome is already copied, so requests that fail during the
    // reap can't change it. The client leaves the table only afterwards, which keeps it within
    // reach of `stopAll` until its child has been dealt with.
    client->stopAndReap(reapGrace);
    if (clients) clients->remove(client.get());
    return outcome;
}

} // namespace torvel
