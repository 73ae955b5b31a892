#pragma once

#include "TorvelCore/Organization/Grouping/PanelGroup.h"
#include "TorvelCore/Organization/Grouping/PanelGroups.h"
#include "TorvelCore/Organization/Tabs/TabMembership.h"
#include "TorvelCore/Organization/Tabs/TabSelection.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Done/DoneCause.h"
#include "TorvelCore/Status/Done/JustDoneHold.h"
#include "TorvelCore/Status/Done/JustDonePlace.h"
#include "TorvelCore/Status/Done/RetainedPlace.h"
#include "TorvelCore/Support/Time.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// The rules of the just-done block: which cards are just done, what caused a done moment, how
// a held card's group keeps its order and how seated cards leave their groups for the lane.
// The seats, orders and holds themselves belong to the store.
namespace JustDone {

using Ids = std::set<std::string>;
// Group label to the card ids in the order drawn (or frozen).
using Orders = std::map<std::string, std::vector<std::string>>;

// Seconds a card stays just done after its moment.
inline constexpr double window = 300;
// Seconds after its last stir before a card closed by its exit counts as done.
inline constexpr double closeSettle = 5;
// Seconds a held card's done moment plays.
inline constexpr double holdDuration = 2.0;
// Seconds the just-done move animation takes.
inline constexpr double moveDuration = 0.28;

// None when the card is not presented done.
std::optional<DoneCause> cause(const SessionSnapshot& session, bool presentedDone);
// Only a card marked by hand or closed by its exit gets a moment.
bool opensWindow(DoneCause cause);
bool waitsForPointer(DoneCause cause);
// The hold that follows the moment: a closed card under the pointer waits for it; every other
// hold ends (none).
std::optional<JustDoneHold> afterMoment(const std::optional<JustDoneHold>& hold, bool pointerOnCard);
// The presented-done ids whose moment began less than the window before `now`.
Ids ids(const std::map<std::string, TimePoint>& since, const Ids& presentedDone, TimePoint now);

// The seated ids that may be lifted into the lane: every one, whatever the tab.
Ids liftable(const Ids& seat, const TabSelection& selection, const TabMembership& membership);
// Whether the just-done block has anything to show; `alive` is the set the current tab keeps,
// none without a tab filter.
bool blockAnswersTab(const std::vector<std::string>& block, const std::optional<Ids>& alive);

struct Lifted {
    std::vector<std::string> lane;
    std::vector<PanelGroup> groups;
};
// Takes the seated ids out of their groups into the lane, seat order first; `keeping` adds
// seated ids that no group lists. An empty lane leaves the groups as given.
Lifted lift(const std::vector<PanelGroup>& groups, const Ids& seated, const std::vector<std::string>& order,
            const Ids& keeping);

struct Seats {
    Ids seat;
    std::vector<std::string> order;
};
// A card already seated changes nothing; a new one joins the seat at the end of the order.
Seats arrive(const std::string& id, Seats seats);

// A row's identity for the move animation: a held card keeps one key whatever section draws it.
std::string glideKey(const std::string& id, bool held, const std::string& section);

// The tabs (never All) whose sets hold the id.
std::set<PanelTab> tabs(const std::string& id, const TabMembership& membership);
// The smallest group label whose drawn list holds the id.
std::optional<JustDonePlace> place(const std::string& id, const Orders& drawn);
// The order to freeze for the card's group: an existing frozen order only grows at its end.
std::optional<JustDonePlace> freeze(const std::string& id, const Orders& drawn, const Orders& frozen);
// The groups with frozen orders keep them; ids a group no longer holds drop out.
std::vector<PanelGroup> keepOrder(const std::vector<PanelGroup>& groups, const Orders& frozen);

struct Retained {
    PanelGroups panel;
    Ids block;  // ids to draw in the just-done block although no group lists them
};
// Puts every engaged card back where it was mounted when the engagement began, in ascending id
// order, so a later card sees the earlier ones already in place.
Retained retain(const PanelGroups& panel, const std::map<std::string, RetainedPlace>& places);

} // namespace JustDone
} // namespace torvel
