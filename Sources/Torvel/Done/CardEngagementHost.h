#pragma once

#include <set>
#include <string>

namespace torvel {

class JustDoneMoments;
class ListReports;
class Popovers;
class StoreCards;

// What the engaged cards need of the store: the popovers that engage cards beside the menus,
// where the list last drew each card, the just-done block's seats, and the announcements.
class CardEngagementHost {
public:
    virtual ~CardEngagementHost() = default;

    virtual StoreCards& cards() = 0;
    virtual Popovers& popovers() = 0;
    virtual ListReports& listReports() = 0;
    virtual JustDoneMoments& justDoneMoments() = 0;
    virtual std::set<std::string> sealedSessionIds() const = 0;
    virtual void engagedPlacesChanged() = 0;
    virtual void cardMenuOpenChanged() = 0;
};

} // namespace torvel
