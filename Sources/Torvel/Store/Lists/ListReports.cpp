#include "Torvel/Store/Lists/ListReports.h"

#include "Torvel/Done/CardEngagement.h"
#include "Torvel/Done/JustDoneMoments.h"
#include "Torvel/Store/Lists/ListReportsHost.h"
#include "Torvel/Store/StoreCards.h"

#include <algorithm>

namespace torvel {

void ListReports::noteListPlace(std::vector<std::string> groups, std::vector<std::string> plate) {
    lastListGroupOrderValue = std::move(groups);
    lastListPlateValue = std::move(plate);
}

void ListReports::forgetListPlace() {
    lastListGroupOrderValue.clear();
    lastListPlateValue.clear();
}

void ListReports::noteListOrder(ListOrder order) {
    host.justDoneMoments().listDrew(lastListMembershipValue.value_or(TabMembership{}), order);
    lastListOrderValue = std::move(order);
}

bool ListReports::followPlateStanding() {
    StoreCards& cards = host.cards();
    return plateStanding.follow(&cards.cardRevisions(), cards.sessionMap(),
                                [](const SessionSnapshot& session) { return session.standsOnPlate(); });
}

const std::set<std::string>& ListReports::standingOnPlate() {
    followPlateStanding();
    return plateStanding.ids();
}

// Run by every derived-state refresh while the list is on screen.
void ListReports::observePlateEdges() {
    if (host.cards().surface().kind() != IslandSurface::Kind::sessionList || !needsYouMoves.observed()) return;
    // The moves were seeded with, or last observed, the standing cards as followed here: with none
    // come or gone, only an arriving card that no longer stands can change them.
    const bool standingMoved = followPlateStanding();
    const std::set<std::string>& standing = plateStanding.ids();
    const std::set<std::string>& arriving = needsYouMoves.arrivingIds();
    if (!standingMoved && std::includes(standing.begin(), standing.end(), arriving.begin(), arriving.end())) return;
    // Asked only about cards that just came to stand, which are few. A card new to the list has
    // no place to come from; an engaged one is announced when the user lets it go. Cards seated
    // in the just-done block, or returning from it, were drawn elsewhere too.
    const JustDoneMoments& justDone = host.justDoneMoments();
    std::optional<std::set<std::string>> engaged;
    const auto announces = [&](const std::string& id) {
        const bool grouped =
            lastListOrderValue &&
            std::any_of(lastListOrderValue->begin(), lastListOrderValue->end(), [&](const auto& group) {
                return std::find(group.second.begin(), group.second.end(), id) != group.second.end();
            });
        const bool drawn = grouped || justDone.seatIds().contains(id) || justDone.returningIds().contains(id);
        if (!drawn) return false;
        if (!engaged) engaged = host.cardEngagement().engagedCardIds();
        return !engaged->contains(id);
    };
    if (needsYouMoves.observe(standing, announces)) host.needsYouMovesChanged();
}

void ListReports::needsYouMoved(const std::set<std::string>& ids) {
    needsYouMoves.moved(ids);
    host.needsYouMovesChanged();
}

void ListReports::seedNeedsYouMoves() { needsYouMoves.seed(standingOnPlate()); }

void ListReports::forgetNeedsYouMoves() {
    if (needsYouMoves.forget()) host.needsYouMovesChanged();
}

void ListReports::setLimitBoxDismissedStalls(std::set<LimitNoticePlan::StallKey> stalls) {
    if (limitBoxDismissedStallsValue == stalls) return;
    limitBoxDismissedStallsValue = std::move(stalls);
    host.limitBoxDismissedStallsChanged();
}

} // namespace torvel
