/*
 * Gives the transcript questions component the status engine, the Codex app asks and the rollout
 * originator lookup. It needs no cards, so it holds just a store reference.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Asks/CarriedAsks.h"
#include "Torvel/Transcripts/TranscriptQuestionsHost.h"

namespace torvel {

namespace {

class TranscriptQuestionsStoreHost final : public TranscriptQuestionsHost {
public:
    explicit TranscriptQuestionsStoreHost(StoreCore& store) : store(store) {}

    const StatusEngine& engine() const override { return store.statusEngine(); }
    // This is the live map, open to changes. StoreSubagentFoldingHost::hasPendingCodexAppAsks
    // reads the same one, so an edit shows there at once.
    std::map<std::string, std::vector<CodexAppAsk>>& codexAppAsks() override { return store.carriedAsks().codexAppAsks; }
    std::optional<std::string> codexRolloutOriginator(const std::string& atPath) override {
        return store.codexRolloutOriginator(atPath);
    }

private:
    StoreCore& store;
};

} // namespace

std::unique_ptr<TranscriptQuestionsHost> makeTranscriptQuestionsHost(StoreCore& store) {
    return std::make_unique<TranscriptQuestionsStoreHost>(store);
}

} // namespace torvel
