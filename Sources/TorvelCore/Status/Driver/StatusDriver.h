#pragma once

#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Session/QuestionPayload.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/AgentActivity.h"
#include "TorvelCore/Status/AskUserQuestionItem.h"
#include "TorvelCore/Status/Done/DoneRecordLog.h"
#include "TorvelCore/Organization/Presentation/GroupCloseGuard.h"
#include "TorvelCore/Status/OpenPrompt.h"
#include "TorvelCore/Status/PermissionRequest.h"
#include "TorvelCore/Status/PreToolUseRecord.h"
#include "TorvelCore/Status/PromptKind.h"
#include "TorvelCore/Status/Driver/QuestionDrainDisposition.h"
#include "TorvelCore/Status/QuestionRequest.h"
#include "TorvelCore/Status/QuestionResolution.h"
#include "TorvelCore/Status/Engine/SideEffect.h"
#include "TorvelCore/Status/Driver/StatusDriverLogCategory.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"
#include "TorvelCore/Status/Engine/StatusInput.h"
#include "TorvelCore/Status/StatusRemovalReason.h"
#include "TorvelCore/Status/LimitStall.h"
#include "TorvelCore/Status/Driver/ServerWait.h"
#include "TorvelCore/Transcripts/TailErrorRecord.h"
#include "TorvelCore/Support/TorvelClock.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace torvel {

// The orchestration layer that the app's store implements. The pure virtual members are what
// the driver needs from the store (its state and services); the non-virtual members are the
// driver's logic, which keeps no state of its own and reaches everything through them.
//
// Every member runs on the main thread. Requirements may re-enter the driver (an adopted event
// comes back through `handleEvent`), so the logic never holds a reference or iterator into
// `sessions()` or a queue across a requirement call: it copies out, calls, re-reads by key and
// stores back.
class StatusDriver {
public:
    virtual ~StatusDriver() = default;

    // ==== Requirements: state ====

    // The one card store, keyed by card id; removing a key removes the card. A write through it
    // may have changed any card.
    virtual std::map<std::string, SessionSnapshot>& sessions() = 0;
    // The same cards for reading only.
    virtual const std::map<std::string, SessionSnapshot>& readSessions() const = 0;
    // The one card a write is for, so that only that card counts as changed; null when there is
    // no such card.
    virtual SessionSnapshot* writableSession(const std::string& sessionId) = 0;
    // Puts `card` under `sessionId`, as a new card or over the one there; only that card counts as
    // changed.
    virtual void putSession(const std::string& sessionId, SessionSnapshot card) {
        sessions().insert_or_assign(sessionId, std::move(card));
    }
    // Held permission asks; the first is the one the island shows first.
    virtual std::vector<PermissionRequest>& permissionQueue() = 0;
    // Held questions in display order.
    virtual std::vector<QuestionRequest>& questionQueue() = 0;
    // The same queues for reading only: nothing is marked changed.
    virtual const std::vector<PermissionRequest>& readPermissionQueue() const = 0;
    virtual const std::vector<QuestionRequest>& readQuestionQueue() const = 0;
    // Cached "PreToolUse" events by tool-use id; in memory only.
    virtual std::map<std::string, PreToolUseRecord>& pendingToolUses() = 0;
    // Its clock is the driver's now.
    virtual const StatusEngine& statusEngine() const = 0;
    virtual GroupCloseGuard& groupCloseGuard() = 0;
    // The private done record log when the store keeps one.
    virtual DoneRecordLog* doneRecordLog() { return nullptr; }

    // ==== Requirements: services and notifications ====

