#pragma once

#include "TorvelCore/Support/JSON.h"

#include <cstdint>
#include <optional>

namespace torvel {

// Working-tree facts the app learns from git itself; saved with the session.
struct SessionGitFacts {
    bool treeClean = false;         // porcelain status printed nothing
    bool hasUpstream = false;       // the count of commits ahead of the upstream could be read
    std::int64_t unpushedCount = 0; // 0 without an upstream

    bool operator==(const SessionGitFacts&) const = default;

    JSON toJSON() const {
        return JSON{{"treeClean", treeClean}, {"hasUpstream", hasUpstream}, {"unpushedCount", unpushedCount}};
    }

    // All three facts are needed: a partial record is no facts at all.
    static std::optional<SessionGitFacts> fromJSON(const JSON& json) {
        const auto treeClean = JSONReading::boolean(json, "treeClean");
        const auto hasUpstream = JSONReading::boolean(json, "hasUpstream");
        const auto unpushedCount = JSONReading::integer(json, "unpushedCount");
        if (!treeClean || !hasUpstream || !unpushedCount) return std::nullopt;
        return SessionGitFacts{*treeClean, *hasUpstream, *unpushedCount};
    }
};

} // namespace torvel
