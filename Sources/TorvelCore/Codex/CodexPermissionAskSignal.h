#pragma once

#include "TorvelCore/Codex/CodexPermissionKind.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace torvel {

// The permission-ask news of one read of a rollout.
struct CodexPermissionAskSignal {
    // After the read at least one ask stands; this is the newest.
    struct Asked {
        std::string callId;
        std::vector<CodexPermissionKind> kinds;
        bool operator==(const Asked&) const = default;
    };
    // Found still standing in the tail of a file when it was first attached.
    struct Standing {
        std::string callId;
        std::vector<CodexPermissionKind> kinds;
        bool operator==(const Standing&) const = default;
    };
    struct Answered {
        std::vector<std::string> callIds;
        bool operator==(const Answered&) const = default;
    };
    // The person wrote their own message, or a turn ended, while asks stood.
    struct Cleared {
        bool operator==(const Cleared&) const = default;
    };

    std::variant<Asked, Standing, Answered, Cleared> value;

    bool operator==(const CodexPermissionAskSignal&) const = default;

    static CodexPermissionAskSignal asked(std::string callId, std::vector<CodexPermissionKind> kinds) {
        return {Asked{std::move(callId), std::move(kinds)}};
    }
    static CodexPermissionAskSignal standing(std::string callId, std::vector<CodexPermissionKind> kinds) {
        return {Standing{std::move(callId), std::move(kinds)}};
    }
    static CodexPermissionAskSignal answered(std::vector<std::string> callIds) {
        return {Answered{std::move(callIds)}};
    }
    static CodexPermissionAskSignal cleared() { return {Cleared{}}; }
};

} // namespace torvel
