#include "Torvel/Store/AppState.h"

#include <algorithm>

namespace torvel {

void AppStateListReports::noteListPlace(std::vector<std::string> groups, std::vector<std::string> plate) {
    lastListGroupOrderValue = std::move(groups);
    lastListPlateValue = std::move(plate);
}

void AppStateListReports::noteListOrder(ListOrder order) {
    store().justDoneMoments.listDrew(lastListMembershipValue.value_or(TabMembership{}), order);
    lastListOrderValue = std::move(order);
}

bool AppStateListReports::followPlateStanding() {
    return plateStanding.follow(&store().cardRevisions, store().sessionStore,
                                [](const SessionSnapshot& session) { return session.standsOnPlate(); });
}

const std::set<std::string>& AppStateListReports::standingOnPlate() {
    followPlateStanding();
    return plateStanding.ids();
}

// Run by every derived-state refresh while the list is on screen.
void AppStateListReports::observePlateEdges() {
    if (store().surfaceValue.kind() != IslandSurface::Kind::sessionList || !needsYouMoves.observed()) return;
    // The moves were seeded with, or last observed, the standing cards as followed here: with none
    // come or gone, only an arriving card that no longer stands can change them.
    const bool standingMoved = followPlateStanding();
    const std::set<std::string>& standing = plateStanding.ids();
    const std::set<std::string>& arriving = needsYouMoves.arrivingIds();
    if (!standingMoved && std::includes(standing.begin(), standing.end(), arriving.begin(), arriving.end())) return;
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
            grouped || store().justDoneMoments.seatIds().contains(id) || store().justDoneMoments.returningIds().contains(id);
        if (!drawn) return false;
        if (!engaged) engaged = store().engagedCardIds();
        return !engaged->contains(id);
    };
    if (needsYouMoves.observe(standing, announces)) Q_EMIT store().needsYouMovesChanged();
}

void AppStateListReports::needsYouMoved(const std::set<std::string>& ids) {
    needsYouMoves.moved(ids);
    Q_EMIT store().needsYouMovesChanged();
}

void AppStateListReports::forgetNeedsYouMoves() {
    if (needsYouMoves.forget()) Q_EMIT store().needsYouMovesChanged();
}

void AppStateListReports::setLimitBoxDismissedStalls(std::set<LimitNoticePlan::StallKey> stalls) {
    store().assignObserved(limitBoxDismissedStallsValue, std::move(stalls), &AppState::limitBoxDismissedStallsChanged);
}

QStringList AppStateListReports::needsYouArrivingIdsForViews() const {
    QStringList ids;
    for (const std::string& id : needsYouMoves.arrivingIds()) ids << QString::fromStdString(id);
    return ids;
}

} // namespace torvel
