/*
 * Reads the marks that child folding leaves in an event's payload.
 */
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"

namespace torvel::StatusDriverRouting {

bool isFoldedChild(const HookEvent& event) {
    return JSONReading::boolean(event.member(foldedChildKey)) == true;
}

std::optional<std::string> foldedAsker(const HookEvent& event) {
    if (!isFoldedChild(event)) return std::nullopt;
    if (std::optional<std::string> child = event.string(foldedChildSessionKey)) return child;
    // The empty text keeps a folded event without ids apart from an unfolded one, which gives
    // nothing.
    return event.agentId.value_or(std::string());
}

} // namespace torvel::StatusDriverRouting
