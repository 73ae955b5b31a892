/*
 * Ties the status driver to the store: it lends the driver the store's maps and queues by
 * reference and carries out the side effects the driver asks for. A hook event comes in through
 * handleEvent, which gives it to the folded-child door or the main event door, or stops it as a
 * spare. The other methods are callbacks that work on the same store, so they look a card up by id
 * and cope with its absence. Cleanup for a removed card is gathered in driverSessionRemoved, which
 * has to reach each component that remembers something under that id.
 */
#include "Torvel/Store/StoreCore.h"

#include "Torvel/Claude/ClaudeAgentListLinks.h"
#include "Torvel/Claude/ClaudeChildTasks.h"
#include "Torvel/Codex/CodexCLIQuestionsController.h"
#include "Torvel/Codex/CodexExecChildren.h"
#include "Torvel/CodexAppServer/CodexAppServerWatch.h"
#include "Torvel/Done/Reminders.h"
#include "Torvel/Jump/HostProbes.h"
#include "Torvel/Liveness/StoreLiveness.h"
#include "Torvel/Persistence/ProviderTitles.h"
#include "Torvel/Store/Asks/AlwaysAllowMemory.h"
#include "Torvel/Store/Completion/Completions.h"
#include "Torvel/Store/GitFacts/GitFacts.h"
#include "Torvel/Store/Records/Records.h"
#include "Torvel/Store/Rotation/Rotation.h"
#include "Torvel/Store/StoreServices.h"
#include "Torvel/Transcripts/TranscriptTailer.h"
#include "Torvel/Usage/CardAccountProbe.h"
#include "TorvelCore/Transcripts/ConversationTailDelta.h"
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include "Torvel/Codex/CodexRolloutMeta.h"
#include "Torvel/Codex/CodexSubagents.h"
#include "Torvel/Done/SettleSounds.h"
#include "Torvel/Liveness/ProcessMemoScope.h"
#include "Torvel/Persistence/ClinePromptBackfill.h"
#include "Torvel/Persistence/ModelBackfill.h"
#include "Torvel/Store/Asks/CarriedAsks.h"
#include "Torvel/Store/Asks/PendingAsks.h"
#include "TorvelCore/Copilot/CopilotTurnEnd.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Status/Driver/StatusDriverAsks.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/PathString.h"

#include <array>
#include <string_view>

