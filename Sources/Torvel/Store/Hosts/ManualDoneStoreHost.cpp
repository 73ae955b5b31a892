/*
 * Adapts the store to the narrow interface that the manual-done component calls. Every override
 * forwards to the store method of the same name, and the host keeps no state of its own beyond the
 * references in its base class, which also hands out the shared cards.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Cards/ManualDoneHost.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"

namespace torvel {

namespace {

class ManualDoneStoreHost final : public StoreComponentHost<ManualDoneHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    bool toggleCardDone(const std::string& sessionId) override { return store.toggleCardDone(sessionId); }
    void recordDoneGesture(DoneRecordLog::Kind kind, const std::string& sessionId) override {
        store.recordDoneGesture(kind, sessionId);
    }
    void driverLog(const std::string& text, StatusDriverLogCategory category) override {
        store.driverLog(text, category);
    }
    void refreshDerivedState(TimePoint now) override { store.refreshDerivedState(now); }
    void scheduleSave() override { store.scheduleSave(); }
};

} // namespace

// Both arguments are kept by reference, so the store and the cards must outlive the returned host.
std::unique_ptr<ManualDoneHost> makeManualDoneHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<ManualDoneStoreHost>(store, cards);
}

} // namespace torvel
