/*
 * Gives the discovery follow-ups one lookup of their own, from a provider's session id to the
 * store's id, on top of what the shared host base offers; an empty result is passed on as it is.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Discovery/DiscoveryFollowUpsHost.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"

namespace torvel {

namespace {

class DiscoveryFollowUpsStoreHost final : public StoreComponentHost<DiscoveryFollowUpsHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    std::optional<std::string> findSessionId(const std::string& providerSessionId) const override {
        return store.findSessionId(providerSessionId);
    }
};

} // namespace

std::unique_ptr<DiscoveryFollowUpsHost> makeDiscoveryFollowUpsHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<DiscoveryFollowUpsStoreHost>(store, cards);
}

} // namespace torvel
