#include "Torvel/Store/AppState.h"

#include "TorvelCore/Liveness/ArchivedRows.h"
#include "TorvelCore/Organization/Tabs/TabLens.h"
#include "TorvelCore/Organization/Tabs/TabTidyPlan.h"

namespace torvel {

// One card: refused (no offer, no save) for a missing card, one that needs the user, one whose
// reminder rang or one already archived.
std::optional<ArchiveUndoOffer> AppState::archiveSession(const std::string& sessionId, bool automatic) {
    ObservationBatch batch(*this);
    if (!archiveCard(sessionId, automatic)) return std::nullopt;
    compactBarDidHideSession(sessionId);
    scheduleSave();
    const auto card = sessionStore.find(sessionId);
    if (card == sessionStore.end() || !card->second.archived || !card->second.archivedAt) return std::nullopt;
    return ArchiveUndoOffer{sessionId, *card->second.archivedAt};
}

// The closed island shows the card no more: another card becomes the active one, and the
// rotation moves past it.
void AppState::compactBarDidHideSession(const std::string& sessionId) {
    if (activeSessionIdValue == sessionId) setActiveSessionId(mostActiveSessionId());
    startRotationIfNeeded();
}

// Each id in order; the stamps of the cards really archived. Offers no undo itself.
ArchiveStamps AppState::archiveCards(const std::vector<std::string>& sessionIds, bool automatic) {
    ArchiveStamps stamps;
    for (const std::string& id : sessionIds) {
        if (const std::optional<ArchiveUndoOffer> offer = archiveSession(id, automatic)) {
            stamps[offer->sessionId] = offer->archivedAt;
        }
    }
    return stamps;
}

// A group header's archive: empties the undo stack first and offers no undo.
void AppState::archiveGroup(const std::vector<std::string>& sessionIds) {
    if (!archiveUndoValue.entries().empty() || archiveUndoValue.owedAnnouncement()) {
        archiveUndoValue.clear();
        Q_EMIT archiveUndoStackChanged();
    }
    for (const std::string& id : sessionIds) archiveSession(id, false);
}

// The tidy of the Pending and Done tabs: the tab's plan archived in one held refresh, then
// one undo offer (a single card's, or a batch announced at once).
void AppState::archiveTab(PanelTab tab) {
    const std::optional<TabTidyPlan> plan = tabTidyPlan(currentTabMembership(), pinnedSessionIds(), tab);
    if (!plan || plan->archivable.empty()) return;
    holdDerivedRefresh();
    const ArchiveStamps stamps = archiveCards(plan->archivable, false);
    releaseDerivedRefresh();
    if (stamps.size() == 1) {
        offerArchiveUndo(ArchiveUndoOffer{stamps.begin()->first, stamps.begin()->second});
    } else if (stamps.size() > 1) {
        offerArchiveUndo(ArchiveUndoBatch{ArchiveUndoBatch::Gesture{}, stamps}, true);
    }
}

TabMembership AppState::currentTabMembership() const {
    const std::set<std::string> sealed = sealedSessionIds();
    return tabMembership(sealed, hiddenSessionIds(), pendingSessionIds(sealed));
}

// The same from sets a caller already holds (`pending` from `sealed`).
TabMembership AppState::tabMembership(const std::set<std::string>& sealed, const std::set<std::string>& hidden,
                                      const std::set<std::string>& pending) const {
    return torvel::tabMembership(sessionStore, pending, sealed, markedOnPanelIds(hidden), focusFinishingSessionIds(),
                                 hidden);
}

// Parked cards still on the panel: not hidden (when given), not archived, not asking, and
// whose reminder has not rung.
std::set<std::string> AppState::markedOnPanelIds(const std::optional<std::set<std::string>>& hidden) const {
    std::set<std::string> marked;
    for (const auto& [id, session] : sessionStore) {
        if (!session.parked || session.archived || session.status == AgentActivity::needsInput ||
            session.reminderHasRung() || (hidden && hidden->contains(id))) {
            continue;
        }
        marked.insert(marked.end(), id);
    }
    return marked;
}

// The archived list's "Restore": the card comes back to the panel.
void AppState::restoreArchivedSession(const std::string& sessionId) {
    ObservationBatch batch(*this);
    if (!unarchiveCard(sessionId)) return;
    noteAppCardRestored(sessionId, now());
    recordCensusStirIfCensusOnly(sessionId);
    scheduleSave();
}

void AppState::removeArchivedSession(const std::string& sessionId) {
    ObservationBatch batch(*this);
    removeArchivedCard(sessionId, [this](const std::string& id) { noteClaudechatConversationRemoved(id); });
}

std::vector<ArchivedRow> AppState::archivedRows() const {
    // No herdr pane names are known to the store yet, so rows carry the card's own title.
    return ArchivedRows::rows(sessionStore, nullptr);
}

int AppState::archivedRowCount() const { return ArchivedRows::count(sessionStore); }

// The views' forms: a card's archive control (archive by hand, then its undo offer) and a
// tab's tidy ("pending" or "done"; other tabs have nothing to tidy).
void AppState::archiveSessionByHand(const std::string& sessionId) { offerArchiveUndo(archiveSession(sessionId, false)); }

void AppState::archiveSessionByHand(const QString& sessionId) { archiveSessionByHand(sessionId.toStdString()); }

void AppState::archiveTabNamed(const QString& tab) {
    if (const std::optional<PanelTab> named = PanelTabs::fromRaw(tab.toStdString())) archiveTab(*named);
}

} // namespace torvel
