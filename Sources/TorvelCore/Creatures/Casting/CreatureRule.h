#pragma once

#include "TorvelCore/Creatures/Casting/CreatureRuleScope.h"
#include "TorvelCore/Support/Time.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace torvel {

// Pins which creature sits at a group of seats: one session, one terminal pane, one project or every
// session of one agent.
struct CreatureRule {
    CreatureRuleScope scope = CreatureRuleScope::session;
    // The session key, the pane key, the project key, or the agent source ("claude-app" for the
    // Claude desktop app's two sources).
    std::string target;
    CreatureRuleAssignment assignment = CreatureRuleAssignment::fixed;
    // A fixed rule's species.
    std::optional<std::string> speciesID;
    // The pool a rotate or hash rule draws from; none means "active".
    std::optional<std::string> pool;
    TimePoint updatedAt{};

    // The key of the rule's seat in the rule seat books: session and project targets as they are,
    // "pane:" and "cli:" before the others.
    std::string bookUnit() const;

    // The stored object: "scope", "target", "assignment", "speciesID" and "pool" when present, and
    // "updatedAt" in seconds since 2001-01-01 UTC.
    nlohmann::ordered_json toJSON() const;
    static std::optional<CreatureRule> fromJSON(const nlohmann::ordered_json& object);

    bool operator==(const CreatureRule&) const = default;
};

} // namespace torvel
