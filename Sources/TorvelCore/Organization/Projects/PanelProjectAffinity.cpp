/*
 * Chooses at most one project group for a card, going from its own workspace to its strongest
 * matches and then to an earlier choice.
 */
#include "TorvelCore/Organization/Projects/PanelProjectAffinity.h"

#include <algorithm>
#include <set>

namespace torvel::PanelProjectAffinity {

std::optional<ProjectMatch> resolve(const ProjectAffinityInput& input) {
    if (input.ownWorkspace && !input.ownWorkspace->empty()) {
        return ProjectMatch{*input.ownWorkspace, AffinityStrength::directRoot};
    }
    if (input.matches.empty()) return input.priorStillCompatible ? input.prior : std::nullopt;
    const auto strongest = std::max_element(input.matches.begin(), input.matches.end(), [](const auto& a, const auto& b) {
        return rawValue(a.strength) < rawValue(b.strength);
    });
    const AffinityStrength best = strongest->strength;
    // A set, because one group can match several times, for example through two scopes, and that
    // is not a tie.
    std::set<std::string> tied;
    const ProjectMatch* first = nullptr;
    for (const ProjectMatch& match : input.matches) {
        if (match.strength != best) continue;
        if (!first) first = &match;
        tied.insert(match.group);
    }
    if (tied.size() == 1) return *first;
    // The earlier choice settles a tie only at equal strength: with A and B tied at `directRoot`,
    // a prior B at `commonRepository` gives no result.
    if (input.priorStillCompatible && input.prior && input.prior->strength == best && tied.contains(input.prior->group)) {
        return input.prior;
    }
    return std::nullopt;
}

} // namespace torvel::PanelProjectAffinity
