/*
 * Gives the heartbeat its reach into the store: the liveness pieces and event context it works
 * with, plus calls that clean up idle sessions, end turns and update the Claude desktop state.
 * Nothing is decided or remembered here; flags such as `running` or `interrupted` are passed
 * through as the heartbeat found them.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/ClaudeApp/ClaudeApp.h"
#include "Torvel/ClaudeApp/ClaudeStoreReads.h"
#include "Torvel/Liveness/HeartbeatHost.h"
#include "Torvel/Liveness/StoreLiveness.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"

namespace torvel {

namespace {

class HeartbeatStoreHost final : public StoreComponentHost<HeartbeatHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    StoreLiveness& liveness() override { return store.livenessPieces(); }
    QObject& context() override { return store.context(); }
    void cleanupIdleSessions() override { store.cleanupIdleSessions(); }
    void applyTurnEnd(const std::string& sessionId, bool interrupted) override {
        store.applyTurnEnd(sessionId, interrupted);
    }

    // Reads the flag that the Claude store reads keep, so asking is cheap and starts no new read;
    // the answer is as recent as the last update of that flag.
    bool claudeStoreSignedOut() const override { return store.claudeApp().storeReads().claudeStoreSignedOut; }
    void setClaudeDesktopRunning(bool running) override { store.setClaudeDesktopRunning(running); }
    void setIdlePanelReason(IdlePanelReason reason) override { store.setIdlePanelReason(reason); }
    void refreshClaudeBlindNotice(bool claudeRunning, bool chatsOn, bool coworkOn) override {
        store.claudeApp().refreshClaudeBlindNotice(claudeRunning, chatsOn, coworkOn);
    }
};

} // namespace

std::unique_ptr<HeartbeatHost> makeHeartbeatHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<HeartbeatStoreHost>(store, cards);
}

} // namespace torvel
