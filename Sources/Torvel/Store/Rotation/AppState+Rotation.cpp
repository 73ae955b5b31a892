#include "Torvel/Store/AppState.h"

#include "Torvel/L10n/L10nPanelStrings.h"
#include "Torvel/Store/Rotation/MostActiveSession.h"
#include "TorvelCore/Panel/CollapsedPill.h"

namespace torvel {

std::optional<std::string> AppStateRotation::mostActiveSessionId() const {
    return torvel::mostActiveSessionId(store().sessionStore, store().hiddenSessionIds());
}

void AppStateRotation::startRotationIfNeeded() {
    // Mostly answered from the last hidden set, asking the rule again only of the cards that moved.
    const std::set<std::string> hidden = store().hiddenSessionIds();
    const std::optional<std::string> onlyActive =
        rotation.startIfNeeded(store().sessionStore, hidden, rotationCursor.look(store().cardRevisions));
    if (onlyActive && store().activeSessionIdValue != onlyActive) store().setActiveSessionId(onlyActive);
}

void AppStateRotation::rotateToNextSession() { rotation.rotateToNext(); }

void AppStateRotation::updatePillClock() { rotation.updatePillClock(!store().sessionStore.empty()); }

// The closed island's pill at `now`: the needs-you plate's count and wait, else the working count.
// Drawn on every change of the island, so it reads what the turn's derived refresh found and
// never walks the cards.
PillDisplay AppStateRotation::collapsedPill(TimePoint now) const {
    const PinnedPillFacts& pinned = store().pinnedPillFacts();
    SessionSummary summary;
    summary.status = store().status();
    summary.primarySource = store().primarySource();
    summary.activeSessionCount = store().activeSessionCount();
    summary.totalSessionCount = store().totalSessionCount();
    return collapsedPillDisplay(summary, pinned.count, pinned.oldestArrival, now, L10nPanelStrings());
}

// The smallest id among the cards that are not hidden.
std::optional<std::string> AppStateRotation::firstDrawableSessionKey() const {
    // The map is ordered by id, so the first card that is not hidden has the smallest id; the
    // cards are asked one by one, as the first one mostly answers.
    for (const auto& entry : store().sessionStore) {
        if (!store().isHiddenCard(entry.first)) return entry.first;
    }
    return std::nullopt;
}

} // namespace torvel
