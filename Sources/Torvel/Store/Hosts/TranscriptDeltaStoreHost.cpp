/*
 * Gives the transcript delta component its access to the store: the engine, neighbouring
 * components, services, logging, and the refresh and save requests. Components are looked up
 * through the store on each call, which lets the delta and the tailer reach each other without
 * either holding the other here. The host only forwards; it neither refreshes nor saves on its
 * own, so the component must ask for both.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/CodexAppServer/CodexAppServerWatch.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"
#include "Torvel/Store/StoreServices.h"
#include "Torvel/Transcripts/TranscriptDeltaHost.h"

namespace torvel {

namespace {

class TranscriptDeltaStoreHost final : public StoreComponentHost<TranscriptDeltaHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    const StatusEngine& engine() const override { return store.statusEngine(); }
    TranscriptTailer& transcriptTailer() override { return store.transcriptTailer(); }
    TranscriptQuestions& transcriptQuestions() override { return store.transcriptQuestions(); }
    SubagentProgressCards& subagentProgressCards() override { return store.subagentProgressCards(); }
    DoneOrigins& doneOrigins() override { return store.doneOrigins(); }
    AppAskAutoOpen& appAskAutoOpen() override { return store.appAskAutoOpen(); }
    std::optional<std::string> findSessionIdForProvider(const std::string& providerSessionId) override {
        return store.findSessionIdForProvider(providerSessionId);
    }
    // Passed on as a pointer with no null check here, unlike the references around it.
    CodexCLIQuestionsController* codexCLIQuestions() override { return store.services().codexCLIQuestionsController; }
    const SoundPlayer& soundPlayer() const override { return store.services().soundPlayer; }
    bool codexWaitIsAnsweredInChatGPT(const std::string& sessionId) const override {
        return store.codexAppServer().codexWaitIsAnsweredInChatGPT(sessionId);
    }
    // The qualified name calls StatusDriver's own version directly, bypassing any override or
    // same-named member in StoreCore. The host adds the fixed "agent-interrupt" text, so callers
    // supply only the session and the prompt ids.
    void releaseDroppedAsks(const std::string& sessionId, const std::set<std::string>& promptIds) override {
        store.StatusDriver::releaseDroppedAsks(sessionId, promptIds, "agent-interrupt");
    }
    void driverLog(const std::string& text, StatusDriverLogCategory category) override {
        store.driverLog(text, category);
    }
    void refreshDerivedState(TimePoint now) override { store.refreshDerivedState(now); }
    void scheduleSave() override { store.scheduleSave(); }
};

} // namespace

std::unique_ptr<TranscriptDeltaHost> makeTranscriptDeltaHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<TranscriptDeltaStoreHost>(store, cards);
}

} // namespace torvel
