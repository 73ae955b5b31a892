#pragma once

#include "TorvelCore/Organization/Grouping/PanelGroup.h"
#include "TorvelCore/Organization/Tabs/TabMembership.h"
#include "TorvelCore/Organization/Tabs/TabResidue.h"
#include "TorvelCore/Organization/Tabs/TabSelection.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// A finished session keeps counting as working this long.
inline constexpr double focusFinishingGrace = 5;

// The ids under each tab. A session that needs the user, whose reminder rang, that is archived,
// excluded or a Cowork presence card is in no tab; only Working is decided by the status.
TabMembership tabMembership(const std::map<std::string, SessionSnapshot>& sessions, const std::set<std::string>& pending,
                            const std::set<std::string>& sealed, const std::set<std::string>& parked,
                            const std::set<std::string>& finishing, const std::set<std::string>& excluded);

// The union of the selected tabs' ids; none for All (no lens).
std::optional<std::set<std::string>> tabAliveIds(const TabMembership& membership, const TabSelection& selection);

// The groups cut down to the alive ids; an empty group stays only when `keeping` holds it.
std::vector<PanelGroup> applyTabLens(const std::vector<PanelGroup>& groups, const std::set<std::string>& alive,
                                     const std::set<std::string>& keeping);

// How many groups the lens hid entirely and how many cards it hid from the groups that stay.
TabResidue tabResidue(const std::vector<PanelGroup>& before, const std::vector<PanelGroup>& after);

// The finished sessions whose flare still counts as working.
std::set<std::string> focusFinishingIds(const std::map<std::string, SessionSnapshot>& sessions, TimePoint now);

// A Cowork task whose state does not come from its audit log.
bool isCoworkPresenceCard(const SessionSnapshot& session);

// The cards the auto-archive pass removes, oldest activity first; nothing while `hours` is 0 or less.
std::vector<std::string> autoArchiveIds(const TabMembership& membership, const std::set<std::string>& pinned,
                                        const std::set<std::string>& goneMarked,
                                        const std::map<std::string, SessionSnapshot>& sessions, long long hours,
                                        TimePoint now);

} // namespace torvel