    // Carries out one engine side effect for the card, in the order the engine returned them.
    virtual void executeEffect(const SideEffect& effect, const std::string& sessionId) = 0;
    // The store's whole intake of a plain hook event.
    virtual void handleEvent(const HookEvent& event) = 0;
    // The store forgets the prompt's draft, engagement and dismissal marks.
    virtual void driverPromptEnded(const std::string& promptId) = 0;
    // The newest API or rate-limit error in the tail of the transcript.
    virtual std::optional<TailErrorRecord> transcriptTailError(const std::string& atPath) = 0;
    // The event re-addressed to the card of the host integration that claims it.
    virtual std::optional<HookEvent> hostAdoptedEvent(const HookEvent& event) = 0;
    // False when the rollout cannot be read.
    virtual bool codexRolloutIsInternal(const std::string& atPath) = 0;
    virtual std::optional<std::string> codexRolloutOriginator(const std::string& atPath) {
        (void)atPath;
        return std::nullopt;
    }
    // The prompt is the engaged one, or has an unsent non-empty answer draft.
    virtual bool isPromptEngaged(const std::string& promptId) = 0;
    virtual std::optional<std::string> completedGitProbeCwd(const std::string& forSession) = 0;
    virtual bool driverProcessIsAlive(std::int32_t pid) = 0;
    virtual bool canPersistCodexAlwaysAllowRule(const HookEvent& event) = 0;
    // True when the rule was stored.
    virtual bool persistCodexAlwaysAllowRule(const HookEvent& event) = 0;
    // "Always" on an ask whose agent keeps no rule: the store answers the later calls of its tool
    // in the card's session itself.
    virtual void driverRememberAlwaysAllow(const HookEvent& event) = 0;
    // Sends the body to the ask's reply slot; the driver has already taken the record off the queue.
    virtual void answerPermission(const PermissionRequest& permission, const std::string& body) = 0;
    // Sends the body to a hook question's reply slot; nothing for the Codex channels.
    virtual void answerQuestion(const QuestionRequest& question, const std::string& body) = 0;
    // Ends the question without an answer through its own channel.
    virtual void abandonQuestion(const QuestionRequest& question, const std::string& sessionId,
                                 const std::string& reason) = 0;
    virtual void resolveCodexAppServerQuestion(const QuestionRequest& question,
                                               const std::optional<QuestionResolution::Answers>& answers) = 0;
    virtual void codexCLISubmit(const QuestionResolution::Answers& answers, const std::string& promptId) = 0;
    virtual void codexCLIReturnToCodex(const std::string& promptId) = 0;
    virtual void codexCLIAbandon(const std::string& promptId) = 0;
    virtual void driverMonitorSession(const std::string& sessionId) = 0;
    virtual void driverWithdrawStandaloneCodexSubagentCard(const HookEvent& forEvent, const std::string& parentKey) = 0;
    virtual void repairProviderIdentityIfContradicted(const HookEvent& event) = 0;
    virtual void driverHumanPromptArrived(const std::string& sessionId) = 0;
    virtual void driverEventReduced(const HookEvent& event, const std::string& sessionId,
                                    const std::string& normalizedName,
                                    const std::optional<std::string>& cwdBeforeReduce) = 0;
    virtual void driverEventWillRunEffects(const HookEvent& event, const std::string& sessionId) = 0;
    virtual void driverEventLanded(const HookEvent& event, const std::string& sessionId,
                                   bool cardMintedByThisEvent) = 0;
    virtual void driverEventDone(const HookEvent& event, const std::string& sessionId,
                                 const std::string& normalizedName) = 0;
    virtual void driverRepointActiveSession(const std::string& ifItWas) = 0;
    virtual void bindDraftKey(const std::string& promptId, const std::string& sessionKey, PromptKind kind,
                              const HookEvent& event, const std::vector<std::string>& questionTexts, bool isSecret,
                              const std::optional<std::string>& nativeDiscriminator) = 0;
    virtual void clearPromptEngagement(const std::string& promptId) = 0;
    virtual void driverFirstAskQueued(PromptKind kind, const std::string& sessionId, const HookEvent& event) = 0;
    // True marks the question dismissed from the panel while still held; false clears the mark.
    virtual void driverQuestionDismissed(bool dismissed, const std::string& promptId) = 0;
    virtual void driverSessionLeavingSurface(const std::string& sessionId) = 0;
    virtual void driverCarryForeignAsks(const std::string& offLeavingCard) = 0;
    // The card is already gone from `sessions()`.
    virtual void driverSessionRemoved(const std::string& sessionId) = 0;
    virtual void driverShowNextPending() = 0;
    virtual void driverPermissionHeadLeft() = 0;
    virtual void driverRefresh() = 0;
    virtual void driverPermissionsDrained(const std::string& forSession) = 0;
    virtual void driverLog(const std::string& text, StatusDriverLogCategory category) = 0;

