#include "Torvel/Store/AppState.h"

#include "Torvel/L10n/L10nPanelStrings.h"
#include "Torvel/Store/Rotation/MostActiveSession.h"
#include "TorvelCore/Organization/Grouping/PanelGroupDerivation.h"
#include "TorvelCore/Panel/CollapsedPill.h"

namespace torvel {

std::optional<std::string> AppState::mostActiveSessionId() const {
    return torvel::mostActiveSessionId(sessionStore, hiddenSessionIds());
}

void AppState::startRotationIfNeeded() {
    // The turn asks only about the active cards, mostly a few: they are checked one by one
    // instead of deriving the whole hidden set on every event.
    std::set<std::string> hiddenActive;
    for (const auto& [id, session] : sessionStore) {
        if (countsAsActive(session) && isHiddenCard(id)) hiddenActive.insert(hiddenActive.end(), id);
    }
    const std::optional<std::string> onlyActive = rotation.startIfNeeded(sessionStore, hiddenActive);
    if (onlyActive && activeSessionIdValue != onlyActive) setActiveSessionId(onlyActive);
}

void AppState::rotateToNextSession() { rotation.rotateToNext(); }

void AppState::updatePillClock() { rotation.updatePillClock(!sessionStore.empty()); }

// The closed island's pill at `now`: the needs-you plate's count and wait, else the working count.
PillDisplay AppState::collapsedPill(TimePoint now) const {
    const std::set<std::string> hidden = hiddenSessionIds();
    const std::vector<std::string> pinned = panelOrganization.pinnedCardIds(sessionStore, hidden);
    std::optional<TimePoint> oldestPinnedAt;
    for (const std::string& id : pinned) {
        const auto card = sessionStore.find(id);
        if (card == sessionStore.end()) continue;
        const TimePoint arrived = plateArrivalReference(card->second);
        if (!oldestPinnedAt || arrived < *oldestPinnedAt) oldestPinnedAt = arrived;
    }
    SessionSummary summary;
    summary.status = status();
    summary.primarySource = primarySource();
    summary.activeSessionCount = activeSessionCount();
    summary.totalSessionCount = totalSessionCount();
    return collapsedPillDisplay(summary, static_cast<std::int64_t>(pinned.size()), oldestPinnedAt, now,
                                L10nPanelStrings());
}

// The smallest id among the cards that are not hidden.
std::optional<std::string> AppState::firstDrawableSessionKey() const {
    const std::set<std::string> hidden = hiddenSessionIds();
    // The map is ordered by id, so the first card that is not hidden has the smallest id.
    for (const auto& entry : sessionStore) {
        if (!hidden.contains(entry.first)) return entry.first;
    }
    return std::nullopt;
}

} // namespace torvel
