#pragma once

#include "TorvelCore/List/SessionListSection.h"
#include "TorvelCore/Organization/Grouping/PanelGroup.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// The small rules every part of the session list shares: which cards a section draws and which
// cards are stalled at a usage limit.
namespace torvel::SessionListView {

using Sessions = std::map<std::string, SessionSnapshot>;

// A section the user folded: any kind but the plate and the just-done lane.
bool isFolded(const Section& section, const std::set<std::string>& collapsedGroups);
// The cards drawn for the section: none for a folded group, else the visible ones.
const std::vector<std::string>& renderedIds(const Section& section, const std::set<std::string>& collapsedGroups);
// Everything the list draws in this render; the plate counts with all of its cards.
std::set<std::string> drawableIds(const std::vector<Section>& sections, const std::set<std::string>& collapsedGroups);

// A card at a usage limit that the user can still help: no failure, not asking, no rung reminder.
bool isStalled(const SessionSnapshot& session);
std::set<std::string> stalledIds(const Sessions& sessions);
bool limitFilterCanAct(const std::vector<PanelGroup>& groups, const Sessions& sessions);
// With the spotlight on and some card stalled, each group keeps only its stalled and kept cards;
// a group that this empties goes, one that was empty already stays.
std::vector<PanelGroup> limitSpotlight(const std::vector<PanelGroup>& groups, const Sessions& sessions, bool active,
                                       const std::set<std::string>& keeping);

} // namespace torvel::SessionListView
