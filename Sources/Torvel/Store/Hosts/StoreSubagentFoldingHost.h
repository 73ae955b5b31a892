/*
 * Declares the store-backed implementation of the folding interface, which callers hold as a plain
 * SubagentFoldingHost. Its calls cover card access, moving asks, failures and reminders from one
 * card key to another, upkeep such as tailing and monitoring, and Codex and progress lookups.
 * Keys, thread ids and paths are all plain strings, so the compiler cannot catch one passed in
 * place of another.
 */
#pragma once

#include "Torvel/Persistence/SubagentFoldingHost.h"

namespace torvel {

// A forward declaration is enough for the reference held below, and it spares code that includes
// this header from pulling in StoreCore.h.
class StoreCore;

// The folding passes' view of the store's own cards, with Codex's thread facts read from its state
// database under the home folder.
class StoreSubagentFoldingHost final : public SubagentFoldingHost {
public:
    // Only binds the reference; nothing is read from the store at this point.
    explicit StoreSubagentFoldingHost(StoreCore& store) : store(store) {}

    Pairs sessionPairs() const override;
    std::optional<SessionSnapshot> card(const std::string& key) const override;
    void storeCard(const std::string& key, const SessionSnapshot& card) override;
    // Takes the provider's id for a session, not a card key, and gives nullopt when there is no
    // match.
    std::optional<std::string> findSessionId(const std::string& providerSessionId) override;
    void withdrawCard(const std::string& key) override;
    void applyTurnActivity(const std::string& key) override;
    void setActiveSessionId(const std::string& key) override;
    const TorvelClock& clock() const override;

    bool holdsHeldAsks(const std::string& key) const override;
    bool hasPendingCodexAppAsks(const std::string& key) const override;
    bool showsCodexAppAsk(const std::string& key) const override;
    // The source key comes first and the destination second, as in the two transfer methods below.
    bool carryHeldAsksBeforeWithdrawal(const std::string& from, const std::string& to,
                                       const std::optional<std::string>& agentId) override;
    void acknowledgeFailureBeforeHiding(const std::string& key) override;
    void transferUnseenFailure(const std::string& from, const std::string& to) override;
    void transferReminder(const std::string& from, const std::string& to) override;

    void attachTranscriptTailerIfNeeded(const std::string& key) override;
    void tryMonitorSession(const std::string& key) override;
    void settleArchiveUndoWhenStale() override;

    std::optional<CodexRolloutMeta> codexRolloutMeta(const std::string& path) override;
    std::optional<CodexSubagentMetadata> codexSubagentMetadataFromState(const std::string& threadId) override;
    std::optional<std::string> codexFoldTarget(const std::string& forParentThreadId,
                                               const std::set<std::string>& withdrawing, MetadataMemo& memo) override;
    // The first time is that of the helper's activity and the last is the present moment. Both
    // have the same type, so swapping them would still compile.
    bool codexHelperIsLive(TimePoint clock, const SessionSnapshot& parent, TimePoint now) override;
    std::optional<std::string> codexThreadSpawnStatus(const std::string& childThreadId) override;
    void handUpHeldRows(const std::map<std::string, SubagentState>& rows, const std::string& to,
                        const SessionSnapshot& parent, TimePoint now) override;
    bool syncCodexSubagentsFromParentRollouts() override;
    void observeProgressPresence(const std::string& childID, const std::optional<std::string>& typeLabel,
                                 const std::string& parentID, bool running) override;
    void ingestProgressRecords(const std::vector<ProgressOriginRecord>& records, const std::string& parentID) override;

    void promoteCursorClosedIds(const std::string& onto, const std::string& childId,
                                const std::string& candidateSessionId,
                                const std::set<std::string>& childClosed) override;

private:
    // Not owned. Because it is a reference, a host stays with one store for its whole life and
    // cannot be assigned to.
    StoreCore& store;
};

} // namespace torvel
