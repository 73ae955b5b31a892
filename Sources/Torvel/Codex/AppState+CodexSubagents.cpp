/*
 * Connects the Codex subagent sync to the store through a small host object. The sync reads cards
 * as copies and writes them back by key, passes transcript windows on to the progress and
 * done-origin topics, and reports when its changes have landed. Both objects are made on first
 * use.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Claude/SubagentProgressCards.h"
#include "Torvel/Done/DoneOrigins.h"

namespace torvel {

namespace {

// The store as the parent-rollout sync sees it.
class StoreCodexSubagentSyncHost final : public CodexSubagentSyncHost {
public:
    explicit StoreCodexSubagentSyncHost(AppState& store) : store(store) {}

    // Returns a copy of the map, so the caller can store cards while going through the pairs.
    std::vector<std::pair<std::string, SessionSnapshot>> sessionPairs() const override {
        return {store.sessionMap().begin(), store.sessionMap().end()};
    }
    std::optional<SessionSnapshot> card(const std::string& key) const override {
        const auto found = store.sessionMap().find(key);
        if (found == store.sessionMap().end()) return std::nullopt;
        return found->second;
    }
    void storeCard(const std::string& key, const SessionSnapshot& card) override {
        // A card removed since it was read is not brought back by a late write.
        if (store.sessionMap().contains(key)) store.putSession(key, card);
    }
    void ingestProgressWindow(const TranscriptOriginWindow& window, const std::string& key) override {
        store.subagentProgressCards().ingestProgressWindow(window, key);
    }
    void ingestDoneOrigins(const TranscriptOriginWindow& window, const std::string& key) override {
        store.doneOrigins().ingestDoneOrigins(window.records, key, window.epoch, window.end, "transcript");
    }
    void landedChanges() override {
        store.refreshDerivedState(store.statusEngine().clock()());
        store.scheduleSave();
    }

private:
    AppState& store;
};

} // namespace

CodexSubagentSync& AppStateCodexSubagents::codexSubagentSync() {
    if (!codexSubagentSyncer) {
        // The host is made first because the sync is constructed with a reference to it and the
        // host must outlive it.
        codexSubagentSyncHost = std::make_unique<StoreCodexSubagentSyncHost>(store());
        codexSubagentSyncer = std::make_unique<CodexSubagentSync>(*codexSubagentSyncHost);
    }
    return *codexSubagentSyncer;
}

} // namespace torvel
