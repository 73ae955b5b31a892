#pragma once

#include "TorvelCore/Organization/Projects/ProjectIdentityRead.h"
#include "TorvelCore/Organization/Projects/ProjectMatch.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// What the affinity rule weighs for one folder read of a card.
struct ProjectAffinityInput {
    std::optional<std::string> ownWorkspace;
    // The catalogue's candidates, a group once per scope of evidence that supports it.
    std::vector<ProjectMatch> matches;
    ProjectReadState readState = ProjectReadState::unknown;
    // The card's saved association for the same conversation, if any.
    std::optional<ProjectMatch> prior;
    bool priorStillCompatible = false;

    bool operator==(const ProjectAffinityInput&) const = default;
};

} // namespace torvel
