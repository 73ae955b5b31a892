/*
 * Gives the card sets their input and tells the store when one of them changed. A change is
 * announced by kind alone, without the new value, so listeners have to read it back.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Store/Cards/CardSetsHost.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/StoreServices.h"

namespace torvel {

namespace {

class CardSetsStoreHost final : public StoreComponentHost<CardSetsHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    // Worked out by liveness from the current session map, not read from the store's card id sets
    // as the archive host does.
    std::set<std::string> hiddenSessionIds() override { return store.services().liveness.hiddenSessionIds(store.sessionMap()); }
    void pinnedSessionIdsChanged() override { store.announce(StoreChange::pinnedSessionIds); }
    void sealedSessionIdsChanged() override { store.announce(StoreChange::sealedSessionIds); }
    void pendingSessionIdsChanged() override { store.announce(StoreChange::pendingSessionIds); }
    void archivedRowCountChanged() override { store.announce(StoreChange::archivedRowCount); }
};

} // namespace

std::unique_ptr<CardSetsHost> makeCardSetsHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<CardSetsStoreHost>(store, cards);
}

} // namespace torvel
