#pragma once

#include "TorvelCore/Organization/Projects/ProjectMatch.h"
#include "TorvelCore/Organization/Projects/ProjectPathIdentity.h"
#include "TorvelCore/Support/JSON.h"

#include <optional>
#include <set>
#include <string>

namespace torvel {

// The project group a card was given, remembered with the card.
struct ProjectAssociation {
    std::string conversationKey;        // only a card with this key takes it as its prior
    ProjectMatch match;
    std::set<ProjectPathIdentity> paths;  // roots and common repositories at the time of the choice
    std::string evidenceScope;          // "herdr:", "zellij:" or "project:" and the host
    bool wasStructural = false;         // the group is the card's own workspace label

    bool operator==(const ProjectAssociation&) const = default;

    JSON toJSON() const;
    // Nothing when any of the five keys is missing or does not read.
    static std::optional<ProjectAssociation> fromJSON(const JSON& json);
};

} // namespace torvel
