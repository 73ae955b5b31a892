#pragma once

#include <set>
#include <string>

namespace torvel {

class StoreCards;

// What the card id sets need of the store.
class CardSetsHost {
public:
    virtual ~CardSetsHost() = default;

    virtual StoreCards& cards() = 0;
    // The cards the liveness work hides.
    virtual std::set<std::string> hiddenSessionIds() = 0;
    // The change signals the views bind to.
    virtual void pinnedSessionIdsChanged() = 0;
    virtual void sealedSessionIdsChanged() = 0;
    virtual void pendingSessionIdsChanged() = 0;
    virtual void archivedRowCountChanged() = 0;
};

} // namespace torvel
