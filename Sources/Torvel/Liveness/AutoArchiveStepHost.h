#pragma once

#include "TorvelCore/Liveness/ArchiveUndoBatch.h"
#include "TorvelCore/Organization/Tabs/TabMembership.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// What the auto-archive step needs of the store.
struct AutoArchiveStepHost {
    std::function<const std::map<std::string, SessionSnapshot>&()> sessions;
    std::function<bool()> islandCollapsed;
    std::function<void()> noteTidyVisibility;
    // The first wave waits for the launch's discovery and, when Claude Code's agent list is in
    // use, its first census.
    std::function<bool()> firstWaveMayRun;
    std::function<bool()> waveDone;
    std::function<void()> markWaveDone;
    std::function<TabMembership()> tabMembership;
    std::function<std::set<std::string>()> pinnedSessionIds;
    // A marked (priority or pinned) or parked card whose session is gone may be tidied too.
    std::function<bool(const std::string& sessionId)> markedSessionIsGone;
    // Archives the cards in one held refresh; the stamps of those really archived.
    std::function<ArchiveStamps(const std::vector<std::string>& ids)> archiveAutomatically;
    std::function<void(const ArchiveUndoBatch& batch)> offerOwedUndo;
    std::function<void(const std::string& line)> log;
};

} // namespace torvel