    // ==== Done gestures and closed subagents ====

    // Records the gesture for a known card when the store keeps an enabled done record log.
    void recordDoneGesture(DoneRecordLog::Kind kind, const std::string& sessionId);
    // Asks of a closed subagent (or of the card itself, without an agent id) stay off the island.
    bool shouldSuppressClosedSubagentUI(const std::string& sessionId, const std::optional<std::string>& agentId);

    // ==== Drains, peer disconnects and the status tick ====

    void drainPermissions(const std::string& forSession, const std::optional<std::string>& promptId,
                          const std::string& reason, const std::set<std::string>& sparing,
                          bool answeringProtected);
    void drainQuestions(const std::string& forSession, const std::optional<std::string>& promptId,
                        const std::string& reason, QuestionDrainDisposition disposition,
                        const std::set<std::string>& sparing, bool answeringProtected);
    // Asks that ordinary drains and removals leave held; an ask without a session id counts for "default".
    std::set<std::string> protectedAskPromptIds(const std::string& sessionId);
    bool holdsProtectedAsks(const std::string& sessionId);
    // Questions answered through a Codex channel rather than a hook connection.
    std::set<std::string> nativeChannelQuestionPromptIds(const std::string& sessionId);
    void resolveOpenPrompts(PromptKind ofKind, const std::string& sessionId, const std::set<std::string>& sparing);
    // The prompt id of a new ask: the connection's, else the tool use's, else a legacy id.
    static std::string promptId(const std::optional<std::string>& connectionPromptId, const HookEvent& event,
                                PromptKind kind, const std::string& sessionId);
    // The hook connection of a held ask closed before its reply.
    void handlePeerDisconnect(const std::string& sessionId, const std::optional<std::string>& promptId);
    // The agent dropped these held hook asks of the card (the user interrupted its turn in its own
    // terminal, where its hook may keep running): each is let go without an answer and its prompt
    // resolved, so the panel offers no answer to a call that no longer stands.
    void releaseDroppedAsks(const std::string& forSession, const std::set<std::string>& promptIds,
                            const std::string& reason);
    void advanceStatusClock();

    // ==== Event door ====

    void eventDoor(const HookEvent& event);
    // None when the event is dropped or handed on re-addressed.
    std::optional<std::string> eventDoorSessionId(const HookEvent& event);
    // A notification under the bridge's stand-in id `id` of a process none of whose sessions has
    // a card yet: it stands for no session and makes no card.
    bool isNoticeBeforeAnySession(const HookEvent& event, const std::string& id);
    void eventDoorAfterMint(const HookEvent& event, const std::string& sessionId, bool cardMintedByThisEvent);
    void noteCodexOriginatorAtMint(const HookEvent& event, const std::string& sessionId);
    // The event re-addressed to the card that already stands for its Codex session.
    std::optional<HookEvent> codexAdoptedEvent(const HookEvent& event);
    std::optional<std::string> findSessionId(const std::string& providerSessionId);
    std::vector<SideEffect> reduceEventOnItsCard(const HookEvent& event);
    std::vector<OpenPrompt> foldedChildAsksHeld(const std::string& onCard, const HookEvent& besides);
    void reopenFoldedChildAsks(const std::vector<OpenPrompt>& prompts, const std::string& sessionId);
    // Held asks on the card of an asker other than the event's.
    std::set<std::string> foldedAskPromptIds(const std::string& sessionId, const HookEvent& otherThan);
    std::optional<std::string> foldedAsker(const std::string& promptId);

    // ==== Prompt input and turn writes ====

