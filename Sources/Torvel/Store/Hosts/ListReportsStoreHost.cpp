/*
 * Gives the list reports their shared state and turns their two change signals into store
 * announcements.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Store/Completion/JustDoneCards.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"
#include "Torvel/Store/Lists/ListReportsHost.h"
#include "Torvel/Store/StoreCore.h"

namespace torvel {

namespace {

class ListReportsStoreHost final : public StoreComponentHost<ListReportsHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    // The moments belong to the just-done cards component, so reports read and change the same
    // records that component uses. Either side's edits are visible to the other without copying.
    JustDoneMoments& justDoneMoments() override { return store.justDoneCards().moments(); }
    CardEngagement& cardEngagement() override { return store.cardEngagement(); }
    void needsYouMovesChanged() override { store.announce(StoreChange::needsYouMoves); }
    void limitBoxDismissedStallsChanged() override { store.announce(StoreChange::limitBoxDismissedStalls); }
};

} // namespace

std::unique_ptr<ListReportsHost> makeListReportsHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<ListReportsStoreHost>(store, cards);
}

} // namespace torvel
