#pragma once

#include "TorvelCore/AccountUsage/Asks/UsageAskPolicy.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/RawValue.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace torvel {

// How a Claude usage ask ended: did Claude Code answer with its usage command, and did that
// write a fresh usage cache of the right account into the identity file.
struct UsageAskOutcome {
    enum class Failure {
        launch,     // the caller's: the child failed to start
        timeout,    // the caller's: stopped at its time limit
        exit,       // a non-zero exit, or a result flagged as an error
        oversized,  // the caller's: more output than it accepts
        malformed,  // no result object, or one without a readable error flag
    };

    enum class Kind {
        failed,
        fresh,            // the identity file holds this account's usage, written during the ask
        notWritten,       // the usage command answered, but no cache of this ask is in the file
        accountMismatch,  // the cached usage belongs to another account than the file's own
        notUsage,         // a model turn or another command: not the usage command
        cancelled,        // the caller's
    };

    // How far the cache's fetch time may lie before the ask or after the judging and still count.
    static constexpr double writeTolerance = 60;

    Kind kind = Kind::failed;
    std::optional<Failure> failure;  // present exactly for `failed`

    bool operator==(const UsageAskOutcome&) const = default;

    static UsageAskOutcome failedWith(Failure failure) { return {Kind::failed, failure}; }
    static UsageAskOutcome of(Kind kind) { return {kind, std::nullopt}; }

    UsageAskPolicy::Verdict verdict() const;
    // Only a run that was not the usage command holds further Claude asks.
    bool tripsCircuitBreaker() const { return kind == Kind::notUsage; }

    // The child's exit status and standard output, the identity file as read after it ended.
    static UsageAskOutcome judge(std::int32_t exitStatus, const Bytes& stdoutBytes,
                                 const std::optional<Bytes>& identityData, TimePoint askStart, TimePoint now);
};

constexpr std::string_view rawValue(UsageAskOutcome::Failure failure) {
    switch (failure) {
    case UsageAskOutcome::Failure::launch: return "launch";
    case UsageAskOutcome::Failure::timeout: return "timeout";
    case UsageAskOutcome::Failure::exit: return "exit";
    case UsageAskOutcome::Failure::oversized: return "oversized";
    case UsageAskOutcome::Failure::malformed: return "malformed";
    }
    return "launch";
}

template <>
inline std::optional<UsageAskOutcome::Failure> fromRaw<UsageAskOutcome::Failure>(std::string_view raw) {
    using F = UsageAskOutcome::Failure;
    for (const F failure : {F::launch, F::timeout, F::exit, F::oversized, F::malformed}) {
        if (raw == rawValue(failure)) return failure;
    }
    return std::nullopt;
}

} // namespace torvel
