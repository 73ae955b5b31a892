#include "Torvel/Store/AppState.h"

#include "Torvel/Store/Cards/CardActions.h"
#include "TorvelCore/Status/Done/JustDone.h"

#include <algorithm>
#include <climits>
#include <variant>

namespace torvel {

// Cards with an open card menu, and the cards of open rename and reminder-time popovers.
std::set<std::string> AppStateEngagedCards::engagedCardIds() const {
    std::set<std::string> engaged = engagedCards.menuCardIds();
    engaged.merge(store().popoverHolds.cardIds());
    return engaged;
}

// A card's clock or context menu started (true) or ended (false) tracking; an open menu
// engages its card. A report that changes nothing is dropped.
void AppStateEngagedCards::cardMenu(const CardMenu& menu, bool isOpen) {
    const std::set<std::string> engagedBefore = engagedCardIds();
    const bool menuWasOpen = store().cardActions().cardMenuOpen();
    if (!engagedCards.setMenuOpen(menu, isOpen)) return;
    AppState::ObservationBatch batch(store());
    engagementChanged(engagedBefore);
    if (store().cardActions().cardMenuOpen() != menuWasOpen) Q_EMIT store().cardMenuOpenChanged();
}

void AppStateEngagedCards::engagementChanged(const std::set<std::string>& from) {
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
    if (captured) Q_EMIT store().engagedPlacesChanged();
    for (const std::string& id : from) {
        if (!engaged.contains(id)) cardLetGo(id);
    }
}

// Where the card was last drawn in the open list, if it is.
std::optional<RetainedPlace> AppStateEngagedCards::retainedPlace(const std::string& sessionId) const {
    // An engagement that begins outside the open list retains nothing.
    if (store().surfaceValue.kind() != IslandSurface::Kind::sessionList) return std::nullopt;
    const auto onPlate = std::find(store().lastListPlateValue.begin(), store().lastListPlateValue.end(), sessionId);
    if (onPlate != store().lastListPlateValue.end()) {
        return RetainedPlace{RetainedPlace::Plate{static_cast<int>(onPlate - store().lastListPlateValue.begin())}, {}};
    }
    const std::set<PanelTab> tabs =
        store().lastListMembershipValue ? JustDone::tabs(sessionId, *store().lastListMembershipValue) : std::set<PanelTab>{};
    if (store().lastListOrderValue) {
        if (const std::optional<JustDonePlace> place = JustDone::place(sessionId, *store().lastListOrderValue)) {
            const auto row = std::find(place->drawn.begin(), place->drawn.end(), sessionId);
            if (row != place->drawn.end()) {
                const auto seat = std::find(store().lastListGroupOrderValue.begin(), store().lastListGroupOrderValue.end(), place->group);
                const int seatIndex = seat == store().lastListGroupOrderValue.end()
                                          ? INT_MAX
                                          : static_cast<int>(seat - store().lastListGroupOrderValue.begin());
                return RetainedPlace{
                    RetainedPlace::Group{place->group, static_cast<int>(row - place->drawn.begin()), seatIndex}, tabs};
            }
        }
    }
    if (store().justDoneMoments.seatIds().contains(sessionId)) return RetainedPlace{RetainedPlace::Block{}, tabs};
    return std::nullopt;
}

void AppStateEngagedCards::cardLetGo(const std::string& sessionId) {
    const std::optional<RetainedPlace> place = engagedCards.release(sessionId);
    if (place) Q_EMIT store().engagedPlacesChanged();
    if (store().surfaceValue.kind() != IslandSurface::Kind::sessionList) return;
    const auto card = store().sessionStore.find(sessionId);
    if (card == store().sessionStore.end()) return;
    // Returns a seat the card no longer deserves and releases a hold that waited for it.
    store().justDoneMoments.letGo(sessionId, [this] { return store().sealedSessionIds(); });
    const bool standsOnPlate = card->second.status == AgentActivity::needsInput || card->second.reminderHasRung();
    if (place && !std::holds_alternative<RetainedPlace::Plate>(place->mount) && standsOnPlate) {
        store().needsYouMoved({sessionId});
    }
}

// What the list keeps in place, and under which tabs, while the cards stay engaged.
std::map<std::string, RetainedPlace> AppStateEngagedCards::engagedRetention() const {
    std::map<std::string, RetainedPlace> retention;
    for (const auto& [id, place] : engagedCards.engagedPlaces()) {
        if (!store().sessionStore.contains(id)) continue;
        // A card kept in the just-done block stops being kept once it loses its seat.
        if (std::holds_alternative<RetainedPlace::Block>(place.mount) && !store().justDoneMoments.seatIds().contains(id)) continue;
        retention.emplace(id, place);
    }
    return retention;
}

std::map<std::string, std::set<PanelTab>> AppStateEngagedCards::engagedCardTabs() const {
    std::map<std::string, std::set<PanelTab>> tabs;
    for (const auto& [id, place] : engagedRetention()) tabs.emplace(id, place.tabs);
    return tabs;
}

void AppStateEngagedCards::forgetEngagementWithTheList() {
    const bool menusWereOpen = store().cardActions().cardMenuOpen();
    const bool hadPlaces = !engagedCards.engagedPlaces().empty();
    if (!engagedCards.forgetAll()) return;
    if (hadPlaces) Q_EMIT store().engagedPlacesChanged();
    if (menusWereOpen) Q_EMIT store().cardMenuOpenChanged();
}

} // namespace torvel
