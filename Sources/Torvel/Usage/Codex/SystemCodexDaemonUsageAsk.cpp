/*
 * Turns one exchange with a Codex daemon into a usage ask result. `ask` takes a process-wide lock
 * without waiting, runs the replaceable `exchange`, and hands the outcome with the current time to
 * `result`. That mapping is static and touches no shared state, so it can be called without a
 * socket or the lock. The default exchange adds the message limits and leaves the protocol to
 * `CodexDaemonExchange`.
 */
#include "Torvel/Usage/Codex/SystemCodexDaemonUsageAsk.h"

#include "Torvel/Shell/AppVersion.h"
#include "TorvelCore/AccountUsage/Codex/CodexUsageReader.h"
#include "TorvelCore/CodexRPC/CodexDaemonExchange.h"

#include <mutex>

namespace torvel {
namespace {

std::mutex& connectionLock() {
    static std::mutex lock;
    return lock;
}

} // namespace

SystemCodexDaemonUsageAsk SystemCodexDaemonUsageAsk::live() {
    SystemCodexDaemonUsageAsk ask;
    ask.clientVersion = AppVersion::current();
    return ask;
}

CodexDaemonExchangeOutcome SystemCodexDaemonUsageAsk::readRateLimits(const std::string& socketPath,
                                                                     const std::string& home,
                                                                     const std::string& clientName,
                                                                     const std::string& clientVersion, double timeout,
                                                                     const std::function<bool()>& isCancelled) {
    return CodexDaemonExchange::readRateLimits(socketPath, home, clientName, clientVersion, timeout,
                                               maximumMessageBytes, maximumSkipped, isCancelled);
}

std::optional<CodexUsageAskResult> SystemCodexDaemonUsageAsk::ask(const std::string& home,
                                                                  const std::string& socketPath,
                                                                  const Cancellation& cancellation) const {
    // Held until the function returns, so through the whole exchange: an overlapping ask from any
    // instance fails to take it and returns instead of queueing.
    std::unique_lock<std::mutex> lock(connectionLock(), std::try_to_lock);
    // A null cancellation means the ask can't be cancelled. The flag is loaded afresh at each
    // call, so the exchange can poll it while it runs.
    const auto cancelled = [&cancellation] { return cancellation && cancellation->load(); };
    if (!lock.owns_lock() || cancelled()) return CodexUsageAskResult::cancelled();
    const CodexDaemonExchangeOutcome outcome = exchange(socketPath, home, clientName, clientVersion, timeout, cancelled);
    // The answer's time is when it was read, after the exchange.
    return result(outcome, now());
}

std::optional<CodexUsageAskResult> SystemCodexDaemonUsageAsk::result(const CodexDaemonExchangeOutcome& outcome,
                                                                     TimePoint now) {
    using Kind = CodexDaemonExchangeOutcome::Kind;
    using Failure = CodexUsageAskResult::Failure;
    switch (outcome.kind) {
    case Kind::result: {
        const std::optional<CodexUsageReader::ReplyLimits> limits = CodexUsageReader::parseRateLimitsReply(outcome.result);
        // A reply that arrived but holds no readable limits is a failure, not an empty reading.
        if (!limits) return CodexUsageAskResult::failedWith(Failure::malformed);
        return CodexUsageAskResult::reading(limits->windows, limits->planRaw, limits->accountId, now);
    }
    case Kind::rpcError:
        // In JSON-RPC, -32601 is an unknown method and -32600 an invalid request. Another code,
        // such as -32603, becomes `refused`.
        return CodexUsageAskResult::failedWith(outcome.code == -32601 || outcome.code == -32600 ? Failure::unsupported
                                                                                                : Failure::refused);
    // The one case without a result, which lets the caller tell it from `disconnected`, a failure.
    case Kind::unreachable: return std::nullopt;
    case Kind::untrustedPeer:
    case Kind::foreignHome: return CodexUsageAskResult::failedWith(Failure::foreign);
    case Kind::upgradeRefused: return CodexUsageAskResult::failedWith(Failure::unsupported);
    case Kind::protocolViolation: return CodexUsageAskResult::failedWith(Failure::malformed);
    case Kind::disconnected: return CodexUsageAskResult::failedWith(Failure::disconnected);
    case Kind::timeout: return CodexUsageAskResult::failedWith(Failure::timeout);
    case Kind::cancelled: return CodexUsageAskResult::cancelled();
    }
    return CodexUsageAskResult::cancelled();
}

} // namespace torvel
