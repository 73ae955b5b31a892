/*
 * Declares card engagement on top of a host interface, so it reaches the cards, popovers, list
 * reports and just-done seats without knowing the whole store. Menu reports enter through
 * cardMenu, which captures or releases places and announces the changes through the host.
 */
#pragma once

#include "Torvel/Done/CardMenu.h"
#include "Torvel/Done/EngagedCards.h"
#include "TorvelCore/Organization/Tabs/PanelTab.h"
#include "TorvelCore/Status/Done/RetainedPlace.h"

#include <map>
#include <optional>
#include <set>
#include <string>

namespace torvel {

class CardEngagementHost;

// The store's engaged cards: a card with an open menu or popover keeps the place it was last
// drawn in.
class CardEngagement {
public:
    // Keeps only a reference, so the host must outlive this object.
    explicit CardEngagement(CardEngagementHost& host) : host(host) {}

    void cardMenu(const CardMenu& menu, bool isOpen);
    const std::set<CardMenu>& openCardMenus() const { return engagedCards.openCardMenus(); }
    bool cardMenuOpen() const { return !engagedCards.openCardMenus().empty(); }
    const std::map<std::string, RetainedPlace>& engagedPlaces() const { return engagedCards.engagedPlaces(); }
    std::optional<RetainedPlace> retainedPlace(const std::string& sessionId) const;
    // Releases the place first, then looks the card up again after the just-done seat is let go,
    // since that may change or remove it.
    void cardLetGo(const std::string& sessionId);
    std::map<std::string, RetainedPlace> engagedRetention() const;
    std::map<std::string, std::set<PanelTab>> engagedCardTabs() const;
    void forgetEngagementWithTheList();

    std::set<std::string> engagedCardIds() const;
    void engagementChanged(const std::set<std::string>& from);

private:
    CardEngagementHost& host;
    // Holds open menus and captured places only; popover cards are asked of the host each time.
    EngagedCards engagedCards;
};

} // namespace torvel
