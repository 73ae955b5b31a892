#pragma once

#include <string>
#include <variant>

namespace torvel {

// What the hook server does with one Cursor payload: re-address it to the parent session, deliver
// it unchanged, or hide it as part of a sub-session.
struct CursorSubsessionRouteDecision {
    struct Merge {
        std::string parentSessionId;
        std::string childSessionId;
        bool operator==(const Merge&) const = default;
    };
    struct Leave {
        bool operator==(const Leave&) const = default;
    };
    struct Hide {
        bool operator==(const Hide&) const = default;
    };

    std::variant<Merge, Leave, Hide> value = Leave{};

    static CursorSubsessionRouteDecision merge(std::string parentSessionId, std::string childSessionId) {
        return {Merge{std::move(parentSessionId), std::move(childSessionId)}};
    }
    static CursorSubsessionRouteDecision leave() { return {Leave{}}; }
    static CursorSubsessionRouteDecision hide() { return {Hide{}}; }

    // The merge target, or null for any other decision.
    const Merge* merged() const { return std::get_if<Merge>(&value); }

    bool operator==(const CursorSubsessionRouteDecision&) const = default;
};

} // namespace torvel
