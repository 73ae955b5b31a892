#include "Torvel/Store/Asks/AlwaysAllowMemory.h"

#include "Torvel/Store/Asks/AlwaysAllowMemoryHost.h"
#include "TorvelCore/Status/Driver/AlwaysAllowKeeper.h"

namespace torvel {

void AlwaysAllowMemory::remember(const HookEvent& ask) {
    // An agent that keeps its own rule, or a call without a tool, has nothing for the app to keep.
    if (alwaysAllowKeeper(ask) != AlwaysAllowKeeper::app) return;
    const std::string cardId = host.askCardId(ask);
    toolsByCard[cardId].insert(*ask.toolName);
    host.driverLog("✅ always allowed for the session session=" + cardId + " tool=" + *ask.toolName,
                   StatusDriverLogCategory::appState);
}

bool AlwaysAllowMemory::covers(const HookEvent& call) const {
    if (toolsByCard.empty() || alwaysAllowKeeper(call) != AlwaysAllowKeeper::app) return false;
    const auto found = toolsByCard.find(host.askCardId(call));
    return found != toolsByCard.end() && found->second.contains(*call.toolName);
}

void AlwaysAllowMemory::forget(const std::string& cardId) { toolsByCard.erase(cardId); }

} // namespace torvel
