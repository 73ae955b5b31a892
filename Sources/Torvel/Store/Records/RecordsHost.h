#pragma once

#include <optional>
#include <string>

namespace torvel {

class StoreCards;

// What the records need of the store: the surface and the clock, and the active card a hover
// decision is recorded with.
class RecordsHost {
public:
    virtual ~RecordsHost() = default;

    virtual StoreCards& cards() = 0;
    virtual const std::optional<std::string>& activeSessionId() = 0;
};

} // namespace torvel
