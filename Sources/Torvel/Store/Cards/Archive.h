#pragma once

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

class ArchiveHost;

// The archive: cards put away by hand, by a tab's tidy or by the auto-archive, their list and
// restore, and the retention that sweeps them.
class Archive {
public:
    explicit Archive(ArchiveHost& host) : host(host) {}

    // An archived card leaves the closed island's compact bar.
    void compactBarDidHideSession(const std::string& sessionId);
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

private:
    ArchiveHost& host;
};

} // namespace torvel
