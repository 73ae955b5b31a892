/*
 * Lets the Cline prompt backfill ask the store for a save, on top of what StoreComponentHost
 * offers, and hands the host out behind its interface.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Persistence/ClinePromptBackfillHost.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"

namespace torvel {

namespace {

class ClinePromptBackfillStoreHost final : public StoreComponentHost<ClinePromptBackfillHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    void scheduleSave() override { store.scheduleSave(); }
};

} // namespace

std::unique_ptr<ClinePromptBackfillHost> makeClinePromptBackfillHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<ClinePromptBackfillStoreHost>(store, cards);
}

} // namespace torvel
