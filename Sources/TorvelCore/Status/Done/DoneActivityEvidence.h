#pragma once

#include "TorvelCore/Status/Done/DecisionRelation.h"
#include "TorvelCore/Status/Done/DoneActivityKind.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

// One piece of agent activity offered to a session's done frontier.
struct DoneActivityEvidence {
    std::string domain;
    std::uint64_t revision = 0;
    DoneActivityKind kind = DoneActivityKind::toolStart;
    DecisionRelation relation = DecisionRelation::afterDecision;
    std::optional<std::string> work;
    std::optional<std::string> originEpoch;  // the source's origin epoch when it was read
    std::optional<TimePoint> occurredAt;     // by the session's clock
    std::optional<std::string> causalID;

    bool operator==(const DoneActivityEvidence&) const = default;

    JSON toJSON() const;
    // Nothing when "domain", "revision", "kind" or "relation" is missing, a kind or relation is no
    // case name, or a present key has the wrong type.
    static std::optional<DoneActivityEvidence> fromJSON(const JSON& json);
};

} // namespace torvel
