/*
 * Gives the transcript tailer the engine, the questions and delta components it works with, and a
 * way to request a refresh of derived state. All of it is forwarded to the store on each call.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"
#include "Torvel/Store/StoreServices.h"
#include "Torvel/Transcripts/TranscriptTailerHost.h"

namespace torvel {

namespace {

class TranscriptTailerStoreHost final : public StoreComponentHost<TranscriptTailerHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    const StatusEngine& engine() const override { return store.statusEngine(); }
    TranscriptQuestions& transcriptQuestions() override { return store.transcriptQuestions(); }
    TranscriptDelta& transcriptDelta() override { return store.transcriptDelta(); }
    CodexCLIQuestionsController* codexCLIQuestions() override { return store.services().codexCLIQuestionsController; }
    // The caller provides the time, so the refresh uses the tailer's now instead of reading the
    // clock again.
    void refreshDerivedState(TimePoint now) override { store.refreshDerivedState(now); }
};

} // namespace

std::unique_ptr<TranscriptTailerHost> makeTranscriptTailerHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<TranscriptTailerStoreHost>(store, cards);
}

} // namespace torvel
