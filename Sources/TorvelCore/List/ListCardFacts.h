#pragma once

#include "TorvelCore/Status/AgentActivity.h"

#include <functional>
#include <optional>
#include <string>

namespace torvel::SessionListView {

// What the height estimates need to know of one card, read once per rebuild.
struct ListCardFacts {
    AgentActivity status = AgentActivity::idle;
    bool isCowork = false;
    // The usage-limit stall line shows.
    bool showsStallLine = false;
    bool hasJumpFailure = false;
    // How far the conversation well stands open now (0 to 1), and how far it will once its
    // opening finishes; both 0 for a card whose well cannot show.
    double wellReveal = 0;
    double wellRevealSettled = 0;
    bool subagentRailMounts = false;
    int subagentWordLines = 0;
    // The subagent grid under the creature needs more than one row.
    bool subagentGridWraps = false;

    bool operator==(const ListCardFacts&) const = default;
};

// None when the store holds no such card.
using CardFactsLookup = std::function<std::optional<ListCardFacts>(const std::string& id)>;

} // namespace torvel::SessionListView
