#pragma once

#include "TorvelCore/Organization/Projects/ProjectAffinityInput.h"
#include "TorvelCore/Organization/Projects/ProjectMatch.h"

#include <optional>

namespace torvel::PanelProjectAffinity {

// The card's own workspace; else the one group its strongest matches name; a tie or no match is
// settled only by a compatible earlier choice, never by picking one of the tied groups.
std::optional<ProjectMatch> resolve(const ProjectAffinityInput& input);

} // namespace torvel::PanelProjectAffinity
