#pragma once

#include "TorvelCore/Liveness/VisibilityPlacement.h"

#include <map>
#include <string>

namespace torvel {

class VisibilityHost;

// The visibility census: where the panel puts each card, written out on the heartbeat.
class Visibility {
public:
    explicit Visibility(VisibilityHost& host) : host(host) {}

    void writeVisibilityCensus();
    // Where the panel puts each card right now, for the visibility census.
    std::map<std::string, VisibilityPlacement> visibilityPlacements();

private:
    VisibilityHost& host;

    std::string visibilityHiddenReason(const std::string& sessionId);
};

} // namespace torvel
