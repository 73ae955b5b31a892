#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Store/Asks/AlwaysAllowMemoryHost.h"
#include "Torvel/Store/StoreCore.h"

namespace torvel {

namespace {

class AlwaysAllowMemoryStoreHost final : public AlwaysAllowMemoryHost {
public:
    explicit AlwaysAllowMemoryStoreHost(StoreCore& store) : store(store) {}

    // The card the doors hold the ask under, which is also where its withdrawal looks.
    std::string askCardId(const HookEvent& event) override { return store.peerDisconnectSessionId(event); }
    void driverLog(const std::string& text, StatusDriverLogCategory category) override {
        store.driverLog(text, category);
    }

private:
    StoreCore& store;
};

} // namespace

std::unique_ptr<AlwaysAllowMemoryHost> makeAlwaysAllowMemoryHost(StoreCore& store) {
    return std::make_unique<AlwaysAllowMemoryStoreHost>(store);
}

} // namespace torvel
