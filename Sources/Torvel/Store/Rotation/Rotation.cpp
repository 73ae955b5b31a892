#include "Torvel/Store/Rotation/Rotation.h"

#include "Torvel/L10n/L10nPanelStrings.h"
#include "Torvel/Store/Rotation/MostActiveSession.h"
#include "Torvel/Store/Rotation/RotationHost.h"
#include "Torvel/Store/StoreCards.h"
#include "TorvelCore/Panel/CollapsedPill.h"

namespace torvel {

std::optional<std::string> Rotation::mostActiveSessionId() const {
    return torvel::mostActiveSessionId(host.cards().sessionMap(), host.hiddenSessionIds());
}

void Rotation::startRotationIfNeeded() {
    // Mostly answered from the last hidden set, asking the rule again only of the cards that moved.
    StoreCards& cards = host.cards();
    const std::set<std::string> hidden = host.hiddenSessionIds();
    const std::optional<std::string> onlyActive =
        rotation.startIfNeeded(cards.sessionMap(), hidden, rotationCursor.look(cards.cardRevisions()));
    if (onlyActive && host.activeSessionId() != onlyActive) host.setActiveSessionId(onlyActive);
}

void Rotation::rotateToNextSession() { rotation.rotateToNext(); }

void Rotation::updatePillClock() { rotation.updatePillClock(!host.cards().sessionMap().empty()); }

// The closed island's pill at `now`: the needs-you plate's count and wait, else the working count.
// Drawn on every change of the island, so it reads what the turn's derived refresh found and
// never walks the cards.
PillDisplay Rotation::collapsedPill(TimePoint now) const {
    const PinnedPillFacts& pinned = host.pinnedPillFacts();
    return collapsedPillDisplay(host.summary(), pinned.count, pinned.oldestArrival, now, L10nPanelStrings());
}

// The smallest id among the cards that are not hidden.
std::optional<std::string> Rotation::firstDrawableSessionKey() const {
    // The map is ordered by id, so the first card that is not hidden has the smallest id; the
    // cards are asked one by one, as the first one mostly answers.
    for (const auto& entry : host.cards().sessionMap()) {
        if (!host.isHiddenCard(entry.first)) return entry.first;
    }
    return std::nullopt;
}

} // namespace torvel
