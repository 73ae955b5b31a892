#pragma once

#include <set>
#include <string>

namespace torvel {

class StoreCards;

// What the visibility rule needs of the store.
class HiddenSessionsHost {
public:
    virtual ~HiddenSessionsHost() = default;

    virtual StoreCards& cards() = 0;
    virtual std::set<std::string> orphanChildTaskIds() = 0;
    virtual std::set<std::string> pinnedSessionIds() = 0;
    // The card's answered ask still cools on the plate.
    virtual bool isCooling(const std::string& sessionId) = 0;
};

} // namespace torvel
