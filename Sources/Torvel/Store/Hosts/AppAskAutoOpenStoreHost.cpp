/*
 * Lets the code that opens asks by itself reach the store through the narrow `AppAskAutoOpenHost`
 * interface. Questions about whether a surface may open go to the shown asks and the surface
 * rules, while the terminal probe comes from the store's host probes. Actions go to the store, its
 * completions or the surface rules. This class adds no state, so an answer reflects the store at
 * the time of the call.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/ClaudeApp/AppAskAutoOpenHost.h"
#include "Torvel/Jump/HostProbes.h"
#include "Torvel/Store/Completion/Completions.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Asks/ShownAsks.h"
#include "Torvel/Store/Asks/SurfaceRules.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"

namespace torvel {

namespace {

class AppAskAutoOpenStoreHost final : public StoreComponentHost<AppAskAutoOpenHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    // Hands out a reference to the store's own probe, not a copy.
    const TerminalProbe& terminalFrontmostProbe() const override { return store.hostProbes().terminalFrontmostProbe; }
    bool mayOpenSurface(const IslandSurface& replacing) const override { return store.shownAsks().mayOpenSurface(replacing); }
    void setActiveSessionId(std::optional<std::string> sessionId) override {
        store.setActiveSessionId(std::move(sessionId));
    }
    bool shouldAutoOpenQuestionSurface(const std::string& forSession) const override {
        return store.surfaceRules().shouldAutoOpenQuestionSurface(forSession);
    }
    // The caller supplies the terminal probe, so the rule judges by that one.
    bool shouldAutoOpenPendingSurface(const std::string& forSession,
                                      const TerminalProbe& isTerminalFrontmost) const override {
        return store.surfaceRules().shouldAutoOpenPendingSurface(forSession, isTerminalFrontmost);
    }
    bool listHoldsAsksBack() const override { return store.surfaceRules().listHoldsAsksBack(); }
    void cancelCompletionQueue() override { store.completions().cancelCompletionQueue(); }
    void openPromptSurface(IslandSurface surface) override { store.surfaceRules().openPromptSurface(std::move(surface)); }
};

} // namespace

std::unique_ptr<AppAskAutoOpenHost> makeAppAskAutoOpenHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<AppAskAutoOpenStoreHost>(store, cards);
}

} // namespace torvel
