#pragma once

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>

namespace torvel {

// A subagent reaped as dead, kept in its parent session under the subagent's id.
struct ReapedSubagentDeath {
    std::string agentType;
    std::string reason;                   // why it counts as dead
    bool pinned = false;                  // shown on the parent card
    std::optional<TimePoint> sealedAt;
    bool absorbedByLimit = false;         // explained by the session's usage-limit stall
    bool absorbedByServerError = false;   // explained by the session's server-error wait

    ReapedSubagentDeath(std::string agentType, std::string reason, bool pinned,
                        std::optional<TimePoint> sealedAt = std::nullopt, bool absorbedByLimit = false,
                        bool absorbedByServerError = false);

    // An absorbed death is explained by the session's stall or wait and is not a stopped subagent.
    bool isAbsorbed() const { return absorbedByLimit || absorbedByServerError; }

    bool operator==(const ReapedSubagentDeath&) const = default;

    // Keys "agentType", "reason", "pinned", "absorbedByLimit" and "absorbedByServerError",
    // required; "sealedAt" only when present.
    JSON toJSON() const;
    static std::optional<ReapedSubagentDeath> fromJSON(const JSON& json);
};

} // namespace torvel
