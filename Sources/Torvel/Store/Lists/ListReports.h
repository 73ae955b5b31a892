#pragma once

#include "Torvel/Chrome/LimitNoticePlan.h"
#include "TorvelCore/Organization/Tabs/TabMembership.h"
#include "TorvelCore/Session/PassingCardIds.h"
#include "TorvelCore/Status/Done/NeedsYouMoveLedger.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

class ListReportsHost;

// The store's record of what the session list last drew, its needs-you moves and the limit
// notice's dismissals.
class ListReports {
public:
    explicit ListReports(ListReportsHost& host) : host(host) {}

    // The session list's reports of what it drew, plain writes that tell no observer: a card
    // engaged or moved later is placed by what the user last saw.
    using ListOrder = std::map<std::string, std::vector<std::string>>;
    void setLastListMembership(TabMembership membership) { lastListMembershipValue = std::move(membership); }
    const std::optional<TabMembership>& lastListMembership() const { return lastListMembershipValue; }
    void noteListOrder(ListOrder order);
    const std::optional<ListOrder>& lastListOrder() const { return lastListOrderValue; }
    void noteListPlace(std::vector<std::string> groups, std::vector<std::string> plate);
    const std::vector<std::string>& lastListGroupOrder() const { return lastListGroupOrderValue; }
    const std::vector<std::string>& lastListPlate() const { return lastListPlateValue; }
    // The list left the screen: its groups and plate are no longer drawn.
    void forgetListPlace();

    // Cards that came to need the user while the list was open, drawn arriving on the plate; the
    // token is new with every announced move.
    const std::set<std::string>& needsYouArrivingIds() const { return needsYouMoves.arrivingIds(); }
    std::int64_t needsYouMoveToken() const { return needsYouMoves.moveToken(); }
    void observePlateEdges();
    void needsYouMoved(const std::set<std::string>& ids);
    // The list came on screen: the cards already standing on the plate never arrive.
    void seedNeedsYouMoves();
    void forgetNeedsYouMoves();
    // The cards that need the user or whose reminder rang, followed from the moved cards; what
    // seeds the needs-you moves.
    const std::set<std::string>& standingOnPlate();

    // The stalls of the limit notice the user dismissed: it stays away until a new stall comes.
    const std::set<LimitNoticePlan::StallKey>& limitBoxDismissedStalls() const { return limitBoxDismissedStallsValue; }
    void setLimitBoxDismissedStalls(std::set<LimitNoticePlan::StallKey> stalls);

private:
    ListReportsHost& host;

    // Whether the cards standing on the plate changed since the last look.
    bool followPlateStanding();

    std::optional<TabMembership> lastListMembershipValue;
    std::optional<ListOrder> lastListOrderValue;
    std::vector<std::string> lastListGroupOrderValue;
    std::vector<std::string> lastListPlateValue;
    NeedsYouMoveLedger needsYouMoves;
    std::set<LimitNoticePlan::StallKey> limitBoxDismissedStallsValue;
    PassingCardIds plateStanding;
};

} // namespace torvel
