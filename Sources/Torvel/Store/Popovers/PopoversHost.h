#pragma once

namespace torvel {

class CardEngagement;
class StoreCards;

// What the open popovers need of the store: the engagement their cards join, and the completion
// card whose deadline the last close releases.
class PopoversHost {
public:
    virtual ~PopoversHost() = default;

    virtual StoreCards& cards() = 0;
    virtual CardEngagement& cardEngagement() = 0;
    // The last open popover closed.
    virtual void popoversClosed() = 0;
};

} // namespace torvel
