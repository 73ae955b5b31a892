#pragma once

#include "Torvel/Store/StoreTopic.h"
#include "TorvelCore/Liveness/VisibilityPlacement.h"

#include <map>
#include <string>

namespace torvel {

// The store's visibility census (Liveness/AppState+Visibility.cpp): where the panel puts each
// card, written out on the heartbeat.
class AppStateVisibility : public StoreTopic<AppStateVisibility> {
public:
    void writeVisibilityCensus();
    // Where the panel puts each card right now, for the visibility census.
    std::map<std::string, VisibilityPlacement> visibilityPlacements();

private:
    std::string visibilityHiddenReason(const std::string& sessionId);
};

} // namespace torvel
