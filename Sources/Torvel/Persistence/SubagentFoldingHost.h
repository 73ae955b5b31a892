#pragma once

#include "Torvel/Codex/CodexRolloutMeta.h"
#include "Torvel/Codex/CodexSubagentMetadata.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Progress/ProgressOriginRecord.h"
#include "TorvelCore/Support/Time.h"
#include "TorvelCore/Support/TorvelClock.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace torvel {

// What the passes that fold known Codex and Cursor subagent cards into their parents need of the
// store. Every call works on the live session map; the passes copy the map out first and read a
// card again after any call that may have changed it.
class SubagentFoldingHost {
public:
    using Pairs = std::vector<std::pair<std::string, SessionSnapshot>>;
    // Thread id to its helper facts; a remembered absence is an empty optional.
    using MetadataMemo = std::map<std::string, std::optional<CodexSubagentMetadata>>;

    virtual ~SubagentFoldingHost() = default;

    // ----- the session map
    virtual Pairs sessionPairs() const = 0;
    virtual std::optional<SessionSnapshot> card(const std::string& key) const = 0;
    // Writes the card under the key, adding it when it is not there.
    virtual void storeCard(const std::string& key, const SessionSnapshot& card) = 0;
    virtual std::optional<std::string> findSessionId(const std::string& providerSessionId) = 0;
    virtual void withdrawCard(const std::string& key) = 0;
    virtual void applyTurnActivity(const std::string& key) = 0;
    virtual void setActiveSessionId(const std::string& key) = 0;
    virtual const TorvelClock& clock() const = 0;

    // ----- what a withdrawn card hands its parent
    virtual bool holdsHeldAsks(const std::string& key) const = 0;
    virtual bool hasPendingCodexAppAsks(const std::string& key) const = 0;
    virtual bool showsCodexAppAsk(const std::string& key) const = 0;
    virtual bool carryHeldAsksBeforeWithdrawal(const std::string& from, const std::string& to,
                                               const std::optional<std::string>& agentId) = 0;
    virtual void acknowledgeFailureBeforeHiding(const std::string& key) = 0;
    virtual void transferUnseenFailure(const std::string& from, const std::string& to) = 0;
    virtual void transferReminder(const std::string& from, const std::string& to) = 0;

    // ----- follow-ups of a parent card
    virtual void attachTranscriptTailerIfNeeded(const std::string& key) = 0;
    virtual void tryMonitorSession(const std::string& key) = 0;
    virtual void settleArchiveUndoWhenStale() = 0;

    // ----- Codex threads
    virtual std::optional<CodexRolloutMeta> codexRolloutMeta(const std::string& path) = 0;
    // The spawn edge of the thread in Codex's state database, opened for this one query.
    virtual std::optional<CodexSubagentMetadata> codexSubagentMetadataFromState(const std::string& threadId) = 0;
    virtual std::optional<std::string> codexFoldTarget(const std::string& forParentThreadId,
                                                       const std::set<std::string>& withdrawing,
                                                       MetadataMemo& memo) = 0;
    virtual bool codexHelperIsLive(TimePoint clock, const SessionSnapshot& parent, TimePoint now) = 0;
    virtual std::optional<std::string> codexThreadSpawnStatus(const std::string& childThreadId) = 0;
    virtual void handUpHeldRows(const std::map<std::string, SubagentState>& rows, const std::string& to,
                                const SessionSnapshot& parent, TimePoint now) = 0;
    virtual bool syncCodexSubagentsFromParentRollouts() = 0;
    virtual void observeProgressPresence(const std::string& childID, const std::optional<std::string>& typeLabel,
                                         const std::string& parentID, bool running) = 0;
    virtual void ingestProgressRecords(const std::vector<ProgressOriginRecord>& records, const std::string& parentID) = 0;

    // ----- Cursor conversations
    virtual void promoteCursorClosedIds(const std::string& onto, const std::string& childId,
                                        const std::string& candidateSessionId,
                                        const std::set<std::string>& childClosed) = 0;
};

} // namespace torvel
