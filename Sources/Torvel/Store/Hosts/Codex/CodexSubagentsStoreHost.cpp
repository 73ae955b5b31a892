/*
 * Carries the Codex subagent component's requests into the store. Progress cards, done origins and
 * reminders are handed out as live references, while ask handling, saving and derived refreshes
 * stay behind single calls. Ask questions and transfers go through the carried asks component, so
 * the caller needn't know where those records live.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Codex/CodexSubagentsHost.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Asks/CarriedAsks.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"

namespace torvel {

namespace {

class CodexSubagentsStoreHost final : public StoreComponentHost<CodexSubagentsHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    SubagentProgressCards& subagentProgressCards() override { return store.subagentProgressCards(); }
    DoneOrigins& doneOrigins() override { return store.doneOrigins(); }
    Reminders& reminders() override { return store.reminders(); }
    std::optional<std::string> findSessionId(const std::string& providerSessionId) override {
        return store.findSessionId(providerSessionId);
    }
    bool showsCodexAppAsk(const std::string& sessionId) const override { return store.carriedAsks().showsCodexAppAsk(sessionId); }
    // Both `to` and `agentId` may be empty and are forwarded that way; the result is returned
    // untouched, so the caller has to act on it.
    bool carryHeldAsksBeforeWithdrawal(const std::string& from, const std::optional<std::string>& to,
                                       const std::optional<std::string>& agentId) override {
        return store.carriedAsks().carryHeldAsksBeforeWithdrawal(from, to, agentId);
    }
    void transferUnseenFailure(const std::string& from, const std::string& to) override {
        store.carriedAsks().transferUnseenFailure(from, to);
    }
    // The caller supplies the time, which lets one pass use the same instant for its own changes
    // and for the refresh.
    void refreshDerivedState(TimePoint now) override { store.refreshDerivedState(now); }
    void scheduleSave() override { store.scheduleSave(); }
};

} // namespace

std::unique_ptr<CodexSubagentsHost> makeCodexSubagentsHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<CodexSubagentsStoreHost>(store, cards);
}

} // namespace torvel
