#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Cards/RemoteRemovalHost.h"

namespace torvel {

namespace {

class RemoteRemovalStoreHost final : public RemoteRemovalHost {
public:
    RemoteRemovalStoreHost(AppState& store, StoreCards& shared) : store(store), shared(shared) {}

    StoreCards& cards() override { return shared; }
    void refreshDerivedState(TimePoint now) override { store.refreshDerivedState(now); }

private:
    AppState& store;
    StoreCards& shared;
};

} // namespace

std::unique_ptr<RemoteRemovalHost> makeRemoteRemovalHost(AppState& store, StoreCards& cards) {
    return std::make_unique<RemoteRemovalStoreHost>(store, cards);
}

} // namespace torvel