    void promptInput(const StatusInput& input, const std::string& sessionId);
    void applyTurnStart(const std::string& sessionId, bool realInteraction);
    void applyTurnEnd(const std::string& sessionId, bool interrupted);
    void applyTurnActivity(const std::string& sessionId);
    void markMergedSubagentWaiting(const std::string& sessionId, const std::optional<std::string>& agentId,
                                   AgentActivity status);
    void resolveMergedSubagentAfterUI(const std::string& sessionId, const std::optional<std::string>& agentId,
                                      AgentActivity subagentStatus, bool clearSubagentTool,
                                      const std::optional<std::string>& keepSubagentTool,
                                      bool idleParentWhenNoAgent, bool hiddenAsk);
    void commitTick(const SessionSnapshot& snapshot, const std::string& forKey);
    void settleCardOfExitedProcess(const std::string& sessionId);
    void settleTickedCardForItsDeath(const std::string& sessionId);
    void convertToFailureTombstone(const std::string& sessionId);

    // ==== Transcript-tail failure sniff ====

    void sniffTranscriptTailForFailure(const std::string& sessionId);
    static bool errorBelongsToCurrentEpisode(const TailErrorRecord& error, const SessionSnapshot& session);
    static std::optional<LimitStall> limitStall(const TailErrorRecord& from, const TorvelClock& clock);
    static std::optional<ServerWait> serverWait(const TailErrorRecord& from, const TorvelClock& clock);
    // Allowance for a transcript time stamp slightly older than the card's own change of state.
    static constexpr double sniffErrorClockSkew = 30;

    // ==== Session removal and tombstones ====

    void removeSession(const std::string& sessionId, StatusRemovalReason reason);
    void resetForProcessExit(const std::string& sessionId);
    void convertToStallTombstone(const std::string& sessionId);
    void convertToDoneTombstone(const std::string& sessionId);
    void acknowledgeCardClick(const std::string& sessionId);

    // ==== Ask doors, answers, card actions, group close, tool-use cache ====

    // Ask doors. `answerNow` fulfils the reply slot at once and `makeRequest` builds the held
    // record; a door calls at most one of them, once.
    using AnswerNow = std::function<void(const std::string& body)>;
    using MakePermission = std::function<PermissionRequest(const HookEvent& event, const std::string& promptId)>;
    using MakeQuestion = std::function<QuestionRequest(const HookEvent& event, const std::string& promptId,
                                                       const QuestionPayload& question)>;
    using MakeAskUserQuestion = std::function<QuestionRequest(
        const HookEvent& event, const std::string& promptId, const std::vector<AskUserQuestionItem>& items)>;

    void permissionDoor(const HookEvent& event, const std::optional<std::string>& connectionPromptId,
                        const AnswerNow& answerNow, const MakePermission& makeRequest);
    void permissionDoorAfterMint(const HookEvent& event, const std::string& sessionId,
                                 const std::optional<std::string>& connectionPromptId, const AnswerNow& answerNow,
                                 const std::function<PermissionRequest(const std::string& promptId)>& makeRequest);
    void questionDoor(const HookEvent& event, const std::optional<std::string>& connectionPromptId,
                      const AnswerNow& answerNow, const MakeQuestion& makeRequest);
    void questionDoorAfterMint(
        const HookEvent& event, const std::string& sessionId, const std::optional<std::string>& connectionPromptId,
        const AnswerNow& answerNow,
        const std::function<QuestionRequest(const std::string& promptId, const QuestionPayload& question)>&
            makeRequest);
    void askUserQuestionDoor(const HookEvent& event, const std::optional<std::string>& connectionPromptId,
                             const AnswerNow& answerNow, const MakeAskUserQuestion& makeRequest);
    void askUserQuestionDoorAfterMint(
        const HookEvent& event, const std::string& sessionId, const std::optional<std::string>& connectionPromptId,
        const AnswerNow& answerNow,
        const std::function<QuestionRequest(const std::string& promptId,
                                            const std::vector<AskUserQuestionItem>& items)>& makeRequest);
    // Reopens on its own card an ask carried off a leaving card; the held record stays queued.
    void carriedAskDoor(const HookEvent& event, const OpenPrompt& prompt);
    // The user has one of the card's held asks open, or an unsent answer draft for it.
    bool sessionHoldsEngagedPrompt(const std::string& sessionId);

