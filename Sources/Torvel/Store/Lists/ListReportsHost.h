#pragma once

namespace torvel {

class CardEngagement;
class JustDoneMoments;
class StoreCards;

// What the list's reports need of the store: the just-done moments the list drew beside the
// groups, the engaged cards, and the announcements of their two changes.
class ListReportsHost {
public:
    virtual ~ListReportsHost() = default;

    virtual StoreCards& cards() = 0;
    virtual JustDoneMoments& justDoneMoments() = 0;
    virtual CardEngagement& cardEngagement() = 0;
    virtual void needsYouMovesChanged() = 0;
    virtual void limitBoxDismissedStallsChanged() = 0;
};

} // namespace torvel
