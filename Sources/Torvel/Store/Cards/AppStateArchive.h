#pragma once

#include "Torvel/Store/StoreTopic.h"
#include "TorvelCore/Liveness/ArchiveUndoBatch.h"
#include "TorvelCore/Liveness/ArchiveUndoOffer.h"
#include "TorvelCore/Liveness/ArchivedRow.h"
#include "TorvelCore/Organization/Tabs/PanelTab.h"
#include "TorvelCore/Organization/Tabs/TabMembership.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// The store's archive (Store/Cards/AppState+Archive.cpp) and the heartbeat that sweeps it
// (Store/Cards/AppState+Cleanup.cpp).
class AppStateArchive : public StoreTopic<AppStateArchive> {
public:
    // An archived card leaves the closed island's compact bar.
    void compactBarDidHideSession(const std::string& sessionId);
    // One tick of the 3-second cleanup heartbeat: the status clock's time-driven changes, the
    // liveness work's sweeps, archive retention, the pending tool uses, then one derived refresh.
    void cleanupIdleSessions();
    // Removes archived cards older than "archiveRetentionHours" (168 unless set; 0 or less keeps
    // them for ever); a card with a reminder stays.
    void sweepExpiredArchives(TimePoint now);

    std::optional<ArchiveUndoOffer> archiveSession(const std::string& sessionId, bool automatic);
    ArchiveStamps archiveCards(const std::vector<std::string>& sessionIds, bool automatic);
    void archiveGroup(const std::vector<std::string>& sessionIds);
    void archiveTab(PanelTab tab);
    TabMembership currentTabMembership() const;
    TabMembership tabMembership(const std::set<std::string>& sealed, const std::set<std::string>& hidden,
                                const std::set<std::string>& pending) const;
    std::set<std::string> markedOnPanelIds(const std::optional<std::set<std::string>>& hidden) const;
    void restoreArchivedSession(const std::string& sessionId);
    void removeArchivedSession(const std::string& sessionId);
    std::vector<ArchivedRow> archivedRows() const;
    int archivedRowCount() const;

    void archiveSessionByHand(const std::string& sessionId);
};

} // namespace torvel