    // Answers. Without a prompt id an answer addresses the head of its queue.
    std::optional<std::size_t> queuedPermissionIndex(const std::optional<std::string>& promptId);
    std::optional<std::size_t> queuedQuestionIndex(const std::optional<std::string>& promptId);
    void approvePermission(bool always, const std::optional<std::string>& promptId);
    void denyPermission(const std::optional<std::string>& promptId);
    void answerQuestion(const std::string& answer, const std::optional<std::string>& promptId);
    // Answers are matched to the ask's questions by position; the question texts are not read.
    void answerQuestionMulti(const std::vector<std::pair<std::string, std::string>>& answers,
                             const std::optional<std::string>& promptId);
    void skipQuestion(const std::optional<std::string>& promptId);
    // Takes the question off the island; it stays held at the back of the queue.
    void dismissQuestionPrompt(const std::optional<std::string>& promptId);

    // Card actions.
    bool archiveCard(const std::string& sessionId, bool automatic);
    bool unarchiveCard(const std::string& sessionId);
    void removeArchivedCard(const std::string& sessionId,
                            const std::function<void(const std::string& sessionId)>& beforeRemoval);
    // False when the card is unknown.
    bool toggleCardDone(const std::string& sessionId);
    // Releases every ask the card holds and lets the engine drop its needs-you state.
    void dismissNeedsYou(const std::string& sessionId);

    // Group-close bookkeeping and quit denial.
    void noteSessionRevived(const std::string& sessionId);
    void noteSessionEnding(const std::string& sessionId);
    void withdrawGroupClosedTombstones();
    // True when the card's exit must not leave a done tombstone.
    bool groupCloseRefuses(const SessionSnapshot& session, const std::string& sessionId);
    void refreshHerdrDaemonVerdict(TimePoint at);
    void noteGroupCloseMint(const SessionSnapshot& session, const std::string& sessionId);
    void noteGroupCloseHostGone(const GroupCloseGuard::Host& host);
    void noteHerdrStreamClosed(std::int32_t daemonPid);
    // Denies the held permissions of agents whose own gate runs on no decision; the prompt ids
    // whose replies went out.
    std::vector<std::string> denyHeldGateCommands(const std::string& reason);

    // Tool-use cache and ask resolution, in the event door's order.
    static constexpr double pendingToolUseTTL = 900;
    void cachePreToolUseIfApplicable(const HookEvent& event);
    void resolveToolUseIfCompleted(const HookEvent& event);
    void resolveAnsweredQuestionsOnToolCompletion(const HookEvent& event);
    void resolveAnsweredPermissionsOnToolCompletion(const HookEvent& event);
    void resolveOrphanPermissionsOnHumanPrompt(const HookEvent& event);
    void resolveAbandonedQuestionsOnHumanPrompt(const HookEvent& event);
    void resolveOrphanPermissions(const std::string& sessionId, const std::string& reason);
    // Fills the card's missing tool name and description from the cached "PreToolUse".
    void enrichPermissionRequestFromCache(const std::string& sessionId, const HookEvent& event);
    // True when the request took the place of a held one for the same tool call.
    bool mergeDuplicatePermissionRequest(const PermissionRequest& request);
    bool shouldKeepQueuedPermissionForCompletedEvent(const HookEvent& event, const std::string& normalizedEventName);
    // A prompt Claude Code started a turn with itself: a background task's report, or another of
    // its own wrappers.
    static bool isBackgroundTaskCompletionPrompt(const HookEvent& event);
    // Without a time, the engine clock's now.
    void prunePendingToolUses(std::optional<TimePoint> now = std::nullopt);

protected:
    // The driver's current time: the engine's clock, read at the moment of use.
    TimePoint now() const { return statusEngine().clock()(); }

private:
    // The ask re-addressed to the card a host integration or an existing Codex card claims it for.
    std::optional<HookEvent> adoptedAsk(const HookEvent& event);
    // What becomes of a leaving card once its asks are settled: an archived row, a tombstone, or gone.
    void settleRemovedCard(const std::string& id, StatusRemovalReason reason);
    // After a card's asks were withdrawn: its tool goes unless it still asks, and the next ask shows.
    void settleAfterWithdrawnAsks(const std::string& sessionId);
};

} // namespace torvel
