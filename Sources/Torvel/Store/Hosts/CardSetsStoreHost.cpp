#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Cards/CardSetsHost.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"
#include "Torvel/Store/StoreServices.h"

namespace torvel {

namespace {

class CardSetsStoreHost final : public StoreComponentHost<CardSetsHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    std::set<std::string> hiddenSessionIds() override { return store.services().liveness.hiddenSessionIds(store.sessionMap()); }
    void pinnedSessionIdsChanged() override { Q_EMIT store.appState().pinnedSessionIdsChanged(); }
    void sealedSessionIdsChanged() override { Q_EMIT store.appState().sealedSessionIdsChanged(); }
    void pendingSessionIdsChanged() override { Q_EMIT store.appState().pendingSessionIdsChanged(); }
    void archivedRowCountChanged() override { Q_EMIT store.appState().archivedRowCountChanged(); }
};

} // namespace

std::unique_ptr<CardSetsHost> makeCardSetsHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<CardSetsStoreHost>(store, cards);
}

} // namespace torvel
