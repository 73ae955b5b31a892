/*
 * Holds the outcome of one list read in a single variant, so a result carries either a decoded
 * snapshot or one failure kind, not both. Callers build it with success or failure and take it
 * apart with snapshot or failureKind. The failure kinds also turn into text and back, the way back
 * by a search through the array of kinds.
 */
#pragma once

#include "TorvelCore/Claude/ClaudeAgentListSnapshot.h"
#include "TorvelCore/Support/RawValue.h"

#include <array>
#include <optional>
#include <string_view>
#include <variant>

namespace torvel {

// What one read of Claude Code's agent list gave: the decoded list, or why there is none.
struct ClaudeAgentListProbeResult {
    enum class Failure { unavailable, launch, timeout, oversized, exit, malformed, busy, cancelled };

    std::variant<ClaudeAgentList::Snapshot, Failure> value;

    static ClaudeAgentListProbeResult success(ClaudeAgentList::Snapshot snapshot) { return {std::move(snapshot)}; }
    static ClaudeAgentListProbeResult failure(Failure failure) { return {failure}; }

    // Null for a failed read. The pointer leads into this result, so it must not outlive it.
    const ClaudeAgentList::Snapshot* snapshot() const { return std::get_if<ClaudeAgentList::Snapshot>(&value); }
    std::optional<Failure> failureKind() const {
        if (const Failure* failure = std::get_if<Failure>(&value)) return *failure;
        return std::nullopt;
    }

    bool operator==(const ClaudeAgentListProbeResult&) const = default;
};

// The lookup from text walks this array, so a kind added to the enum must be added here too, or
// its text reads back as none.
inline constexpr std::array<ClaudeAgentListProbeResult::Failure, 8> allClaudeAgentListProbeFailures{
    ClaudeAgentListProbeResult::Failure::unavailable, ClaudeAgentListProbeResult::Failure::launch,
    ClaudeAgentListProbeResult::Failure::timeout,     ClaudeAgentListProbeResult::Failure::oversized,
    ClaudeAgentListProbeResult::Failure::exit,        ClaudeAgentListProbeResult::Failure::malformed,
    ClaudeAgentListProbeResult::Failure::busy,        ClaudeAgentListProbeResult::Failure::cancelled,
};

constexpr std::string_view rawValue(ClaudeAgentListProbeResult::Failure failure) {
    using Failure = ClaudeAgentListProbeResult::Failure;
    switch (failure) {
    case Failure::unavailable: return "unavailable";
    case Failure::launch: return "launch";
    case Failure::timeout: return "timeout";
    case Failure::oversized: return "oversized";
    case Failure::exit: return "exit";
    case Failure::malformed: return "malformed";
    case Failure::busy: return "busy";
    case Failure::cancelled: return "cancelled";
    }
    // Reached only by a value that is none of the enumerators, such as one made by a cast.
    return "unavailable";
}

template <>
inline std::optional<ClaudeAgentListProbeResult::Failure> fromRaw<ClaudeAgentListProbeResult::Failure>(
    std::string_view raw) {
    // Whole text and case must match: "timeout" is found, "Timeout" gives none.
    for (ClaudeAgentListProbeResult::Failure failure : allClaudeAgentListProbeFailures) {
        if (rawValue(failure) == raw) return failure;
    }
    return std::nullopt;
}

} // namespace torvel
