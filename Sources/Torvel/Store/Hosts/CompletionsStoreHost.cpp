/*
 * Answers the completion component's questions about which surface may open and applies its
 * choices to the store. Two of the calls combine a surface or ask component with a terminal probe
 * taken from the host probes, so the caller needn't supply one.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Asks/SurfaceRules.h"
#include "Torvel/Store/Asks/PendingAsks.h"
#include "Torvel/Store/Completion/CompletionsHost.h"
#include "Torvel/Jump/HostProbes.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"

namespace torvel {

namespace {

class CompletionsStoreHost final : public StoreComponentHost<CompletionsHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    const Popovers& popovers() override { return store.popovers(); }
    // The frontmost probe is read from the host probes at the time of the call, so a replaced
    // probe takes effect on the next question.
    bool shouldAutoOpenPendingSurface(const std::string& sessionId) override {
        return store.surfaceRules().shouldAutoOpenPendingSurface(sessionId, store.hostProbes().terminalFrontmostProbe);
    }
    TerminalProbe sessionTabVisibleProbe() override { return store.hostProbes().sessionTabVisibleProbe; }
    bool mayOpenSurface(const IslandSurface& surface) override { return store.shownAsks().mayOpenSurface(surface); }
    void setActiveSessionId(const std::optional<std::string>& sessionId) override {
        store.setActiveSessionId(sessionId);
    }
    bool showNextPending() override { return store.pendingAsks().showNextPending(store.hostProbes().terminalFrontmostProbe); }
    // Taken from a reference, so the pointer is not null while the store lives.
    QObject* context() override { return &store.context(); }
};

} // namespace

std::unique_ptr<CompletionsHost> makeCompletionsHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<CompletionsStoreHost>(store, cards);
}

} // namespace torvel
