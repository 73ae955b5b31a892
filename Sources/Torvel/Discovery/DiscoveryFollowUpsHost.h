#pragma once

#include <optional>
#include <string>

namespace torvel {

class StoreCards;

// What the discovery follow-ups need of the store.
class DiscoveryFollowUpsHost {
public:
    virtual ~DiscoveryFollowUpsHost() = default;

    virtual StoreCards& cards() = 0;
    // The card that stands for a provider's session id, by the driver's lookup.
    virtual std::optional<std::string> findSessionId(const std::string& providerSessionId) const = 0;
};

} // namespace torvel
