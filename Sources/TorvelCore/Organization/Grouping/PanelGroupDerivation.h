#pragma once

#include "TorvelCore/Organization/Order/PanelCardHomes.h"
#include "TorvelCore/Organization/Order/PanelCardOrder.h"
#include "TorvelCore/Organization/Grouping/PanelGroupOrder.h"
#include "TorvelCore/Organization/Grouping/PanelGroups.h"
#include "TorvelCore/Organization/Grouping/PanelPins.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <map>
#include <set>
#include <string>

namespace torvel {

using PanelSessions = std::map<std::string, SessionSnapshot>;
using PanelIdTexts = std::map<std::string, std::string>;

// The panel's layout from the sessions and the user's organisation. Pure; reads no clock or file.
PanelGroups derivePanelGroups(const PanelSessions& sessions, const PanelIdTexts& paneWorkspace, const PanelPins& pins,
                              const PanelIdTexts& panePinKeys, const PanelSessions& cooling,
                              const PanelGroupOrder& order, const PanelCardOrder& cardOrder,
                              const PanelCardHomes& cardHomes, const PanelIdTexts& cardOrderKeys,
                              const PanelIdTexts& conversationKeys, const PanelIdTexts& automaticHomes,
                              const std::set<std::string>& availableGroups, const std::set<std::string>& keepingEmpty);

// The layout with no organisation at all.
PanelGroups derivePanelGroups(const PanelSessions& sessions, const PanelIdTexts& paneWorkspace);

// The `pinned` list of the groups above on its own: the needs-you plate's cards in its order,
// without grouping the rest.
std::vector<std::string> panelPlateIds(const PanelSessions& sessions);

// The placement used before the organisation document existed: folder groups and the legacy
// buckets, homes keyed by pin keys.
PanelGroups deriveLegacyPanelGroups(const PanelSessions& sessions, const PanelIdTexts& paneWorkspace,
                                    const PanelPins& pins, const PanelIdTexts& panePinKeys,
                                    const PanelGroupOrder& order, const PanelCardOrder& cardOrder,
                                    const PanelCardHomes& cardHomes, const PanelIdTexts& cardOrderKeys,
                                    bool includingPlate);

// A tombstone's failure time, else the moment the session entered its status bucket.
TimePoint panelClockReference(const SessionSnapshot& session);

// When the reminder brought the card onto the plate, that moment; else `panelClockReference`.
TimePoint plateArrivalReference(const SessionSnapshot& session);

} // namespace torvel
