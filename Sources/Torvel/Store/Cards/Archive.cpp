#include "Torvel/Store/Cards/Archive.h"

#include "Torvel/Store/Cards/ArchiveHost.h"
#include "Torvel/Store/Cards/ArchiveUndo.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Store/StoreOperation.h"
#include "TorvelCore/Codex/CodexTerminalRule+Card.h"
#include "TorvelCore/Liveness/ArchivedRows.h"
#include "TorvelCore/Organization/Tabs/TabLens.h"
#include "TorvelCore/Organization/Tabs/TabTidyPlan.h"
#include "TorvelCore/Settings/SettingsStore.h"

namespace torvel {

// One card: refused (no offer, no save) for a missing card, one that needs the user, one whose
// reminder rang or one already archived.
std::optional<ArchiveUndoOffer> Archive::archiveSession(const std::string& sessionId, bool automatic) {
    StoreCards& cards = host.cards();
    StoreOperation operation(cards);
    if (!host.archiveCard(sessionId, automatic)) return std::nullopt;
    compactBarDidHideSession(sessionId);
    host.scheduleSave();
    const SessionSnapshot* card = cards.card(sessionId);
    if (!card || !card->archived || !card->archivedAt) return std::nullopt;
    return ArchiveUndoOffer{sessionId, *card->archivedAt};
}

// The closed island shows the card no more: another card becomes the active one, and the
// rotation moves past it.
void Archive::compactBarDidHideSession(const std::string& sessionId) {
    if (host.activeSessionId() == sessionId) host.setActiveSessionId(host.mostActiveSessionId());
    host.startRotationIfNeeded();
}

// Each id in order; the stamps of the cards really archived. Offers no undo itself.
ArchiveStamps Archive::archiveCards(const std::vector<std::string>& sessionIds, bool automatic) {
    ArchiveStamps stamps;
    for (const std::string& id : sessionIds) {
        if (const std::optional<ArchiveUndoOffer> offer = archiveSession(id, automatic)) {
            stamps[offer->sessionId] = offer->archivedAt;
        }
    }
    return stamps;
}

// A group header's archive: empties the undo stack first and offers no undo.
void Archive::archiveGroup(const std::vector<std::string>& sessionIds) {
    host.archiveUndo().clearArchiveUndo();
    for (const std::string& id : sessionIds) archiveSession(id, false);
}

// The tidy of the Pending and Done tabs: the tab's plan archived in one held refresh, then
// one undo offer (a single card's, or a batch announced at once).
void Archive::archiveTab(PanelTab tab) {
    const std::optional<TabTidyPlan> plan = tabTidyPlan(currentTabMembership(), host.pinnedSessionIds(), tab);
    if (!plan || plan->archivable.empty()) return;
    host.holdDerivedRefresh();
    const ArchiveStamps stamps = archiveCards(plan->archivable, false);
    host.releaseDerivedRefresh();
    if (stamps.size() == 1) {
        host.archiveUndo().offerArchiveUndo(ArchiveUndoOffer{stamps.begin()->first, stamps.begin()->second});
    } else if (stamps.size() > 1) {
        host.archiveUndo().offerArchiveUndo(ArchiveUndoBatch{ArchiveUndoBatch::Gesture{}, stamps}, true);
    }
}

TabMembership Archive::currentTabMembership() const {
    const std::set<std::string> sealed = host.sealedSessionIds();
    return tabMembership(sealed, host.hiddenSessionIds(), host.pendingSessionIds(sealed));
}

// The same from sets a caller already holds (`pending` from `sealed`).
TabMembership Archive::tabMembership(const std::set<std::string>& sealed, const std::set<std::string>& hidden,
                                      const std::set<std::string>& pending) const {
    return torvel::tabMembership(host.cards().sessionMap(), pending, sealed, markedOnPanelIds(hidden),
                                 host.focusFinishingSessionIds(), hidden);
}

// Parked cards still on the panel: not hidden (when given), not archived, not asking, and
// whose reminder has not rung.
std::set<std::string> Archive::markedOnPanelIds(const std::optional<std::set<std::string>>& hidden) const {
    std::set<std::string> marked;
    for (const auto& [id, session] : host.cards().sessionMap()) {
        if (!session.parked || session.archived || session.status == AgentActivity::needsInput ||
            session.reminderHasRung() || (hidden && hidden->contains(id))) {
            continue;
        }
        marked.insert(marked.end(), id);
    }
    return marked;
}

// The archived list's "Restore": the card comes back to the panel.
void Archive::restoreArchivedSession(const std::string& sessionId) {
    StoreOperation operation(host.cards());
    if (!host.unarchiveCard(sessionId)) return;
    host.noteCardRestored(sessionId);
    host.scheduleSave();
}

void Archive::removeArchivedSession(const std::string& sessionId) {
    StoreOperation operation(host.cards());
    host.removeArchivedCard(sessionId);
}

std::vector<ArchivedRow> Archive::archivedRows() const {
    // No herdr pane names are known to the store yet, so rows carry the card's own title.
    return ArchivedRows::rows(host.cards().sessionMap(), nullptr);
}

int Archive::archivedRowCount() const { return ArchivedRows::count(host.cards().sessionMap()); }

// A card's archive control: archive by hand, then its undo offer.
void Archive::archiveSessionByHand(const std::string& sessionId) {
    host.archiveUndo().offerArchiveUndo(archiveSession(sessionId, false));
}

void Archive::sweepExpiredArchives(TimePoint now) {
    const std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();
    const std::int64_t hours =
        defaults->objectForKey("archiveRetentionHours") ? defaults->integerForKey("archiveRetentionHours") : 168;
    if (hours <= 0) return;
    const TimePoint cutoff = addingSeconds(now, -static_cast<double>(hours) * 3600);
    // The ids first, so that a removal cannot pull a card from under the walk, and no card is
    // copied on each heartbeat.
    std::vector<std::string> expired;
    for (const auto& [id, session] : host.cards().sessionMap()) {
        if (!session.archived || !session.archivedAt || *session.archivedAt >= cutoff || session.reminderIsSet()) continue;
        // A local Codex terminal card still held by its terminal stays whatever its age.
        if (CodexTerminalRule::isLocalCodexTerminalCard(session, id) && !host.codexRetentionMayRemove(id, now)) continue;
        expired.push_back(id);
    }
    for (const std::string& id : expired) {
        host.driverLog("🗄️ retention swept archived session=" + id, StatusDriverLogCategory::appState);
        host.cards().removeSession(id, StatusRemovalReason::archiveExpired);
    }
}

} // namespace torvel
