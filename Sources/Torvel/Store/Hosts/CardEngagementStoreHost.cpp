/*
 * Links card engagement to the store. It reads popovers, list reports and just-done moments as
 * live references, and reports changes of engaged places and of the open card menu as store
 * changes.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Done/CardEngagementHost.h"
#include "Torvel/Store/Cards/CardIdSets.h"
#include "Torvel/Store/Completion/JustDoneCards.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"
#include "Torvel/Store/StoreCore.h"

namespace torvel {

namespace {

class CardEngagementStoreHost final : public StoreComponentHost<CardEngagementHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    Popovers& popovers() override { return store.popovers(); }
    ListReports& listReports() override { return store.listReports(); }
    // The moments belong to the just-done cards, so changes made through this reference are seen
    // there too.
    JustDoneMoments& justDoneMoments() override { return store.justDoneCards().moments(); }
    // Returned by value, so the caller's set does not follow later seals.
    std::set<std::string> sealedSessionIds() const override { return store.cardIdSets().sealedSessionIds(); }
    void engagedPlacesChanged() override { store.announce(StoreChange::engagedPlaces); }
    void cardMenuOpenChanged() override { store.announce(StoreChange::cardMenuOpen); }
};

} // namespace

std::unique_ptr<CardEngagementHost> makeCardEngagementHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<CardEngagementStoreHost>(store, cards);
}

} // namespace torvel
