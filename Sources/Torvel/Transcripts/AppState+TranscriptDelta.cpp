/*
 * Applies one read of a session's transcript to its card. Origin and progress records go into the
 * ledgers first; then the turn, messages, errors and asks are worked into a copy of the card,
 * which is put back in one step. What acts on the stored card by session id comes after that:
 * status inputs, a Claude interrupt, the derived refresh and the opening of the panel. A set of
 * flags gathered on the way decides which of these steps run.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Claude/SubagentProgressCards.h"
#include "Torvel/ClaudeApp/AppAskAutoOpen.h"
#include "Torvel/Done/DoneOrigins.h"
#include "Torvel/Jump/HostProbes.h"
#include "Torvel/Transcripts/NewestChatMessage.h"
#include "Torvel/Transcripts/TranscriptRecordIntake.h"
#include "TorvelCore/Transcripts/ConversationTailDelta.h"
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include <cmath>

namespace torvel {

namespace {

// Adds the text as the newest message of its side unless that message already reads so.
void addMessageUnlessNewest(SessionSnapshot& card, bool isUser, const std::string& text) {
    // Compared with the newest message of the same side, so a text that returns after a different
    // one is added again.
    const ChatMessage* newest = newestChatMessage(card.recentMessages, isUser);
    if (newest && newest->text == text) return;
    card.addRecentMessage(ChatMessage(isUser, text), SessionSnapshot::recentMessageWindow);
}

// An asked question already answered or withdrawn later in the same read is never raised.
bool isSupersededLater(const std::vector<CodexAsyncQuestionSignal>& events, std::size_t index) {
    // The index must point at an asked event, since its callId is read below without a check.
    const auto* asked = events[index].asAsked();
    for (std::size_t later = index + 1; later < events.size(); ++later) {
        // A clear withdraws the question whatever its id, but a reply settles just the ids it
        // lists. With asked A, asked B, replied [A], A is skipped and B is still raised.
        if (events[later].isCleared()) return true;
        if (const auto* replied = events[later].asReplied()) {
            if (std::find(replied->callIds.begin(), replied->callIds.end(), asked->callId) != replied->callIds.end()) {
                return true;
            }
        }
    }
    return false;
}

// The store as the intake of a read's origin and progress records sees it.
class StoreRecordHost final : public TranscriptRecordIntakeHost {
public:
    explicit StoreRecordHost(AppState& store) : store(store) {}

    std::optional<Ledgers> ledgers(const std::string& sessionId) const override {
        const auto found = store.sessionMap().find(sessionId);
        // No card means no ledgers, which the intake can tell apart from a card whose ledgers are
        // empty.
        if (found == store.sessionMap().end()) return std::nullopt;
        return Ledgers{found->second.subagentProgress, found->second.doneActivityFrontier};
    }
    std::optional<std::string> findSessionId(const std::string& providerSessionId) override {
        return store.findSessionIdForProvider(providerSessionId);
    }
    void ingestProgressWindow(const TranscriptOriginWindow& window, const std::string& sessionId) override {
        store.subagentProgressCards().ingestProgressWindow(window, sessionId);
    }
    void ingestDoneOrigins(const std::vector<DoneOriginRecord>& records, const std::string& sessionId,
                           const std::string& epoch, std::uint64_t revision, const std::string& source) override {
        store.doneOrigins().ingestDoneOrigins(records, sessionId, epoch, revision, source);
    }
    void ingestProgressRecords(const std::vector<ProgressOriginRecord>& records, const std::string& parentID) override {
        store.subagentProgressCards().ingestProgressRecords(records, parentID);
    }

private:
    AppState& store;
};

} // namespace

// May be left empty; the code below checks it before each call.
std::function<void()> AppStateTranscriptDelta::playCodexQuestionSound;

void AppStateTranscriptDelta::applyTranscriptDelta(const ConversationTailDelta& delta) {
    AppState::ObservationBatch batch(store());
    StoreRecordHost recordHost(store());
    // Taken before the intake, which may change this card's ledgers; the comparison further down
    // needs the earlier state. A missing card counts as empty ledgers.
    const TranscriptRecordIntake::Ledgers ledgersBefore =
        recordHost.ledgers(delta.sessionId).value_or(TranscriptRecordIntake::Ledgers{});
    const TranscriptRecordIntake::Marks parentMarks =
        TranscriptRecordIntake::ingest(delta.originWindow, delta.progressRecords, delta.sessionId, recordHost);
    bool save = parentMarks.save;
    bool refresh = parentMarks.refresh;

    // Looked up after the intake, so the copy made below already holds the new ledgers. A copy
    // made earlier would put the old ones back when it is stored.
    const auto found = store().sessionStore.find(delta.sessionId);
    if (found == store().sessionStore.end()) {
        // A delta for a card that went changes nothing else; a parent it changed is still saved.
        if (save) {
            if (refresh) store().refreshDerivedState(store().engine.clock()());
            store().scheduleSave();
        }
        return;
    }

    const TimePoint now = store().engine.clock()();
    SessionSnapshot copy = found->second;
    // Compares the ledgers from before the intake with those now on the card, to learn whether
    // this card itself changed.
    const TranscriptRecordIntake::Marks ownMarks = TranscriptRecordIntake::marksForChange(
        ledgersBefore, {copy.subagentProgress, copy.doneActivityFrontier});
    // Marks from the intake are not counted here: a change to a parent must not make this card
    // look active.
    bool cardChanged = ownMarks.save;
    save = save || ownMarks.save;
    refresh = refresh || ownMarks.refresh;
    bool replyChanged = false;
    bool backgroundChanged = false;

    if (delta.hasActivity) {
        copy.lastActivity = now;
        cardChanged = true;
    }
    // The turn is applied before the errors and asks, so the running check below sees the status
    // this same read brought.
    if (delta.turnStatus) {
        if (*delta.turnStatus == ConversationTurnStatus::processing) {
            store().engine.applyTurnStart(copy, true);
            copy.interrupted = false;
            copy.taskRoundEnded = false;
        } else {
            store().engine.applyTurnEnd(copy, delta.turnEndInterrupted);
            // The turn is over, so no tool is shown as running.
            copy.currentTool.reset();
            copy.toolDescription.reset();
        }
        copy.lastActivity = now;
        cardChanged = true;
    }
    // A prompt equal to the one on the card is no change, so reading the same lines again does not
    // stir the card.
    if (delta.lastUserPrompt && delta.lastUserPrompt != copy.lastUserPrompt) {
        copy.lastUserPrompt = delta.lastUserPrompt;
        addMessageUnlessNewest(copy, true, *delta.lastUserPrompt);
        cardChanged = true;
    }
    if (delta.lastAssistantMessage && delta.lastAssistantMessage != copy.lastAssistantMessage) {
        copy.lastAssistantMessage = delta.lastAssistantMessage;
        addMessageUnlessNewest(copy, false, *delta.lastAssistantMessage);
        cardChanged = true;
        // Remembered because a new reply can lift a stall, a wait or a failure below.
        replyChanged = true;
    }
    if (!delta.completedBackgroundTaskIds.empty()) {
        const std::size_t before = copy.backgroundTasks.size();
        for (const std::string& id : delta.completedBackgroundTaskIds) {
            // Runs on a copy of the engine and drops the returned result; what counts here is the
            // effect on the card copy.
            StatusEngine engineCopy = store().engine;
            (void)engineCopy.apply(StatusInput::ledgerTaskCompleted(id), copy);
        }
        // Ids the card does not list leave the count as it was, so they cause neither a store
        // write nor a refresh.
        backgroundChanged = copy.backgroundTasks.size() != before;
        cardChanged = cardChanged || backgroundChanged;
    }

    // Errors: a new record of the running turn becomes a stall or a wait; a new reply after one
    // shows that the agent went on.
    std::optional<LimitStall> detectedStall;
    std::optional<ServerWait> detectedWait;
    bool stallCleared = false, waitCleared = false, failureWithdrawn = false;
    if (delta.tailErrorRecord && delta.tailErrorRecord != copy.lastTailError) {
        // Remembered even when the turn is not running or the error belongs to an earlier episode,
        // so the same record is not weighed again on the next read.
        copy.lastTailError = delta.tailErrorRecord;
        cardChanged = true;
        if (bucket(copy.status) == StatusBucket::running &&
            AppState::errorBelongsToCurrentEpisode(*delta.tailErrorRecord, copy)) {
            detectedStall = AppState::limitStall(*delta.tailErrorRecord, store().engine.clock());
            detectedWait = AppState::serverWait(*delta.tailErrorRecord, store().engine.clock());
        }
    }
    // A read that carries an error record, even one already known, clears nothing, whatever reply
    // came with it.
    if (replyChanged && !delta.tailErrorRecord) {
        stallCleared = copy.limitStall.has_value();
        waitCleared = copy.serverWait.has_value();
        // Withdrawing a failure asks for more than the stall and the wait do: the new message must
        // be a real reply.
        failureWithdrawn = delta.lastAssistantMessageIsRealReply && copy.failure.has_value();
    }

    // Ask signals.
    const std::optional<std::string> transcriptPath =
        store().attachedTranscriptPaths.contains(delta.sessionId)
            ? std::optional<std::string>(store().attachedTranscriptPaths.at(delta.sessionId))
            : std::nullopt;
    bool askTouched = false;
    // The kind of the last fresh Codex ask this read raised; a desktop-app wait may open the panel.
    std::optional<PromptKind> freshCodexAsk;
    // Records that a signal had an effect. The callers test it before isFreshWait, so an ignored
    // signal makes no sound.
    const auto touch = [&](const CodexQuestionApplication& result) {
        if (result.isIgnored()) return false;
        askTouched = true;
        cardChanged = true;
        return true;
    };
    if (delta.cursorQuestion) {
        const auto result = AppState::applyCursorQuestionSignal(*delta.cursorQuestion, copy, delta.sessionId, transcriptPath, store().engine);
        if (touch(result) && result.isFreshWait()) store().soundPlayer.handleEvent("PermissionRequest");
    }
    // The command-line questions controller answers the questions of the sessions it owns.
    const bool controllerOwnsSession =
        store().codexCLIQuestionsController && store().codexCLIQuestionsController->ownsSession(delta.sessionId);
    // A session owned by the controller gets no card question here, but the controller still
    // receives the events further down.
    if (delta.codexQuestion && !controllerOwnsSession) {
        const auto result = AppState::applyCodexQuestionSignal(*delta.codexQuestion, copy, delta.sessionId, transcriptPath, store().engine);
        if (touch(result) && result.isFreshWait()) {
            if (playCodexQuestionSound) playCodexQuestionSound();
            freshCodexAsk = PromptKind::question;
        }
    }
    std::vector<CodexQuestionApplication> asyncResults;
    // When the read lists its events they are applied in order and the single summary signal is
    // not looked at, which would otherwise count a question twice.
    if (!delta.codexAsyncQuestionEvents.empty()) {
        for (std::size_t index = 0; index < delta.codexAsyncQuestionEvents.size(); ++index) {
            const CodexAsyncQuestionSignal& signal = delta.codexAsyncQuestionEvents[index];
            if (signal.asAsked() && isSupersededLater(delta.codexAsyncQuestionEvents, index)) continue;
            asyncResults.push_back(store().applyCodexAsyncQuestionSignal(signal, copy, delta.sessionId, transcriptPath));
        }
    } else {
        const auto& single = delta.codexAsyncQuestion;
        // Without a list the order is fixed: a reply first, then the lowering of open asks, then a
        // new question. Were the question applied before the lowering, the turn end of the same
        // read would take it down again.
        if (single && single->asReplied()) {
            asyncResults.push_back(store().applyCodexAsyncQuestionSignal(*single, copy, delta.sessionId, transcriptPath));
        }
        if (delta.turnStatus == ConversationTurnStatus::idle || delta.codexAsyncAsksCleared) {
            asyncResults.push_back(
                store().lowerCodexAppAsks(CodexAppAsk::Channel::question, std::nullopt, false, copy, delta.sessionId));
        }
        if (single && !single->asReplied()) {
            asyncResults.push_back(store().applyCodexAsyncQuestionSignal(*single, copy, delta.sessionId, transcriptPath));
        }
    }
    // Each fresh wait sounds, and a signal that was ignored or raised no new wait stays silent.
    for (const CodexQuestionApplication& result : asyncResults) {
        if (touch(result) && result.isFreshWait()) {
            store().soundPlayer.handleEvent("PermissionRequest");
            freshCodexAsk = PromptKind::question;
        }
    }
    std::optional<CodexPermissionAskSignal> permission = delta.codexPermissionAsk;
    // A permission signal from the read itself wins. The clear is made up only when there is none,
    // the turn ended or the asks were cleared, and no ask state came along.
    if (!permission && (delta.turnStatus == ConversationTurnStatus::idle || delta.codexAsyncAsksCleared) &&
        !delta.codexPermissionAskState) {
        permission = CodexPermissionAskSignal::cleared();  // a turn end lowers the open permission asks
    }
    if (permission) {
        const auto result = store().applyCodexPermissionAskSignal(*permission, delta.codexPermissionAskState, copy,
                                                          delta.sessionId, transcriptPath);
        if (!result.isIgnored() && std::holds_alternative<CodexPermissionAskSignal::Standing>(permission->value)) {
            store().shortcutLedger.markStanding(delta.sessionId);  // it stood before the store saw it
        }
        // Sound and panel are for a newly asked permission; a standing one changes the card
        // quietly.
        if (touch(result) && result.isFreshWait() &&
            std::holds_alternative<CodexPermissionAskSignal::Asked>(permission->value)) {
            if (playCodexQuestionSound) playCodexQuestionSound();
            freshCodexAsk = PromptKind::permission;
        }
    }
    // Done while the copy is still in hand, so the header is stored together with the asks it
    // describes.
    if (askTouched) {
        if (copy.source == "codex") store().syncCodexAppAskHeader(copy, delta.sessionId);
        refresh = true;
    }

    // The one place where the copy is stored. It is moved from here, so later steps must go
    // through the store by session id. An unchanged card is not written, which keeps its
    // lastActivity.
    if (cardChanged) {
        copy.lastActivity = now;
        store().putSession(delta.sessionId, std::move(copy));
    }

    // Told after the card is stored, and on each read that finds a card, even when nothing on it
    // changed or the controller does not own the session.
    if (store().codexCLIQuestionsController) {
        const CodexQuestionSignal::Pending* pending = delta.codexQuestion ? delta.codexQuestion->asPending() : nullptr;
        store().codexCLIQuestionsController->receiveRolloutEvents(
            delta.codexQuestionEvents, delta.sessionId, false,
            pending ? std::optional<std::string>(pending->callId) : std::nullopt);
    }

    // These inputs act on the stored card, so they follow putSession. A stall wins over a wait
    // found in the same record. The clearing flags are set only when the read had no error record,
    // so the last branch is the one place they can matter.
    if (detectedStall) {
        store().promptInput(StatusInput::limitStallDetected(*detectedStall, false), delta.sessionId);
    } else if (detectedWait) {
        store().promptInput(StatusInput::serverWaitDetected(*detectedWait, false), delta.sessionId);
    } else {
        if (stallCleared) store().promptInput(StatusInput::limitStallCleared(LimitStall::Source::transcript), delta.sessionId);
        if (waitCleared) store().promptInput(StatusInput::serverWaitCleared(ServerWait::Source::transcript), delta.sessionId);
        if (failureWithdrawn) store().promptInput(StatusInput::failureWithdrawnByContinuation(), delta.sessionId);
    }

    // Comes after the card is stored, so the interrupt is judged against the turn and messages of
    // this same read.
    if (delta.claudeInterrupt) applyClaudeTranscriptInterrupt(delta.sessionId, *delta.claudeInterrupt);

    if (delta.turnStatus || backgroundChanged || refresh) store().refreshDerivedState(store().engine.clock()());
    if (save) store().scheduleSave();

    // Last, once the ask is stored and the derived state refreshed. If one read raised both kinds,
    // the permission stands here, as it was set after the question.
    if (freshCodexAsk && store().codexWaitIsAnsweredInChatGPT(delta.sessionId)) {
        store().appAskAutoOpen().autoOpenForAppAsk(delta.sessionId, *freshCodexAsk, store().hostProbes().terminalFrontmostProbe);
    }
}

void AppStateTranscriptDelta::applyClaudeTranscriptInterrupt(const std::string& sessionId, const ClaudeTranscriptInterrupt& interrupt) {
    const auto before = store().sessionStore.find(sessionId);
    if (before == store().sessionStore.end() || before->second.source != "claude") return;
    // A full copy, because the input below may change or remove the card, and the log compares the
    // states before and after.
    const SessionSnapshot cardBefore = before->second;
    store().promptInput(StatusInput::transcriptTurnInterrupted(interrupt), sessionId);

    // Looked up again, since the earlier iterator may no longer be good after the input.
    const auto after = store().sessionStore.find(sessionId);
    // A card that came to rest may still name the tool that was cut off; one that is not at rest
    // keeps its tool.
    if (after != store().sessionStore.end() && after->second.isAtRest() &&
        (after->second.currentTool || after->second.toolDescription)) {
        store().sessions().at(sessionId).currentTool.reset();
        if (store().sessionStore.contains(sessionId)) store().sessions().at(sessionId).toolDescription.reset();
        store().refreshDerivedState(store().engine.clock()());
    }
    // The outcome is read off the card: gone means refused, asks still pending on the interrupt
    // mean held, and a turn-end stamp that is there now but was not before means ended. A stamp
    // that was already there counts as refused, since this interrupt did not set it.
    const auto cardAfter = store().sessionStore.find(sessionId);
    std::string outcome;
    if (cardAfter == store().sessionStore.end()) {
        outcome = "refused";
    } else if (!cardAfter->second.pendingInterruptAskIds.empty()) {
        outcome = "held";
    } else if (!cardAfter->second.turnEndStamped || cardBefore.turnEndStamped) {
        outcome = "refused";
    } else {
        outcome = "ended";
    }
    // For the log only: says whether the interrupt could be matched to the turn by prompt id. The
    // card from before the input is used, as the input may change that id.
    std::string identity;
    if (!interrupt.promptId) {
        identity = "time";
    } else if (!cardBefore.claudeTurnPromptId) {
        identity = "noid";
    } else {
        identity = *cardBefore.claudeTurnPromptId == *interrupt.promptId ? "match" : "mismatch";
    }
    std::string lag = "-";
    // Milliseconds from the interrupt to now: 1.25 s gives 1250, and a record stamped ahead of the
    // clock gives a negative number. Without a time the dash stays.
    if (interrupt.occurredAt) {
        lag = std::to_string(static_cast<long long>(std::round(secondsBetween(*interrupt.occurredAt, store().engine.clock()()) * 1000)));
    }
    store().driverLog("transcript-interrupt session=" + sessionId + " toolUse=" + (interrupt.forToolUse ? "true" : "false") +
                  " identity=" + identity + " outcome=" + outcome + " lagMs=" + lag,
              StatusDriverLogCategory::appState);
}

} // namespace torvel
