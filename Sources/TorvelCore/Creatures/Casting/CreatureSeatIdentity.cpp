/*
 * Builds the text that tells one drawn creature from another. A rule that covers the session
 * decides the unit; without one, the assignment mode does.
 */
#include "TorvelCore/Creatures/Casting/CreatureSeatIdentity.h"

namespace torvel::CreatureSeatIdentity {

std::string identity(CreatureCast& cast, const std::optional<std::string>& creatureKey, const std::optional<std::string>& projectKey,
                     const std::optional<std::string>& paneKey, const std::string& source) {
    if (!creatureKey) return "idle";
    const std::string& key = *creatureKey;
    std::optional<std::string> unit;
    if (const CreatureRule* rule = cast.resolvedRule(key, paneKey, projectKey, source)) {
        unit = rule->bookUnit();
    } else {
        switch (cast.effectiveAssignmentMode()) {
        case CreatureAssignmentMode::perSession: unit = key; break;
        case CreatureAssignmentMode::perProject:
            // Sessions of the desktop app share one unit here whatever their project.
            if (cast.agentUnit(source) == "claude-app") {
                unit = "claude-app";
            } else {
                unit = projectKey.value_or(key);
            }
            break;
        // An agent without a unit falls back to the session, as "session:" and its key.
        case CreatureAssignmentMode::perAgent: unit = cast.agentUnit(source).value_or("session:" + key); break;
        // The unit stays empty, so the identity is just the source and "|", and still differs
        // between sources.
        case CreatureAssignmentMode::single: break;
        }
    }
    return source + "|" + unit.value_or("");
}

} // namespace torvel::CreatureSeatIdentity
