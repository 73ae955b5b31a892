/*
 * Gives the Claude twin-fold component what it needs to read about agent-list cards, headless
 * parents, orphaned tasks and folded children, along with the carried marks and the transcript
 * tailer, which it gets as changeable references. The facts belong to separate parts of the store
 * and are fetched from them at each call.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Claude/ClaudeAgentListCards.h"
#include "Torvel/Claude/ClaudeChildTasks.h"
#include "Torvel/Claude/ClaudeTwinFoldHost.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"

namespace torvel {

namespace {

class ClaudeTwinFoldStoreHost final : public StoreComponentHost<ClaudeTwinFoldHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    CarriedMarks& carriedMarks() override { return store.carriedMarks(); }
    TranscriptTailer& transcriptTailer() override { return store.transcriptTailer(); }
    const ClaudeAgentListCensus& claudeAgentListCensus() const override { return store.claudeAgentListCards().census(); }
    std::set<std::string> claudeAgentListCarrierKeys(const std::string& sessionId) const override {
        return store.claudeAgentListLinks().claudeAgentListCarrierKeys(sessionId);
    }
    // The roster comes back by value, so it stays as it was while the store moves on.
    std::vector<HerdrWitnessAgent> claudeAgentListRoster() const override { return store.claudeAgentListCards().claudeAgentListRoster(); }
    // This map and the two below are references into the components that own them. A loop over one
    // must not set off a change to it, or its iterators may no longer hold; copy the map first if
    // it has to.
    const std::map<std::string, std::string>& claudeCensusHeadlessParents() const override {
        return store.claudeAgentListCards().claudeCensusHeadless().claudeCensusHeadlessParents;
    }
    const std::map<std::string, std::string>& claudeOrphanChildTasks() const override {
        return store.claudeChildTasks().claudeOrphanChildTasks();
    }
    const std::map<std::string, ClaudeChildFoldPass::Fold>& claudeFoldedChildren() const override {
        return store.claudeChildTasks().folds.claudeFoldedChildren;
    }
    bool holdsPromptDrafts(const std::string& sessionId) const override {
        return store.promptDrafts().drafts(sessionId).has_value();
    }
};

} // namespace

// The caller owns the host; the store has to live longer than it does.
std::unique_ptr<ClaudeTwinFoldHost> makeClaudeTwinFoldHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<ClaudeTwinFoldStoreHost>(store, cards);
}

} // namespace torvel
