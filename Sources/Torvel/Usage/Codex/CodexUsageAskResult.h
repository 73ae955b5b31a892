#pragma once

#include "TorvelCore/AccountUsage/Model/RateWindows.h"
#include "TorvelCore/Support/RawValue.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// What one Codex usage ask came to: the account's rate limits, why there are none, or that the
// ask did not run.
struct CodexUsageAskResult {
    enum class Failure {
        unavailable,    // no Codex executable was found
        launch,         // no working folder, or the app-server could not be started
        timeout,        // no answer in time
        disconnected,   // the child's input could not be written, or the connection ended
        unsupported,    // Codex does not serve the request (-32601, -32600, or no upgrade)
        refused,        // any other JSON-RPC error
        malformed,      // no readable limits, or the daemon broke the protocol
        foreign,        // the daemon's peer is not trusted, or it serves another home
    };

    enum class Kind {
        reading,
        failed,
        cancelled,   // another ask of the same road ran, or the calling task was cancelled
    };

    Kind kind = Kind::cancelled;
    // For `reading`: as the reply gave them, and when the ask read it.
    RateWindows windows{};
    std::optional<std::string> planRaw{};
    std::optional<std::string> accountId{};
    TimePoint answeredAt{};
    std::optional<Failure> failure{};   // present exactly for `failed`

    bool operator==(const CodexUsageAskResult&) const = default;

    static CodexUsageAskResult reading(RateWindows windows, std::optional<std::string> planRaw,
                                       std::optional<std::string> accountId, TimePoint answeredAt) {
        return {Kind::reading, windows, std::move(planRaw), std::move(accountId), answeredAt, std::nullopt};
    }
    static CodexUsageAskResult failedWith(Failure failure) { return {Kind::failed, {}, {}, {}, {}, failure}; }
    static CodexUsageAskResult cancelled() { return {}; }
};

constexpr std::string_view rawValue(CodexUsageAskResult::Failure failure) {
    using F = CodexUsageAskResult::Failure;
    switch (failure) {
    case F::unavailable: return "unavailable";
    case F::launch: return "launch";
    case F::timeout: return "timeout";
    case F::disconnected: return "disconnected";
    case F::unsupported: return "unsupported";
    case F::refused: return "refused";
    case F::malformed: return "malformed";
    case F::foreign: return "foreign";
    }
    return "unavailable";
}

template <>
inline std::optional<CodexUsageAskResult::Failure> fromRaw<CodexUsageAskResult::Failure>(std::string_view raw) {
    using F = CodexUsageAskResult::Failure;
    for (const F failure : {F::unavailable, F::launch, F::timeout, F::disconnected, F::unsupported, F::refused,
                            F::malformed, F::foreign}) {
        if (raw == rawValue(failure)) return failure;
    }
    return std::nullopt;
}

} // namespace torvel