namespace torvel {

namespace {

// The log is built on first use, so code that runs during static initialization can call this too.
const Log& storeLog() {
    static const Log log("AppState");
    return log;
}

std::optional<std::string> rawText(const HookEvent& event, std::string_view key) {
    return JSONReading::string(event.rawJSON, std::string(key));
}

// "Stop", "TaskRoundComplete" or "AfterAgentResponse" on a card still working.
bool isRoundEdge(const std::string& normalizedEventName, std::optional<AgentActivity> resultingStatus) {
    static constexpr std::array<std::string_view, 3> edges{"Stop", "TaskRoundComplete", "AfterAgentResponse"};
    if (std::find(edges.begin(), edges.end(), normalizedEventName) == edges.end()) return false;
    // An absent status equals neither value, so an event that left no card is not a round edge.
    return resultingStatus == AgentActivity::working || resultingStatus == AgentActivity::workingBackground;
}

} // namespace

// ----- intake of a plain event

// The store's own state, handed to the driver.
const std::map<std::string, SessionSnapshot>& AppStateStatusDriver::readSessions() const { return store().sessionStore; }
const std::vector<PermissionRequest>& AppStateStatusDriver::readPermissionQueue() const { return store().permissionStore; }
const std::vector<QuestionRequest>& AppStateStatusDriver::readQuestionQueue() const { return store().questionStore; }
// Handed out as a mutable reference: what the driver changes here is changed in the store at once,
// with no write back. The same holds for the close guard and the event ring below.
std::map<std::string, PreToolUseRecord>& AppStateStatusDriver::pendingToolUses() { return store().pendingToolUseStore; }
const StatusEngine& AppStateStatusDriver::statusEngine() const { return store().engine; }
GroupCloseGuard& AppStateStatusDriver::groupCloseGuard() { return store().groupCloseGuardValue; }
// The store keeps ownership. The pointer is null when the store holds no log, so a caller has to
// test it.
DoneRecordLog* AppStateStatusDriver::doneRecordLog() { return store().doneRecordLogValue.get(); }
std::vector<DiagnosticHookEvent>& AppStateStatusDriver::recentHookEvents() { return store().recentHookEventRing; }

// The batch and the process memo live until the call returns, so they span the routing and the
// question projection that follows it.
void AppStateStatusDriver::handleEvent(const HookEvent& arrived) {
    StoreCore::ObservationBatch batch(store());
    // Copilot's turn end names the log that holds its reply.
    const std::optional<HookEvent> replied = CopilotTurnEnd::withReply(arrived);
    // The reference is good for the whole call: it names either the local `replied` or the
    // caller's `arrived`, and both outlive it.
    const HookEvent& event = replied ? *replied : arrived;
    // The event's passes ask after the same few processes many times over.
    const ProcessMemoScope processMemo(store().livenessPieces().processes);
    // Runs before the routing, so it also sees events that end at the child door or are dropped as
    // spare.
    store().services().liveness.spendSweptSession(event);
    // An event takes one way at most. Folded children are tested first and go to their own door;
    // of the rest, one that claudeAgentViewSpareEvent claims goes no further, and what remains
    // reaches the main door.
    if (StatusDriverRouting::isFoldedChild(event)) {
        store().claudeChildTasks().foldedChildEventDoor(event);
    } else if (!store().claudeChildTasks().claudeAgentViewSpareEvent(event)) {
        store().eventDoor(event);
    }
    // Comes after the door so that the projection works from the store as this event left it. The
    // controller is optional, and without one the step is skipped.
    if (store().services().codexCLIQuestionsController) store().services().codexCLIQuestionsController->projectPendingQuestions();
}

// ----- prompts and engagement

void AppStateStatusDriver::driverPromptEnded(const std::string& promptId) {
    // An ended prompt can leave three traces: a draft, the engaged mark and a dismissed mark. The
    // last two are touched only if they belong to this prompt, so another prompt's engagement
    // survives.
    store().promptDraftStore.discard(promptId);
    if (store().engagedPromptIdValue == promptId) store().setEngagedPromptId(std::nullopt);
    if (store().dismissedQuestionPromptIdsValue.contains(promptId)) {
        // The set is edited as a copy and given back through its setter, which thus receives the
        // whole new set while the old one is still in place. The test above spares that call when
        // nothing would change.
        std::set<std::string> ids = store().dismissedQuestionPromptIdsValue;
        ids.erase(promptId);
        store().setDismissedQuestionPromptIds(std::move(ids));
    }
}

// There are two ways to be engaged: the store's mark names this prompt, or its draft holds
// something. A draft that exists but is empty does not count.
bool AppStateStatusDriver::isPromptEngaged(const std::string& promptId) {
    if (store().engagedPromptIdValue == promptId) return true;
    const std::optional<PromptDraft> draft = store().promptDraftStore.draft(promptId);
    return draft && !draft->isEmpty();
}

// Drops the mark but leaves the draft, so a prompt with a non-empty draft still counts as engaged
// in isPromptEngaged afterwards.
void AppStateStatusDriver::clearPromptEngagement(const std::string& promptId) {
    if (store().engagedPromptIdValue == promptId) store().setEngagedPromptId(std::nullopt);
}

// ----- readers and services

std::optional<TailErrorRecord> AppStateStatusDriver::transcriptTailError(const std::string& atPath) {
    return TranscriptTailer::transcriptTailError(atPath, TranscriptTailer::transcriptErrorTailBytes);
}

// The first component that returns an event wins and the later ones are not asked, so the order is
// a priority: parked jobs, then the agent list, then Claude children, then Codex exec children.
// The result is empty when none of them takes the event.
std::optional<HookEvent> AppStateStatusDriver::hostAdoptedEvent(const HookEvent& event) {
    if (std::optional<HookEvent> folded = store().claudeChildTasks().claudeParkedJobFoldedEvent(event)) return folded;
    if (std::optional<HookEvent> adopted = store().claudeAgentListLinks().claudeAgentListAdoptedEvent(event)) return adopted;
    if (std::optional<HookEvent> folded = store().claudeChildTasks().claudeChildFoldedEvent(event)) return folded;
    return store().codexExecChildren().codexExecChildFoldedEvent(event);
}

// A rollout whose metadata can't be had counts as not internal, so a failed read does not mark a
// session as internal.
bool AppStateStatusDriver::codexRolloutIsInternal(const std::string& atPath) {
    const std::optional<CodexRolloutMeta> meta = readCodexRolloutMeta(atPath);
    return meta && std::holds_alternative<CodexThreadKind::Internal>(meta->kind.value);
}

std::optional<std::string> AppStateStatusDriver::codexRolloutOriginator(const std::string& atPath) {
    const std::optional<CodexRolloutMeta> meta = readCodexRolloutMeta(atPath);
    if (!meta) return std::nullopt;
    return meta->originator;
}

bool AppStateStatusDriver::driverProcessIsAlive(std::int32_t pid) { return store().groupCloseProcessIsAlive(pid); }

bool AppStateStatusDriver::canPersistCodexAlwaysAllowRule(const HookEvent& event) {
    return store().services().codexAlwaysAllowRules.canPersist(event);
}

bool AppStateStatusDriver::persistCodexAlwaysAllowRule(const HookEvent& event) { return store().services().codexAlwaysAllowRules.persist(event); }

// ----- answers

void AppStateStatusDriver::answerPermission(const PermissionRequest& permission, const std::string& body) {
    permission.continuation.send(body);
}

void AppStateStatusDriver::answerQuestion(const QuestionRequest& question, const std::string& body) {
    // Only a hook question has a connection; a Codex channel never gets a hook body.
    question.answer(body);
}

void AppStateStatusDriver::resolveCodexAppServerQuestion(const QuestionRequest& question,
                                             const std::optional<QuestionResolution::Answers>& answers) {
    store().codexAppServer().deliverAnswer(question, answers);
}

// Without a controller the answers go nowhere and the caller is not told. The return and abandon
// calls below treat a missing controller the same way.
void AppStateStatusDriver::codexCLISubmit(const QuestionResolution::Answers& answers, const std::string& promptId) {
    if (store().services().codexCLIQuestionsController) store().services().codexCLIQuestionsController->submit(answers, promptId);
}

void AppStateStatusDriver::codexCLIReturnToCodex(const std::string& promptId) {
    if (store().services().codexCLIQuestionsController) store().services().codexCLIQuestionsController->returnToCodex(promptId);
}

void AppStateStatusDriver::codexCLIAbandon(const std::string& promptId) {
    if (store().services().codexCLIQuestionsController) store().services().codexCLIQuestionsController->abandon(promptId);
}

// ----- card callbacks of the event door

void AppStateStatusDriver::driverMonitorSession(const std::string& sessionId) {
    // The card may have gone by the time the driver asks, so it is looked up here. Missing and
    // remote cards get no monitor.
    const StoreCore::Sessions::value_type* card = store().cardEntry(sessionId);
    if (!card || card->second.isRemote()) return;
    store().services().liveness.tryMonitorSession(sessionId, card->second);
}

void AppStateStatusDriver::driverWithdrawStandaloneCodexSubagentCard(const HookEvent& forEvent, const std::string& parentKey) {
    store().codexSubagents().withdrawStandaloneCodexSubagentCard(forEvent, parentKey);
}

// Corrects a local Claude card whose provider id differs from its key, but only if the event's
// transcript file is named after the key. With key `abc`, provider id `xyz` and a transcript path
// ending in `/abc.jsonl`, the provider id becomes `abc`; a path ending in `/xyz.jsonl` changes
// nothing.
void AppStateStatusDriver::repairProviderIdentityIfContradicted(const HookEvent& event) {
    if (!event.sessionId) return;
    const std::string& sessionId = *event.sessionId;
    const StoreCore::Sessions::value_type* card = store().cardEntry(sessionId);
    if (!card) return;
    const SessionSnapshot& session = card->second;
    if (session.source != "claude" || session.isRemote()) return;
    // A card with no provider id contradicts nothing, so it is left for other code to fill in.
    if (!session.providerSessionId || *session.providerSessionId == sessionId) return;
    const std::optional<std::string> transcriptPath = rawText(event, "transcript_path");
    if (!transcriptPath || PathString::lastPathComponent(*transcriptPath) != sessionId + ".jsonl") return;

    const std::string stamped = *session.providerSessionId;
    storeLog().info("↩︎ provider identity repaired session=" + sessionId + " stamped=" + stamped);
    // `session` refers to the stored card, so the changes are made on a copy and put in place with
    // one assignment. No half-repaired card is seen in between.
    SessionSnapshot repaired = session;
    repaired.providerSessionId = sessionId;
    // Only the file names are compared. A stored path that already ends in the right file name is
    // kept, even if its directory differs from the one in the event.
    if (!repaired.transcriptPath ||
        PathString::lastPathComponent(*repaired.transcriptPath) != PathString::lastPathComponent(*transcriptPath)) {
        repaired.transcriptPath = transcriptPath;
    }
    *writableSession(sessionId) = std::move(repaired);
    // The refresh follows the write, so it finds the repaired card. The id is passed twice because
    // the key and the provider id are now equal.
    store().providerTitles().refresh(sessionId, sessionId, false);
}

void AppStateStatusDriver::driverHumanPromptArrived(const std::string& sessionId) { store().settleSounds().cancelSettleGrace(sessionId); }

void AppStateStatusDriver::driverEventReduced(const HookEvent& event, const std::string& sessionId,
                                  const std::string& normalizedName,
                                  const std::optional<std::string>& cwdBeforeReduce) {
    // A session that goes on after a compaction has not come back, and keeps what it was allowed.
    if (normalizedName == "SessionStart" && !event.continuesSession()) {
        store().services().liveness.stampReturningEvidence(sessionId, rawText(event, "transcript_path"));
        // A new start drops the remembered permissions, so an earlier run's "always allow" does
        // not carry over to a session that begins again under this id.
        store().alwaysAllowMemory().forget(sessionId);
    }
    if (normalizedName == "UserPromptSubmit") store().reminders().noteTypedPrompt(event, sessionId);

    // Looked up once: neither the probe nor the account read takes a card away.
    const StoreCore::Sessions::value_type* card = store().cardEntry(sessionId);
    if (card) store().gitFacts().maybeRefreshGitBranch(sessionId, card->second, cwdBeforeReduce, normalizedName);
    // Called even when there is no card, since it takes only the id; the two backfills below need
    // a local card to work on.
    store().cardAccountProbe().maybeResolveAccount(sessionId);
    if (card && !card->second.isRemote()) {
        store().modelBackfill().backfillModelIfNeeded(*card, ModelBackfill::endsTurnWithoutModel(event, card->second));
        store().clinePromptBackfill().backfillPromptIfNeeded(sessionId, event, normalizedName);
    }
}

void AppStateStatusDriver::driverEventWillRunEffects(const HookEvent& event, const std::string& sessionId) {
    // Read in place: every event asks, and only Cursor's go on.
    const JSON* source = JSONReading::member(event.rawJSON, "_source");
    if (!source || !source->is_string()) return;
    // get_ref throws if the JSON value is not a string, so the type test above has to come first.
    // The reference points into the event and copies nothing.
    const std::string& name = source->get_ref<const std::string&>();
    if (name != "cursor" && name != "cursor-cli") return;
    auto card = store().sessionStore.find(sessionId);
    // A card already in this mode is not probed again. The write below is thus reached only while
    // the flag is off, and this method can turn it on but not off.
    if (card == store().sessionStore.end() || card->second.isYoloMode) return;
    const bool yolo = store().detectCursorYoloMode();
    // The card is looked up afresh after the detection call, so nothing depends on an iterator
    // taken before it or on the flag having stayed the same.
    card = store().sessionStore.find(sessionId);
    if (card == store().sessionStore.end() || card->second.isYoloMode) return;
    writableSession(sessionId)->isYoloMode = yolo;
}

void AppStateStatusDriver::driverEventLanded(const HookEvent& event, const std::string& sessionId, bool cardMintedByThisEvent) {
    (void)event;
    // The title read edits the card in place, so the entry stays good.
    const StoreCore::Sessions::value_type* card = store().cardEntry(sessionId);
    // A missing card counts as local, so the transcript tailer is still asked. Only a card known
    // to be remote holds it back.
    const bool local = !card || !card->second.isRemote();
    if (card && local && (card->second.source == "codex" || card->second.source == "claude")) {
        store().providerTitles().refresh(sessionId, card->second.providerSessionId, cardMintedByThisEvent);
    }
    // Follows the title refresh and applies to local sessions of any source, not just the two that
    // get a title.
    if (local) store().transcriptTailer().attachTranscriptTailerIfNeeded(sessionId);
}

void AppStateStatusDriver::driverEventDone(const HookEvent& event, const std::string& sessionId,
                               const std::string& normalizedName) {
    const StoreCore::Sessions::value_type* card = store().cardEntry(sessionId);
    const std::optional<AgentActivity> status = card ? std::optional<AgentActivity>(card->second.status) : std::nullopt;
    // The order of these tests matters. Without a card there is no status, isRoundEdge is false,
    // and the test stops before `card` is dereferenced.
    if (isRoundEdge(normalizedName, status) && !store().isHiddenCard(sessionId, card->second) &&
        !StatusDriverRouting::isFoldedChild(event) && card->second.turnStartedByHuman) {
        store().services().soundPlayer.handleEvent(std::string(SettleSounds::roundCompleteSound));
    }
    // These three run for every event that gets here, with or without a sound. The derived state
    // is only marked for a later refresh, whereas driverSessionRemoved refreshes it on the spot.
    store().scheduleSave();
    store().rotation().startRotationIfNeeded();
    store().deferDerivedRefresh();
}

void AppStateStatusDriver::driverRepointActiveSession(const std::string& ifItWas) {
    // Moves the active session only if it is still the one the caller named, so a choice made in
    // the meantime is not overwritten.
    if (store().activeSessionIdValue == ifItWas) store().setActiveSessionId(store().rotation().mostActiveSessionId());
}

void AppStateStatusDriver::driverSessionRemoved(const std::string& sessionId) {
    StoreCore::ObservationBatch batch(store());
    // From here on each component forgets what it holds under this id. A component that is left
    // out would pass its old retry time, probe or reminder on to a card minted later with the same
    // id.
    store().services().liveness.stopMonitor(sessionId);
    // The path entry and the tailer's own attachment are separate, and both have to go. A path
    // left behind could make a new card look as if it were already attached.
    store().transcriptTailer().attachedTranscriptPaths.erase(sessionId);
    store().transcriptTailer().tailer().detach(sessionId);
    store().modelBackfill().modelReadRetryAt.erase(sessionId);
    store().clinePromptBackfill().forget(sessionId);
    store().gitFacts().forgetGitProbes(sessionId);
    store().carriedAsks().codexAppAsks.erase(sessionId);
    // A card minted again under the same id reads its Codex rollout afresh.
    store().codexSubagents().forgetRolloutRecordsRead(sessionId);
    store().records().forgetJumpFailure(sessionId);
    store().reminders().forget(sessionId);
    store().alwaysAllowMemory().forget(sessionId);

    // Prompts are tied to the session through the queued questions, so the marks removed here are
    // those whose question is still in the queue. The copy goes back once, after the loop, rather
    // than once for each question.
    std::set<std::string> dismissed = store().dismissedQuestionPromptIdsValue;
    for (const QuestionRequest& question : store().questionStore) {
        if (StatusDriverAsks::sessionKey(question.event) == sessionId) dismissed.erase(question.promptId);
    }
    store().setDismissedQuestionPromptIds(std::move(dismissed));

    // A card minted again under the same id keeps the drafts it will find again.
    if (!store().sessionStore.contains(sessionId)) store().promptDraftStore.discardAll(sessionId);

    store().completions().queue().remove(sessionId);

    // The replacement is chosen after the id has left the completion queue and the other records.
    // When another session is active, it stays as it is.
    if (store().activeSessionIdValue == sessionId) store().setActiveSessionId(store().rotation().mostActiveSessionId());
    store().rotation().startRotationIfNeeded();
    // Refreshed at once and after the active session has settled, so the derived values already
    // reflect the removal when the save is scheduled.
    store().refreshDerivedState(store().now());
    store().scheduleSave();
}

void AppStateStatusDriver::driverShowNextPending() { store().pendingAsks().showNextPending(store().hostProbes().terminalFrontmostProbe); }

void AppStateStatusDriver::driverRefresh() {
    store().requestDerivedRefresh();
}

} // namespace torvel
