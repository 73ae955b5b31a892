#include "Torvel/Store/AppState.h"

#include "Torvel/Store/Rotation/Rotation.h"
#include "TorvelCore/Liveness/ArchivedRows.h"
#include "TorvelCore/Organization/Tabs/TabLens.h"
#include "TorvelCore/Organization/Tabs/TabTidyPlan.h"

namespace torvel {

// One card: refused (no offer, no save) for a missing card, one that needs the user, one whose
// reminder rang or one already archived.
std::optional<ArchiveUndoOffer> AppStateArchive::archiveSession(const std::string& sessionId, bool automatic) {
    AppState::ObservationBatch batch(store());
    if (!store().archiveCard(sessionId, automatic)) return std::nullopt;
    compactBarDidHideSession(sessionId);
    store().scheduleSave();
    const auto card = store().sessionStore.find(sessionId);
    if (card == store().sessionStore.end() || !card->second.archived || !card->second.archivedAt) return std::nullopt;
    return ArchiveUndoOffer{sessionId, *card->second.archivedAt};
}

// The closed island shows the card no more: another card becomes the active one, and the
// rotation moves past it.
void AppStateArchive::compactBarDidHideSession(const std::string& sessionId) {
    if (store().activeSessionIdValue == sessionId) store().setActiveSessionId(store().rotation().mostActiveSessionId());
    store().rotation().startRotationIfNeeded();
}

// Each id in order; the stamps of the cards really archived. Offers no undo itself.
ArchiveStamps AppStateArchive::archiveCards(const std::vector<std::string>& sessionIds, bool automatic) {
    ArchiveStamps stamps;
    for (const std::string& id : sessionIds) {
        if (const std::optional<ArchiveUndoOffer> offer = archiveSession(id, automatic)) {
            stamps[offer->sessionId] = offer->archivedAt;
        }
    }
    return stamps;
}

// A group header's archive: empties the undo stack first and offers no undo.
void AppStateArchive::archiveGroup(const std::vector<std::string>& sessionIds) {
    if (!store().archiveUndoValue.entries().empty() || store().archiveUndoValue.owedAnnouncement()) {
        store().archiveUndoValue.clear();
        Q_EMIT store().archiveUndoStackChanged();
    }
    for (const std::string& id : sessionIds) archiveSession(id, false);
}

// The tidy of the Pending and Done tabs: the tab's plan archived in one held refresh, then
// one undo offer (a single card's, or a batch announced at once).
void AppStateArchive::archiveTab(PanelTab tab) {
    const std::optional<TabTidyPlan> plan = tabTidyPlan(currentTabMembership(), store().pinnedSessionIds(), tab);
    if (!plan || plan->archivable.empty()) return;
    store().holdDerivedRefresh();
    const ArchiveStamps stamps = archiveCards(plan->archivable, false);
    store().releaseDerivedRefresh();
    if (stamps.size() == 1) {
        store().offerArchiveUndo(ArchiveUndoOffer{stamps.begin()->first, stamps.begin()->second});
    } else if (stamps.size() > 1) {
        store().offerArchiveUndo(ArchiveUndoBatch{ArchiveUndoBatch::Gesture{}, stamps}, true);
    }
}

TabMembership AppStateArchive::currentTabMembership() const {
    const std::set<std::string> sealed = store().sealedSessionIds();
    return tabMembership(sealed, store().hiddenSessionIds(), store().pendingSessionIds(sealed));
}

// The same from sets a caller already holds (`pending` from `sealed`).
TabMembership AppStateArchive::tabMembership(const std::set<std::string>& sealed, const std::set<std::string>& hidden,
                                      const std::set<std::string>& pending) const {
    return torvel::tabMembership(store().sessionStore, pending, sealed, markedOnPanelIds(hidden), store().focusFinishingSessionIds(),
                                 hidden);
}

// Parked cards still on the panel: not hidden (when given), not archived, not asking, and
// whose reminder has not rung.
std::set<std::string> AppStateArchive::markedOnPanelIds(const std::optional<std::set<std::string>>& hidden) const {
    std::set<std::string> marked;
    for (const auto& [id, session] : store().sessionStore) {
        if (!session.parked || session.archived || session.status == AgentActivity::needsInput ||
            session.reminderHasRung() || (hidden && hidden->contains(id))) {
            continue;
        }
        marked.insert(marked.end(), id);
    }
    return marked;
}

// The archived list's "Restore": the card comes back to the panel.
void AppStateArchive::restoreArchivedSession(const std::string& sessionId) {
    AppState::ObservationBatch batch(store());
    if (!store().unarchiveCard(sessionId)) return;
    store().noteAppCardRestored(sessionId, store().now());
    store().recordCensusStirIfCensusOnly(sessionId);
    store().scheduleSave();
}

void AppStateArchive::removeArchivedSession(const std::string& sessionId) {
    AppState::ObservationBatch batch(store());
    store().removeArchivedCard(sessionId, [this](const std::string& id) { store().noteClaudechatConversationRemoved(id); });
}

std::vector<ArchivedRow> AppStateArchive::archivedRows() const {
    // No herdr pane names are known to the store yet, so rows carry the card's own title.
    return ArchivedRows::rows(store().sessionStore, nullptr);
}

int AppStateArchive::archivedRowCount() const { return ArchivedRows::count(store().sessionStore); }

// The views' forms: a card's archive control (archive by hand, then its undo offer) and a
// tab's tidy ("pending" or "done"; other tabs have nothing to tidy).
void AppStateArchive::archiveSessionByHand(const std::string& sessionId) { store().offerArchiveUndo(archiveSession(sessionId, false)); }

void AppState::archiveSessionByHand(const QString& sessionId) { archiveSessionByHand(sessionId.toStdString()); }

void AppState::archiveTabNamed(const QString& tab) {
    if (const std::optional<PanelTab> named = PanelTabs::fromRaw(tab.toStdString())) archiveTab(*named);
}

} // namespace torvel
