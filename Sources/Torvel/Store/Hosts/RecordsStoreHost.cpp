/*
 * Gives the records component the active session id, next to the shared cards from the base class.
 * The id is a reference to an optional, so test it first and copy it to keep it.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"
#include "Torvel/Store/Records/RecordsHost.h"

namespace torvel {

namespace {

class RecordsStoreHost final : public StoreComponentHost<RecordsHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    const std::optional<std::string>& activeSessionId() override { return store.activeSessionId(); }
};

} // namespace

std::unique_ptr<RecordsHost> makeRecordsHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<RecordsStoreHost>(store, cards);
}

} // namespace torvel
