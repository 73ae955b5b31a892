#pragma once

#include "TorvelCore/Creatures/CreatureAssignmentMode.h"
#include "TorvelCore/Creatures/SessionSeatRequest.h"
#include "TorvelCore/Creatures/ZovuvVariant.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// What the Mascots page works out itself; every choice it stores goes through the creature cast.
namespace torvel::MascotsPage {

// The sharing mode a picked raw text names; none leaves everything as it is.
std::optional<CreatureAssignmentMode> modePick(std::string_view raw);

// "collection_" and the id with its hyphens as underscores: the key of a collection's title.
std::string collectionTitleKey(std::string_view collectionID);

// The keep switch is on only for a stored "always"; it stores "always" or "atRest".
bool keepOnIsland(const std::optional<std::string>& islandMascotMode);
std::string islandMascotMode(bool keepOnIsland);

// Rivad takes turns while the rotation names one of its looks.
bool rivadIncluded(std::string_view rotationZovuvID);
// The look picker's selection: the seated look, classic while none is seated.
ZovuvVariant rivadLookSelection(std::optional<ZovuvVariant> rotationSeat);

// The creature keys of one session, from the creature subsystem.
struct SeatKeys {
    std::function<std::optional<std::string>(const SessionSnapshot&)> projectKey;
    std::function<std::optional<std::string>(const SessionSnapshot&)> paneKey;
};

// The sessions on screen, latest start first (equal starts by key), without hidden cards and
// tombstones: where Rivad may sit the moment it joins the rotation.
std::vector<SessionSeatRequest> drawnSessions(const std::map<std::string, SessionSnapshot>& sessions,
                                              const std::set<std::string>& hiddenSessionIDs, const SeatKeys& keys);

// One segment of the sharing control, in the control's order.
struct SharingSegment {
    CreatureAssignmentMode mode = CreatureAssignmentMode::perProject;
    const char* titleKey = "";
    const char* explanationKey = "";
};

const std::vector<SharingSegment>& sharingSegments();
// The segment the stored selection names, else the cast's own mode's.
std::size_t selectedSegment(std::string_view selection, CreatureAssignmentMode castMode);
// The explanation line of the mode in force.
const char* explanationKey(CreatureAssignmentMode effectiveMode);

} // namespace torvel::MascotsPage
