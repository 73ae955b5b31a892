/*
 * Connects the rollout sync to the store's cards, and folds a subagent's separate card into its
 * parent's. The sync reaches cards and record sinks through the adapter class below, which is
 * built together with it on first use. Changes from reads that land later come back through
 * `landedChanges`. A withdrawal first proves the parentage, then moves what the child's card
 * holds, and removes the card last.
 */
#include "Torvel/Codex/CodexSubagents.h"

#include "Torvel/Claude/SubagentProgressCards.h"
#include "Torvel/Codex/CodexStateReaders.h"
#include "Torvel/Codex/CodexSubagentSync.h"
#include "Torvel/Codex/CodexSubagentsHost.h"
#include "Torvel/Done/DoneOrigins.h"
#include "Torvel/Done/Reminders.h"
#include "Torvel/Store/StoreCards.h"
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Support/TorvelHome.h"

namespace torvel {

// The cards and the record sinks as the parent-rollout sync sees them.
class CodexSubagents::SyncHost final : public CodexSubagentSyncHost {
public:
    explicit SyncHost(CodexSubagentsHost& host) : host(host) {}

    // Gives back a copy, so a caller that stores cards while walking the list does not disturb its
    // own iteration.
    std::vector<std::pair<std::string, SessionSnapshot>> sessionPairs() const override {
        const StoreCards::Sessions& cards = host.cards().sessionMap();
        return {cards.begin(), cards.end()};
    }
    std::optional<SessionSnapshot> card(const std::string& key) const override {
        const SessionSnapshot* found = host.cards().card(key);
        if (!found) return std::nullopt;
        return *found;
    }
    // Writes only over a card that can still be found: a null from the store means the late result
    // is dropped.
    void storeCard(const std::string& key, const SessionSnapshot& card) override {
        if (SessionSnapshot* stored = host.cards().writableSession(key)) *stored = card;
    }
    void ingestProgressWindow(const TranscriptOriginWindow& window, const std::string& key) override {
        host.subagentProgressCards().ingestProgressWindow(window, key);
    }
    void ingestDoneOrigins(const TranscriptOriginWindow& window, const std::string& key) override {
        host.doneOrigins().ingestDoneOrigins(window.records, key, window.epoch, window.end, "transcript");
    }
    void landedChanges() override {
        host.refreshDerivedState(host.cards().now());
        host.scheduleSave();
    }

private:
    CodexSubagentsHost& host;
};

CodexSubagents::CodexSubagents(CodexSubagentsHost& host) : host(host) {}

// Defined here because the unique_ptr members need the complete types, which the header only
// forward declares.
CodexSubagents::~CodexSubagents() = default;

CodexSubagentSync& CodexSubagents::codexSubagentSync() {
    if (!syncer) {
        // The adapter comes first because the sync keeps a reference to it. The header declares
        // the sync after it, so the sync is also destroyed first.
        syncHost = std::make_unique<SyncHost>(host);
        syncer = std::make_unique<CodexSubagentSync>(*syncHost);
    }
    return *syncer;
}

void CodexSubagents::forgetRolloutRecordsRead(const std::string& sessionId) {
    // With no sync made yet there is no memo to erase, so none is built for this.
    if (syncer) syncer->codexSubagentRecordsRead.erase(sessionId);
}

void CodexSubagents::withdrawStandaloneCodexSubagentCard(const HookEvent& forEvent, const std::string& parentKey) {
    if (forEvent.supportedSource() != "codex") return;
    if (!forEvent.agentId || forEvent.agentId->empty() || *forEvent.agentId == parentKey) return;
    const std::string& agentId = *forEvent.agentId;

    const std::optional<std::string> childKey = host.findSessionId(agentId);
    if (!childKey || *childKey == parentKey) return;
    const SessionSnapshot* child = host.cards().card(*childKey);
    if (!child) return;
    const std::string threadId = child->providerSessionId.value_or(agentId);
    // The card's own path wins; the event's is used only when the card has none.
    const std::optional<std::string> rollout =
        child->transcriptPath ? child->transcriptPath : forEvent.string("transcript_path");

    const std::optional<CodexSubagentMetadata> facts = CodexStateReaders::codexSubagentMetadata(
        threadId, rollout, CodexStateReaders::codexStatePath(TorvelHome::current().path));
    if (!facts) return;
    // Only a child whose recorded parent is this card's thread leaves.
    if (host.findSessionId(facts->parentThreadId) != parentKey) return;
    if (host.showsCodexAppAsk(*childKey)) return;
    // When the asks cannot be carried over, the card stays and keeps its failure and reminder, as
    // those move only after this succeeds.
    if (!host.carryHeldAsksBeforeWithdrawal(*childKey, parentKey, std::nullopt)) return;
    host.transferUnseenFailure(*childKey, parentKey);
    host.reminders().transferReminder(*childKey, parentKey);
    host.cards().removeSession(*childKey, StatusRemovalReason::cardWithdrawn);
}

} // namespace torvel
