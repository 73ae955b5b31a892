#include "Torvel/Store/AppState.h"

#include "TorvelCore/Transcripts/ConversationTailDelta.h"
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include "Torvel/Codex/CodexRolloutMeta.h"
#include "TorvelCore/Status/Driver/StatusDriverAsks.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Support/PathString.h"

#include <array>
#include <string_view>

namespace torvel {

namespace {

const Log& storeLog() {
    static const Log log("AppState");
    return log;
}

std::optional<std::string> rawText(const HookEvent& event, std::string_view key) {
    return JSONReading::string(event.rawJSON, std::string(key));
}

bool isLocalCard(const AppState::Sessions& sessions, const std::string& sessionId) {
    auto card = sessions.find(sessionId);
    return card == sessions.end() || !card->second.isRemote();
}

// "Stop", "TaskRoundComplete" or "AfterAgentResponse" on a card still working.
bool isRoundEdge(const std::string& normalizedEventName, std::optional<AgentActivity> resultingStatus) {
    static constexpr std::array<std::string_view, 3> edges{"Stop", "TaskRoundComplete", "AfterAgentResponse"};
    if (std::find(edges.begin(), edges.end(), normalizedEventName) == edges.end()) return false;
    return resultingStatus == AgentActivity::working || resultingStatus == AgentActivity::workingBackground;
}

} // namespace

// ----- intake of a plain event

void AppState::handleEvent(const HookEvent& event) {
    ObservationBatch batch(*this);
    liveness.spendSweptSession(event);
    if (StatusDriverRouting::isFoldedChild(event)) {
        foldedChildEventDoor(event);
    } else if (!claudeAgentViewSpareEvent(event)) {
        eventDoor(event);
    }
    if (codexCLIQuestionsController) codexCLIQuestionsController->projectPendingQuestions();
}

// ----- prompts and engagement

void AppState::driverPromptEnded(const std::string& promptId) {
    promptDraftStore.discard(promptId);
    if (engagedPromptIdValue == promptId) setEngagedPromptId(std::nullopt);
    if (dismissedQuestionPromptIdsValue.contains(promptId)) {
        std::set<std::string> ids = dismissedQuestionPromptIdsValue;
        ids.erase(promptId);
        setDismissedQuestionPromptIds(std::move(ids));
    }
}

bool AppState::isPromptEngaged(const std::string& promptId) {
    if (engagedPromptIdValue == promptId) return true;
    const std::optional<PromptDraft> draft = promptDraftStore.draft(promptId);
    return draft && !draft->isEmpty();
}

void AppState::clearPromptEngagement(const std::string& promptId) {
    if (engagedPromptIdValue == promptId) setEngagedPromptId(std::nullopt);
}

// ----- readers and services

std::optional<TailErrorRecord> AppState::transcriptTailError(const std::string& atPath) {
    return transcriptTailError(atPath, transcriptErrorTailBytes);
}

std::optional<HookEvent> AppState::hostAdoptedEvent(const HookEvent& event) {
    if (std::optional<HookEvent> folded = claudeParkedJobFoldedEvent(event)) return folded;
    if (std::optional<HookEvent> adopted = claudeAgentListAdoptedEvent(event)) return adopted;
    if (std::optional<HookEvent> folded = claudeChildFoldedEvent(event)) return folded;
    return codex.execChildFoldedEvent(event);
}

bool AppState::codexRolloutIsInternal(const std::string& atPath) {
    const std::optional<CodexRolloutMeta> meta = readCodexRolloutMeta(atPath);
    return meta && std::holds_alternative<CodexThreadKind::Internal>(meta->kind.value);
}

std::optional<std::string> AppState::codexRolloutOriginator(const std::string& atPath) {
    const std::optional<CodexRolloutMeta> meta = readCodexRolloutMeta(atPath);
    if (!meta) return std::nullopt;
    return meta->originator;
}

bool AppState::driverProcessIsAlive(std::int32_t pid) { return groupCloseProcessIsAlive(pid); }

bool AppState::canPersistCodexAlwaysAllowRule(const HookEvent& event) {
    return codexAlwaysAllowRules.canPersist(event);
}

bool AppState::persistCodexAlwaysAllowRule(const HookEvent& event) { return codexAlwaysAllowRules.persist(event); }

// ----- answers

void AppState::answerPermission(const PermissionRequest& permission, const std::string& body) {
    permission.continuation.send(body);
}

void AppState::answerQuestion(const QuestionRequest& question, const std::string& body) {
    // Only a hook question has a connection; a Codex channel never gets a hook body.
    question.answer(body);
}

void AppState::resolveCodexAppServerQuestion(const QuestionRequest& question,
                                             const std::optional<QuestionResolution::Answers>& answers) {
    question.resolveCodexAppServer(answers);
}

void AppState::codexCLISubmit(const QuestionResolution::Answers& answers, const std::string& promptId) {
    if (codexCLIQuestionsController) codexCLIQuestionsController->submit(answers, promptId);
}

void AppState::codexCLIReturnToCodex(const std::string& promptId) {
    if (codexCLIQuestionsController) codexCLIQuestionsController->returnToCodex(promptId);
}

void AppState::codexCLIAbandon(const std::string& promptId) {
    if (codexCLIQuestionsController) codexCLIQuestionsController->abandon(promptId);
}

// ----- card callbacks of the event door

void AppState::driverMonitorSession(const std::string& sessionId) {
    auto card = sessionStore.find(sessionId);
    if (card == sessionStore.end() || card->second.isRemote()) return;
    const SessionSnapshot session = card->second;
    liveness.tryMonitorSession(sessionId, session);
}

void AppState::driverWithdrawStandaloneCodexSubagentCard(const HookEvent& forEvent, const std::string& parentKey) {
    codex.withdrawStandaloneSubagentCard(forEvent, parentKey);
}

void AppState::repairProviderIdentityIfContradicted(const HookEvent& event) {
    if (!event.sessionId) return;
    const std::string& sessionId = *event.sessionId;
    auto card = sessionStore.find(sessionId);
    if (card == sessionStore.end()) return;
    const SessionSnapshot& session = card->second;
    if (session.source != "claude" || session.isRemote()) return;
    if (!session.providerSessionId || *session.providerSessionId == sessionId) return;
    const std::optional<std::string> transcriptPath = rawText(event, "transcript_path");
    if (!transcriptPath || PathString::lastPathComponent(*transcriptPath) != sessionId + ".jsonl") return;

    const std::string stamped = *session.providerSessionId;
    storeLog().info("↩︎ provider identity repaired session=" + sessionId + " stamped=" + stamped);
    SessionSnapshot repaired = session;
    repaired.providerSessionId = sessionId;
    if (!repaired.transcriptPath ||
        PathString::lastPathComponent(*repaired.transcriptPath) != PathString::lastPathComponent(*transcriptPath)) {
        repaired.transcriptPath = transcriptPath;
    }
    *writableSession(sessionId) = std::move(repaired);
    providerTitles.refresh(sessionId, sessionId, false);
}

void AppState::driverHumanPromptArrived(const std::string& sessionId) { settleSounds.cancelSettleGrace(sessionId); }

void AppState::driverEventReduced(const HookEvent& event, const std::string& sessionId,
                                  const std::string& normalizedName,
                                  const std::optional<std::string>& cwdBeforeReduce) {
    if (normalizedName == "SessionStart") {
        liveness.stampReturningEvidence(sessionId, rawText(event, "transcript_path"));
    }
    if (normalizedName == "UserPromptSubmit") reminders.noteTypedPrompt(event, sessionId);

    maybeRefreshGitBranch(sessionId, cwdBeforeReduce, normalizedName);
    usage.maybeResolveAccount(sessionId);
    if (isLocalCard(sessionStore, sessionId)) backfillModelIfNeeded(sessionId);
}

void AppState::driverEventWillRunEffects(const HookEvent& event, const std::string& sessionId) {
    const std::optional<std::string> source = rawText(event, "_source");
    if (source != "cursor" && source != "cursor-cli") return;
    auto card = sessionStore.find(sessionId);
    if (card == sessionStore.end() || card->second.isYoloMode) return;
    const bool yolo = detectCursorYoloMode();
    card = sessionStore.find(sessionId);
    if (card == sessionStore.end() || card->second.isYoloMode) return;
    writableSession(sessionId)->isYoloMode = yolo;
}

void AppState::driverEventLanded(const HookEvent& event, const std::string& sessionId, bool cardMintedByThisEvent) {
    (void)event;
    auto card = sessionStore.find(sessionId);
    if (card != sessionStore.end() && !card->second.isRemote() &&
        (card->second.source == "codex" || card->second.source == "claude")) {
        providerTitles.refresh(sessionId, card->second.providerSessionId, cardMintedByThisEvent);
    }
    if (isLocalCard(sessionStore, sessionId)) attachTranscriptTailerIfNeeded(sessionId);
}

void AppState::driverEventDone(const HookEvent& event, const std::string& sessionId,
                               const std::string& normalizedName) {
    auto card = sessionStore.find(sessionId);
    const std::optional<AgentActivity> status =
        card == sessionStore.end() ? std::nullopt : std::optional<AgentActivity>(card->second.status);
    if (isRoundEdge(normalizedName, status) && !isHiddenCard(sessionId) &&
        !StatusDriverRouting::isFoldedChild(event) && card->second.turnStartedByHuman) {
        soundPlayer.handleEvent(std::string(SettleSounds::roundCompleteSound));
    }
    scheduleSave();
    startRotationIfNeeded();
    deferDerivedRefresh();
}

void AppState::driverRepointActiveSession(const std::string& ifItWas) {
    if (activeSessionIdValue == ifItWas) setActiveSessionId(mostActiveSessionId());
}

void AppState::driverSessionRemoved(const std::string& sessionId) {
    ObservationBatch batch(*this);
    liveness.stopMonitor(sessionId);
    attachedTranscriptPaths.erase(sessionId);
    transcriptTailer().detach(sessionId);
    modelReadRetryAt.erase(sessionId);
    gitProbes.forget(sessionId);
    codexAppAsks.erase(sessionId);
    // A card minted again under the same id reads its Codex rollout afresh.
    if (codexSubagentSyncer) codexSubagentSyncer->codexSubagentRecordsRead.erase(sessionId);
    forgetJumpFailure(sessionId);
    reminders.forget(sessionId);

    std::set<std::string> dismissed = dismissedQuestionPromptIdsValue;
    for (const QuestionRequest& question : questionStore) {
        if (StatusDriverAsks::sessionKey(question.event) == sessionId) dismissed.erase(question.promptId);
    }
    setDismissedQuestionPromptIds(std::move(dismissed));

    // A card minted again under the same id keeps the drafts it will find again.
    if (!sessionStore.contains(sessionId)) promptDraftStore.discardAll(sessionId);

    completions.remove(sessionId);

    if (activeSessionIdValue == sessionId) setActiveSessionId(mostActiveSessionId());
    startRotationIfNeeded();
    refreshDerivedState(now());
    scheduleSave();
}

void AppState::driverShowNextPending() { showNextPending(terminalFrontmostProbe); }

void AppState::driverRefresh() {
    if (derivedRefreshHoldDepth > 0) {
        derivedRefreshOwed = true;
        return;
    }
    deferDerivedRefresh();
}

} // namespace torvel
