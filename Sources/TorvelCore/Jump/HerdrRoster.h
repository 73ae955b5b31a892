#pragma once

#include "TorvelCore/Jump/HerdrAgent.h"
#include "TorvelCore/Jump/HerdrServerInfo.h"
#include "TorvelCore/Jump/HerdrUnjoinableOccupant.h"

#include <map>
#include <string>
#include <vector>

namespace torvel {

// One snapshot of herdr's panes: the agents it names (in its list's order), the server that
// answered and the panes whose occupant it cannot name.
struct HerdrRoster {
    std::vector<HerdrAgent> agents;
    HerdrServerInfo server;
    std::map<std::string, HerdrUnjoinableOccupant> unjoinableOccupants;

    bool operator==(const HerdrRoster&) const = default;
};

} // namespace torvel
