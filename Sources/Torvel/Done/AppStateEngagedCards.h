/*
 * Declares the store's side of card engagement, where menus and popovers decide which cards are
 * engaged. A change is handled by comparing the engaged ids from before and after it: newly
 * engaged cards have their last drawn place captured, and cards no longer engaged are let go. The
 * list then reads the retained places and tabs back.
 */
#pragma once

#include "Torvel/Done/CardMenu.h"
#include "Torvel/Done/EngagedCards.h"
#include "Torvel/Store/StoreTopic.h"
#include "TorvelCore/Organization/Tabs/PanelTab.h"
#include "TorvelCore/Status/Done/RetainedPlace.h"

#include <map>
#include <optional>
#include <set>
#include <string>

namespace torvel {

// The store's engaged cards (Done/AppState+EngagedCards.cpp): a card with an open menu or popover
// keeps the place it was last drawn in.
class AppStateEngagedCards : public StoreTopic<AppStateEngagedCards> {
public:
    using CardMenu = torvel::CardMenu;
    void cardMenu(const CardMenu& menu, bool isOpen);
    const std::set<CardMenu>& openCardMenus() const { return engagedCards.openCardMenus(); }
    const std::map<std::string, RetainedPlace>& engagedPlaces() const { return engagedCards.engagedPlaces(); }
    std::optional<RetainedPlace> retainedPlace(const std::string& sessionId) const;
    void cardLetGo(const std::string& sessionId);
    std::map<std::string, RetainedPlace> engagedRetention() const;
    std::map<std::string, std::set<PanelTab>> engagedCardTabs() const;
    // Drops menus and places at once without letting each card go, so no seats are returned and no
    // card is moved to needs-you.
    void forgetEngagementWithTheList();

    std::set<std::string> engagedCardIds() const;
    // `from` must be taken with engagedCardIds() before the change. With {a} before and {b} now, b
    // is captured and a is let go.
    void engagementChanged(const std::set<std::string>& from);

    EngagedCards engagedCards;
};

} // namespace torvel
