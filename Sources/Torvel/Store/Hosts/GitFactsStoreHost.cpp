/*
 * Lets the git facts component write its findings back: it can replace a session's snapshot, drop
 * the cached project identity of a path and refresh derived state. These are separate steps, and
 * none of them triggers another here, so the caller decides which to run.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Organization/PanelAffinityPasses.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/GitFacts/GitFactsHost.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"

namespace torvel {

namespace {

class GitFactsStoreHost final : public StoreComponentHost<GitFactsHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    void putSession(const std::string& sessionId, SessionSnapshot session) override {
        store.putSession(sessionId, std::move(session));
    }
    void invalidatePanelProjectIdentity(const std::string& path) override {
        store.panelAffinityPasses().invalidatePanelProjectIdentity(path);
    }
    void refreshDerivedState(TimePoint now) override { store.refreshDerivedState(now); }
};

} // namespace

std::unique_ptr<GitFactsHost> makeGitFactsHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<GitFactsStoreHost>(store, cards);
}

} // namespace torvel
