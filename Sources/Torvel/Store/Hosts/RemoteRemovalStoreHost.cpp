/*
 * Lets the remote-removal component refresh the store's derived state at a time it passes in. Its
 * way to the sessions themselves is the shared cards from the base class, which can also remove
 * them.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Cards/RemoteRemovalHost.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"

namespace torvel {

namespace {

class RemoteRemovalStoreHost final : public StoreComponentHost<RemoteRemovalHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    void refreshDerivedState(TimePoint now) override { store.refreshDerivedState(now); }
};

} // namespace

std::unique_ptr<RemoteRemovalHost> makeRemoteRemovalHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<RemoteRemovalStoreHost>(store, cards);
}

} // namespace torvel
