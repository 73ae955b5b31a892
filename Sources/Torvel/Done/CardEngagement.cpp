#include "Torvel/Done/CardEngagement.h"

#include "Torvel/Done/CardEngagementHost.h"
#include "Torvel/Done/JustDoneMoments.h"
#include "Torvel/Store/Lists/ListReports.h"
#include "Torvel/Store/Popovers/Popovers.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Store/StoreOperation.h"
#include "TorvelCore/Status/Done/JustDone.h"

#include <algorithm>
#include <climits>
#include <variant>

namespace torvel {

// Cards with an open card menu, and the cards of open rename and reminder-time popovers.
std::set<std::string> CardEngagement::engagedCardIds() const {
    std::set<std::string> engaged = engagedCards.menuCardIds();
    engaged.merge(host.popovers().cardIds());
    return engaged;
}

// A card's clock or context menu started (true) or ended (false) tracking; an open menu
// engages its card. A report that changes nothing is dropped.
void CardEngagement::cardMenu(const CardMenu& menu, bool isOpen) {
    const std::set<std::string> engagedBefore = engagedCardIds();
    const bool menuWasOpen = cardMenuOpen();
    if (!engagedCards.setMenuOpen(menu, isOpen)) return;
    StoreOperation operation(host.cards());
    engagementChanged(engagedBefore);
    if (cardMenuOpen() != menuWasOpen) host.cardMenuOpenChanged();
}

void CardEngagement::engagementChanged(const std::set<std::string>& from) {
    const std::set<std::string> engaged = engagedCardIds();
    if (engaged == from) return;
    bool captured = false;
    for (const std::string& id : engaged) {
        if (from.contains(id)) continue;
        if (std::optional<RetainedPlace> place = retainedPlace(id)) {
            engagedCards.capture(id, std::move(*place));
            captured = true;
        }
    }
    if (captured) host.engagedPlacesChanged();
    for (const std::string& id : from) {
        if (!engaged.contains(id)) cardLetGo(id);
    }
}

// Where the card was last drawn in the open list, if it is.
std::optional<RetainedPlace> CardEngagement::retainedPlace(const std::string& sessionId) const {
    // An engagement that begins outside the open list retains nothing.
    if (host.cards().surface().kind() != IslandSurface::Kind::sessionList) return std::nullopt;
    const ListReports& list = host.listReports();
    const std::vector<std::string>& plate = list.lastListPlate();
    const auto onPlate = std::find(plate.begin(), plate.end(), sessionId);
    if (onPlate != plate.end()) {
        return RetainedPlace{RetainedPlace::Plate{static_cast<int>(onPlate - plate.begin())}, {}};
    }
    const std::set<PanelTab> tabs =
        list.lastListMembership() ? JustDone::tabs(sessionId, *list.lastListMembership()) : std::set<PanelTab>{};
    if (list.lastListOrder()) {
        if (const std::optional<JustDonePlace> place = JustDone::place(sessionId, *list.lastListOrder())) {
            const auto row = std::find(place->drawn.begin(), place->drawn.end(), sessionId);
            if (row != place->drawn.end()) {
                const std::vector<std::string>& groups = list.lastListGroupOrder();
                const auto seat = std::find(groups.begin(), groups.end(), place->group);
                const int seatIndex = seat == groups.end() ? INT_MAX : static_cast<int>(seat - groups.begin());
                return RetainedPlace{
                    RetainedPlace::Group{place->group, static_cast<int>(row - place->drawn.begin()), seatIndex}, tabs};
            }
        }
    }
    if (host.justDoneMoments().seatIds().contains(sessionId)) return RetainedPlace{RetainedPlace::Block{}, tabs};
    return std::nullopt;
}

void CardEngagement::cardLetGo(const std::string& sessionId) {
    const std::optional<RetainedPlace> place = engagedCards.release(sessionId);
    if (place) host.engagedPlacesChanged();
    StoreCards& cards = host.cards();
    if (cards.surface().kind() != IslandSurface::Kind::sessionList) return;
    const SessionSnapshot* card = cards.card(sessionId);
    if (!card) return;
    // Returns a seat the card no longer deserves and releases a hold that waited for it.
    host.justDoneMoments().letGo(sessionId, [this] { return host.sealedSessionIds(); });
    // Re-read: letting go may have changed the cards.
    card = cards.card(sessionId);
    if (!card) return;
    const bool standsOnPlate = card->status == AgentActivity::needsInput || card->reminderHasRung();
    if (place && !std::holds_alternative<RetainedPlace::Plate>(place->mount) && standsOnPlate) {
        host.listReports().needsYouMoved({sessionId});
    }
}

// What the list keeps in place, and under which tabs, while the cards stay engaged.
std::map<std::string, RetainedPlace> CardEngagement::engagedRetention() const {
    const StoreCards::Sessions& sessions = host.cards().sessionMap();
    const JustDoneMoments& justDone = host.justDoneMoments();
    std::map<std::string, RetainedPlace> retention;
    for (const auto& [id, place] : engagedCards.engagedPlaces()) {
        if (!sessions.contains(id)) continue;
        // A card kept in the just-done block stops being kept once it loses its seat.
        if (std::holds_alternative<RetainedPlace::Block>(place.mount) && !justDone.seatIds().contains(id)) continue;
        retention.emplace(id, place);
    }
    return retention;
}

std::map<std::string, std::set<PanelTab>> CardEngagement::engagedCardTabs() const {
    std::map<std::string, std::set<PanelTab>> tabs;
    for (const auto& [id, place] : engagedRetention()) tabs.emplace(id, place.tabs);
    return tabs;
}

void CardEngagement::forgetEngagementWithTheList() {
    const bool menusWereOpen = cardMenuOpen();
    const bool hadPlaces = !engagedCards.engagedPlaces().empty();
    if (!engagedCards.forgetAll()) return;
    if (hadPlaces) host.engagedPlacesChanged();
    if (menusWereOpen) host.cardMenuOpenChanged();
}

} // namespace torvel
