#pragma once

#include "TorvelCore/AccountUsage/Asks/UsageAskPolicy.h"
#include "TorvelCore/Support/Time.h"

#include <map>
#include <optional>
#include <string>

namespace torvel {

// The store's record of usage asks, in memory only: each environment's history, the run the asks
// belong to, the breaker against a Claude Code that answers "/usage" with a model turn, the
// environments that cannot be asked, and whether the Codex homes owe a re-read.
struct UsageAskBook {
    struct Refusal {
        std::optional<std::string> account;
        TimePoint at{};

        bool operator==(const Refusal&) const = default;
    };

    // A refusal's life, and the wait before a held breaker is tried again: the ladder's last step.
    static constexpr double recheckAfter = UsageAskPolicy::backoffLadder.empty()
                                               ? 3'600.0
                                               : UsageAskPolicy::backoffLadder.back();

    UsageAskPolicy::HistoryBook history;
    // An answer launched under another generation is dropped.
    std::string generation;
    std::optional<std::string> breakerExecutable;
    std::optional<TimePoint> breakerCheckedAt;
    std::map<std::string, Refusal> refused;
    bool codexRereadOwed = false;

    bool operator==(const UsageAskBook&) const = default;

    // An empty book under a fresh generation.
    static UsageAskBook fresh();
    static std::string newGeneration();

    // A refusal of the folder for that very account, made less than an hour ago and not later than now.
    bool isRefused(const std::string& folder, const std::optional<std::string>& account, TimePoint now) const;
    // The breaker holds Claude asks back: opened or confirmed less than an hour ago.
    bool claudeCircuitBroken(TimePoint now) const;
};

} // namespace torvel
