#include "TorvelCore/Status/Driver/StatusDriverRouting.h"

namespace torvel::StatusDriverRouting {

bool isFoldedChild(const HookEvent& event) {
    return JSONReading::boolean(event.rawJSON, foldedChildKey) == true;
}

std::optional<std::string> foldedAsker(const HookEvent& event) {
    if (!isFoldedChild(event)) return std::nullopt;
    if (std::optional<std::string> child = JSONReading::string(event.rawJSON, foldedChildSessionKey)) return child;
    return event.agentId.value_or(std::string());
}

} // namespace torvel::StatusDriverRouting
