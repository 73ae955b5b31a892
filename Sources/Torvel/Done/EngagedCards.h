#pragma once

#include "Torvel/Done/CardMenu.h"
#include "TorvelCore/Organization/Tabs/PanelTab.h"
#include "TorvelCore/Status/Done/RetainedPlace.h"

#include <map>
#include <optional>
#include <set>
#include <string>

namespace torvel {

// The store's record of engaged cards: which card menus are open, and the place each engaged
// card was drawn at when its engagement began. A card the user is working with must not move
// under the pointer; the store's engagement rules (AppState+EngagedCards.cpp) keep it there
// until the user lets go. Main thread only.
class EngagedCards {
public:
    const std::set<CardMenu>& openCardMenus() const { return menus; }
    const std::map<std::string, RetainedPlace>& engagedPlaces() const { return places; }
    std::set<std::string> menuCardIds() const;

    // True when the set of open menus changed.
    bool setMenuOpen(const CardMenu& menu, bool isOpen);
    void capture(const std::string& sessionId, RetainedPlace place) { places.insert_or_assign(sessionId, std::move(place)); }
    // Removes and gives the card's place.
    std::optional<RetainedPlace> release(const std::string& sessionId);
    // True when anything was forgotten.
    bool forgetAll();

private:
    std::set<CardMenu> menus;
    std::map<std::string, RetainedPlace> places;
};

} // namespace torvel
