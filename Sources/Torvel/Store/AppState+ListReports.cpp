#include "Torvel/Store/AppState.h"

#include <algorithm>

namespace torvel {

void AppState::noteListPlace(std::vector<std::string> groups, std::vector<std::string> plate) {
    lastListGroupOrderValue = std::move(groups);
    lastListPlateValue = std::move(plate);
}

// The cards that need the user or whose reminder rang.
std::set<std::string> AppState::standingOnPlate() const {
    std::set<std::string> standing;
    for (const auto& [id, session] : sessionStore) {
        if (session.status == AgentActivity::needsInput || session.reminderHasRung()) standing.insert(standing.end(), id);
    }
    return standing;
}

// Run by every derived-state refresh while the list is on screen.
void AppState::observePlateEdges() {
    if (surfaceValue.kind() != IslandSurface::Kind::sessionList || !needsYouMoves.observed()) return;
    // Asked only about cards that just came to stand, which are few. A card new to the list has
    // no place to come from; an engaged one is announced when the user lets it go. Cards seated
    // in the just-done block, or returning from it, were drawn elsewhere too.
    std::optional<std::set<std::string>> engaged;
    const auto announces = [&](const std::string& id) {
        const bool grouped =
            lastListOrderValue &&
            std::any_of(lastListOrderValue->begin(), lastListOrderValue->end(), [&](const auto& group) {
                return std::find(group.second.begin(), group.second.end(), id) != group.second.end();
            });
        const bool drawn =
            grouped || justDoneMoments.seatIds().contains(id) || justDoneMoments.returningIds().contains(id);
        if (!drawn) return false;
        if (!engaged) engaged = engagedCardIds();
        return !engaged->contains(id);
    };
    if (needsYouMoves.observe(standingOnPlate(), announces)) Q_EMIT needsYouMovesChanged();
}

void AppState::needsYouMoved(const std::set<std::string>& ids) {
    needsYouMoves.moved(ids);
    Q_EMIT needsYouMovesChanged();
}

void AppState::forgetNeedsYouMoves() {
    if (needsYouMoves.forget()) Q_EMIT needsYouMovesChanged();
}

void AppState::setLimitBoxDismissedStalls(std::set<LimitNoticePlan::StallKey> stalls) {
    assignObserved(limitBoxDismissedStallsValue, std::move(stalls), &AppState::limitBoxDismissedStallsChanged);
}

QStringList AppState::needsYouArrivingIdsForViews() const {
    QStringList ids;
    for (const std::string& id : needsYouMoves.arrivingIds()) ids << QString::fromStdString(id);
    return ids;
}

} // namespace torvel
