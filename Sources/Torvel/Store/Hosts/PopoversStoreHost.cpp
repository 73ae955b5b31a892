/*
 * Connects the popovers component to the store. It lends out the card engagement object, and when
 * the popovers have closed it tells the completions to release the hold kept for them.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Completion/Completions.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"
#include "Torvel/Store/Popovers/PopoversHost.h"

namespace torvel {

namespace {

class PopoversStoreHost final : public StoreComponentHost<PopoversHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    CardEngagement& cardEngagement() override { return store.cardEngagement(); }
    void popoversClosed() override { store.completions().releasePopoverHold(); }
};

} // namespace

std::unique_ptr<PopoversHost> makePopoversHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<PopoversStoreHost>(store, cards);
}

} // namespace torvel
