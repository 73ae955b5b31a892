/*
 * Turns one read of a transcript into changes on its card. Origin and progress records go in
 * first, through the host; then a copy of the card takes the turn status, messages, finished tasks
 * and ask signals, and is stored back as a whole. Only after that run the steps that go by session
 * id: the questions controller, stalls and waits, and interrupts. Derived state, saving and the
 * opening of the panel come at the end. The two interrupt methods send the store an input, then
 * compare the card before and after to name the outcome in the log.
 */
#include "Torvel/Transcripts/TranscriptDelta.h"

#include "Torvel/Claude/SubagentProgressCards.h"
#include "Torvel/ClaudeApp/AppAskAutoOpen.h"
#include "Torvel/Codex/CodexCLIQuestionsController.h"
#include "Torvel/Done/DoneOrigins.h"
#include "Torvel/Done/SoundPlayer.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Store/StoreOperation.h"
#include "Torvel/Transcripts/NewestChatMessage.h"
#include "Torvel/Transcripts/TranscriptDeltaHost.h"
#include "Torvel/Transcripts/TranscriptQuestions.h"
#include "Torvel/Transcripts/TranscriptRecordIntake.h"
#include "Torvel/Transcripts/TranscriptTailer.h"
#include "TorvelCore/Status/Driver/StatusDriver.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"
#include "TorvelCore/Transcripts/ConversationTailDelta.h"
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include <cmath>

namespace torvel {

namespace {

// Adds the text as the newest message of its side unless that message already reads so.
void addMessageUnlessNewest(SessionSnapshot& card, bool isUser, const std::string& text) {
    // Compared with the newest message of the same side, not of the whole list: with the user's
    // "go" followed by a reply, reading "go" again adds nothing. The same text further back on
    // that side does not stop it from being added.
    const ChatMessage* newest = newestChatMessage(card.recentMessages, isUser);
    if (newest && newest->text == text) return;
    card.addRecentMessage(ChatMessage(isUser, text), SessionSnapshot::recentMessageWindow);
}

// An asked question already answered or withdrawn later in the same read is never raised.
bool isSupersededLater(const std::vector<CodexAsyncQuestionSignal>& events, std::size_t index) {
    // The event at `index` must be an ask, since `asked` is used unchecked; the caller tests that
    // first. For ask A, ask B, reply to A, the first ask is superseded and the second is not; a
    // clear after them would supersede both.
    const auto* asked = events[index].asAsked();
    for (std::size_t later = index + 1; later < events.size(); ++later) {
        if (events[later].isCleared()) return true;
        if (const auto* replied = events[later].asReplied()) {
            if (std::find(replied->callIds.begin(), replied->callIds.end(), asked->callId) != replied->callIds.end()) {
                return true;
            }
        }
    }
    return false;
}

// The cards and the record sinks as the intake of a read's origin and progress records sees them.
class RecordHost final : public TranscriptRecordIntakeHost {
public:
    explicit RecordHost(TranscriptDeltaHost& host) : host(host) {}

    std::optional<Ledgers> ledgers(const std::string& sessionId) const override {
        const SessionSnapshot* found = host.cards().card(sessionId);
        if (!found) return std::nullopt;
        return Ledgers{found->subagentProgress, found->doneActivityFrontier};
    }
    std::optional<std::string> findSessionId(const std::string& providerSessionId) override {
        return host.findSessionIdForProvider(providerSessionId);
    }
    void ingestProgressWindow(const TranscriptOriginWindow& window, const std::string& sessionId) override {
        host.subagentProgressCards().ingestProgressWindow(window, sessionId);
    }
    void ingestDoneOrigins(const std::vector<DoneOriginRecord>& records, const std::string& sessionId,
                           const std::string& epoch, std::uint64_t revision, const std::string& source) override {
        host.doneOrigins().ingestDoneOrigins(records, sessionId, epoch, revision, source);
    }
    void ingestProgressRecords(const std::vector<ProgressOriginRecord>& records, const std::string& parentID) override {
        host.subagentProgressCards().ingestProgressRecords(records, parentID);
    }

private:
    // Borrowed, not owned: a RecordHost lives only as long as the one `applyTranscriptDelta` call
    // that makes it.
    TranscriptDeltaHost& host;
};

} // namespace

// Empty until it is set, so each call below tests it first.
std::function<void()> TranscriptDelta::playCodexQuestionSound;

void TranscriptDelta::applyTranscriptDelta(const ConversationTailDelta& delta) {
    StoreCards& cards = host.cards();
    StoreOperation operation(cards);
    RecordHost recordHost(host);
    // Taken before the intake runs, because the intake can change these ledgers; the comparison
    // further down needs the earlier state. A session without a card counts as having empty
    // ledgers.
    const TranscriptRecordIntake::Ledgers ledgersBefore =
        recordHost.ledgers(delta.sessionId).value_or(TranscriptRecordIntake::Ledgers{});
    const TranscriptRecordIntake::Marks parentMarks =
        TranscriptRecordIntake::ingest(delta.originWindow, delta.progressRecords, delta.sessionId, recordHost);
    bool save = parentMarks.save;
    bool refresh = parentMarks.refresh;

    // Looked up after the intake, so that the copy made from it already holds the ledgers the
    // intake left. A copy made earlier would put the old ones back when it is stored.
    const SessionSnapshot* found = cards.card(delta.sessionId);
    if (!found) {
        // A delta for a card that went changes nothing else; a parent it changed is still saved.
        if (save) {
            if (refresh) host.refreshDerivedState(cards.now());
            host.scheduleSave();
        }
        return;
    }

    const TimePoint now = cards.now();
    // From here until it is stored, changes go to this copy. Whatever changed the stored card in
    // between would be overwritten, so steps that reach the card through the store have to wait
    // until after the write.
    SessionSnapshot copy = *found;
    const TranscriptRecordIntake::Marks ownMarks = TranscriptRecordIntake::marksForChange(
        ledgersBefore, {copy.subagentProgress, copy.doneActivityFrontier});
    bool cardChanged = ownMarks.save;
    save = save || ownMarks.save;
    refresh = refresh || ownMarks.refresh;
    bool replyChanged = false;
    bool backgroundChanged = false;

    if (delta.hasActivity) {
        copy.lastActivity = now;
        cardChanged = true;
    }
    // The turn status goes first, so the error and ask steps below see the card as this read's
    // turn start or end left it.
    if (delta.turnStatus) {
        if (*delta.turnStatus == ConversationTurnStatus::processing) {
            host.engine().applyTurnStart(copy, true);
            copy.interrupted = false;
            copy.taskRoundEnded = false;
        } else {
            host.engine().applyTurnEnd(copy, delta.turnEndInterrupted);
            copy.currentTool.reset();
            copy.toolDescription.reset();
        }
        copy.lastActivity = now;
        cardChanged = true;
    }
    if (delta.lastUserPrompt && delta.lastUserPrompt != copy.lastUserPrompt) {
        copy.lastUserPrompt = delta.lastUserPrompt;
        addMessageUnlessNewest(copy, true, *delta.lastUserPrompt);
        cardChanged = true;
    }
    // Only a text that differs from the card's counts as a new reply. `replyChanged` later lifts
    // stalls, waits and failures, so reading the same reply twice must not set it.
    if (delta.lastAssistantMessage && delta.lastAssistantMessage != copy.lastAssistantMessage) {
        copy.lastAssistantMessage = delta.lastAssistantMessage;
        addMessageUnlessNewest(copy, false, *delta.lastAssistantMessage);
        cardChanged = true;
        replyChanged = true;
    }
    if (!delta.completedBackgroundTaskIds.empty()) {
        const std::size_t before = copy.backgroundTasks.size();
        for (const std::string& id : delta.completedBackgroundTaskIds) {
            StatusEngine engineCopy = host.engine();
            (void)engineCopy.apply(StatusInput::ledgerTaskCompleted(id), copy);
        }
        // The result of `apply` is dropped, so a change is told by the number of tasks: ids that
        // remove nothing leave the card unmarked and cause no refresh.
        backgroundChanged = copy.backgroundTasks.size() != before;
        cardChanged = cardChanged || backgroundChanged;
    }

    // Errors: a new record of the running turn becomes a stall or a wait; a new reply after one
    // shows that the agent went on.
    std::optional<LimitStall> detectedStall;
    std::optional<ServerWait> detectedWait;
    bool stallCleared = false, waitCleared = false, failureWithdrawn = false;
    if (delta.tailErrorRecord && delta.tailErrorRecord != copy.lastTailError) {
        // Remembered even if the checks below turn the record down. An error first read while the
        // card is not running therefore raises no stall later, when the same record is read again
        // during a run.
        copy.lastTailError = delta.tailErrorRecord;
        cardChanged = true;
        if (bucket(copy.status) == StatusBucket::running &&
            StatusDriver::errorBelongsToCurrentEpisode(*delta.tailErrorRecord, copy)) {
            detectedStall = StatusDriver::limitStall(*delta.tailErrorRecord, cards.clock());
            detectedWait = StatusDriver::serverWait(*delta.tailErrorRecord, cards.clock());
        }
    }
    // A reply read together with an error record clears nothing, even when that record is already
    // known to the card. Withdrawing a failure also needs the reply to be a real one. These flags
    // are only noted here and sent once the card is stored.
    if (replyChanged && !delta.tailErrorRecord) {
        stallCleared = copy.limitStall.has_value();
        waitCleared = copy.serverWait.has_value();
        failureWithdrawn = delta.lastAssistantMessageIsRealReply && copy.failure.has_value();
    }

    // Ask signals.
    TranscriptTailer& tailer = host.transcriptTailer();
    const std::optional<std::string> transcriptPath =
        tailer.attachedTranscriptPaths.contains(delta.sessionId)
            ? std::optional<std::string>(tailer.attachedTranscriptPaths.at(delta.sessionId))
            : std::nullopt;
    bool askTouched = false;
    // The kind of the last fresh Codex ask this read raised; a desktop-app wait may open the panel.
    std::optional<PromptKind> freshCodexAsk;
    // Says whether the signal did anything and marks the card if so. Callers put it before
    // `isFreshWait()` in their conditions, because a cleared wait or one that is not fresh must
    // still get the card stored.
    const auto touch = [&](const CodexQuestionApplication& result) {
        if (result.isIgnored()) return false;
        askTouched = true;
        cardChanged = true;
        return true;
    };
    if (delta.cursorQuestion) {
        const auto result = TranscriptQuestions::applyCursorQuestionSignal(*delta.cursorQuestion, copy, delta.sessionId, transcriptPath, host.engine());
        if (touch(result) && result.isFreshWait()) host.soundPlayer().handleEvent("PermissionRequest");
    }
    // The command-line questions controller answers the questions of the sessions it owns.
    const bool controllerOwnsSession = host.codexCLIQuestions() && host.codexCLIQuestions()->ownsSession(delta.sessionId);
    if (delta.codexQuestion && !controllerOwnsSession) {
        const auto result = TranscriptQuestions::applyCodexQuestionSignal(*delta.codexQuestion, copy, delta.sessionId, transcriptPath, host.engine());
        if (touch(result) && result.isFreshWait()) {
            if (playCodexQuestionSound) playCodexQuestionSound();
            freshCodexAsk = PromptKind::question;
        }
    }
    TranscriptQuestions& questions = host.transcriptQuestions();
    std::vector<CodexQuestionApplication> asyncResults;
    // A list of events is applied in its order and carries its own clears, so the single signal
    // and the turn end are looked at only when the list is empty.
    if (!delta.codexAsyncQuestionEvents.empty()) {
        for (std::size_t index = 0; index < delta.codexAsyncQuestionEvents.size(); ++index) {
            const CodexAsyncQuestionSignal& signal = delta.codexAsyncQuestionEvents[index];
            if (signal.asAsked() && isSupersededLater(delta.codexAsyncQuestionEvents, index)) continue;
            asyncResults.push_back(questions.applyCodexAsyncQuestionSignal(signal, copy, delta.sessionId, transcriptPath));
        }
    } else {
        const auto& single = delta.codexAsyncQuestion;
        if (single && single->asReplied()) {
            asyncResults.push_back(questions.applyCodexAsyncQuestionSignal(*single, copy, delta.sessionId, transcriptPath));
        }
        // The order matters: a reply is applied before this lowering and a new ask after it. When
        // one read ends a turn and also brings an ask, the old asks go down and the new one stays
        // up; the other way round, it would be lowered at once.
        if (delta.turnStatus == ConversationTurnStatus::idle || delta.codexAsyncAsksCleared) {
            asyncResults.push_back(
                questions.lowerCodexAppAsks(CodexAppAsk::Channel::question, std::nullopt, false, copy, delta.sessionId));
        }
        if (single && !single->asReplied()) {
            asyncResults.push_back(questions.applyCodexAsyncQuestionSignal(*single, copy, delta.sessionId, transcriptPath));
        }
    }
    for (const CodexQuestionApplication& result : asyncResults) {
        if (touch(result) && result.isFreshWait()) {
            host.soundPlayer().handleEvent("PermissionRequest");
            freshCodexAsk = PromptKind::question;
        }
    }
    std::optional<CodexPermissionAskSignal> permission = delta.codexPermissionAsk;
    // A clear is made up only when the read brought neither a permission signal nor an ask state;
    // either of those decides for itself.
    if (!permission && (delta.turnStatus == ConversationTurnStatus::idle || delta.codexAsyncAsksCleared) &&
        !delta.codexPermissionAskState) {
        permission = CodexPermissionAskSignal::cleared();  // a turn end lowers the open permission asks
    }
    if (permission) {
        const auto result = questions.applyCodexPermissionAskSignal(*permission, delta.codexPermissionAskState, copy,
                                                          delta.sessionId, transcriptPath);
        if (!result.isIgnored() && std::holds_alternative<CodexPermissionAskSignal::Standing>(permission->value)) {
            tailer.shortcutLedger.markStanding(delta.sessionId);  // it stood before the store saw it
        }
        // Sound and panel are for an ask seen being made. One that was already standing changes
        // the card without either, even if the wait is fresh.
        if (touch(result) && result.isFreshWait() &&
            std::holds_alternative<CodexPermissionAskSignal::Asked>(permission->value)) {
            if (playCodexQuestionSound) playCodexQuestionSound();
            // Permission asks are applied last, so when one read raises both a fresh question and
            // a fresh permission ask, the panel is opened for the permission.
            freshCodexAsk = PromptKind::permission;
        }
    }
    if (askTouched) {
        if (copy.source == "codex") questions.syncCodexAppAskHeader(copy, delta.sessionId);
        refresh = true;
    }

    if (cardChanged) {
        copy.lastActivity = now;
        // The copy is moved from here and must not be read afterwards. The steps below find the
        // card by its session id, so it has to be stored before they run.
        if (SessionSnapshot* stored = cards.writableSession(delta.sessionId)) *stored = std::move(copy);
    }

    if (CodexCLIQuestionsController* const controller = host.codexCLIQuestions()) {
        // The controller is told of each read that finds a card, whether or not it holds question
        // events; the call id is passed only while a question is pending.
        const CodexQuestionSignal::Pending* pending = delta.codexQuestion ? delta.codexQuestion->asPending() : nullptr;
        controller->receiveRolloutEvents(
            delta.codexQuestionEvents, delta.sessionId, false,
            pending ? std::optional<std::string>(pending->callId) : std::nullopt);
    }

    // At most one error state is sent: a stall wins over a wait found in the same record. The
    // clearing flags need a read without an error record, so they are never set alongside either.
    if (detectedStall) {
        cards.promptInput(StatusInput::limitStallDetected(*detectedStall, false), delta.sessionId);
    } else if (detectedWait) {
        cards.promptInput(StatusInput::serverWaitDetected(*detectedWait, false), delta.sessionId);
    } else {
        if (stallCleared) cards.promptInput(StatusInput::limitStallCleared(LimitStall::Source::transcript), delta.sessionId);
        if (waitCleared) cards.promptInput(StatusInput::serverWaitCleared(ServerWait::Source::transcript), delta.sessionId);
        if (failureWithdrawn) cards.promptInput(StatusInput::failureWithdrawnByContinuation(), delta.sessionId);
    }

    // Interrupts come after the write, so their "before" card already includes the turn status and
    // asks of this same read.
    if (delta.claudeInterrupt) applyClaudeTranscriptInterrupt(delta.sessionId, *delta.claudeInterrupt);
    if (delta.agentInterruptAt) applyAgentInterrupt(delta.sessionId, *delta.agentInterruptAt);

    if (delta.turnStatus || backgroundChanged || refresh) host.refreshDerivedState(cards.now());
    if (save) host.scheduleSave();

    if (freshCodexAsk && host.codexWaitIsAnsweredInChatGPT(delta.sessionId)) {
        host.appAskAutoOpen().autoOpenForAppAsk(delta.sessionId, *freshCodexAsk);
    }
}

void TranscriptDelta::clearToolOfRestedCard(const std::string& sessionId) {
    StoreCards& cards = host.cards();
    const SessionSnapshot* card = cards.card(sessionId);
    // Nothing is written or refreshed unless a resting card still shows a tool or its description.
    // The writable card needs no null check, as the lookup above has just found it.
    if (!card || !card->isAtRest() || (!card->currentTool && !card->toolDescription)) return;
    SessionSnapshot* rested = cards.writableSession(sessionId);
    rested->currentTool.reset();
    rested->toolDescription.reset();
    host.refreshDerivedState(cards.now());
}

void TranscriptDelta::applyClaudeTranscriptInterrupt(const std::string& sessionId, const ClaudeTranscriptInterrupt& interrupt) {
    StoreCards& cards = host.cards();
    const SessionSnapshot* before = cards.card(sessionId);
    if (!before || before->source != "claude") return;
    // Copied by value, because the input below can change the stored card and `before` could then
    // no longer show the earlier state.
    const SessionSnapshot cardBefore = *before;
    cards.promptInput(StatusInput::transcriptTurnInterrupted(interrupt), sessionId);

    clearToolOfRestedCard(sessionId);
    const SessionSnapshot* cardAfter = cards.card(sessionId);
    std::string outcome;
    if (!cardAfter) {
        outcome = "refused";
    } else if (!cardAfter->pendingInterruptAskIds.empty()) {
        outcome = "held";
    } else if (!cardAfter->turnEndStamped || cardBefore.turnEndStamped) {
        // Only a turn end stamped by this very input counts: a stamp going from unset to set is
        // "ended", while one that was set before is "refused". Asks held for the interrupt are
        // tested first and win over both.
        outcome = "refused";
    } else {
        outcome = "ended";
    }
    std::string identity;
    // Goes into the log only and has no say in the outcome: "time" means the interrupt names no
    // prompt, "noid" that the card knew none to compare with.
    if (!interrupt.promptId) {
        identity = "time";
    } else if (!cardBefore.claudeTurnPromptId) {
        identity = "noid";
    } else {
        identity = *cardBefore.claudeTurnPromptId == *interrupt.promptId ? "match" : "mismatch";
    }
    std::string lag = "-";
    if (interrupt.occurredAt) {
        // Seconds turned into whole milliseconds, so 0.25 is logged as 250; the dash stays when
        // the interrupt has no time.
        lag = std::to_string(static_cast<long long>(std::round(secondsBetween(*interrupt.occurredAt, cards.now()) * 1000)));
    }
    host.driverLog("transcript-interrupt session=" + sessionId + " toolUse=" + (interrupt.forToolUse ? "true" : "false") +
                  " identity=" + identity + " outcome=" + outcome + " lagMs=" + lag,
              StatusDriverLogCategory::appState);
}

void TranscriptDelta::applyAgentInterrupt(const std::string& sessionId, TimePoint occurredAt) {
    StoreCards& cards = host.cards();
    const SessionSnapshot* before = cards.card(sessionId);
    if (!before) return;
    // Read before the input is sent, since the outcome below depends on whether the card was at
    // rest until then.
    const bool wasRunningOrAsking = !before->isAtRest();
    const std::string source = before->source;
    cards.promptInput(StatusInput::agentTurnInterrupted(occurredAt), sessionId);

    // Asks the app still holds for the interrupted turn: an agent whose hook keeps running after
    // its cancel would otherwise keep them on the card until the panel answered.
    if (const SessionSnapshot* asking = cards.card(sessionId); asking && !asking->pendingInterruptAskIds.empty()) {
        // A copy, so the set stays whole even if releasing the asks changes the card it belongs
        // to.
        const std::set<std::string> dropped = asking->pendingInterruptAskIds;
        host.releaseDroppedAsks(sessionId, dropped);
    }
    clearToolOfRestedCard(sessionId);
    // Looked up afresh, after the asks are released and the tool cleared, so the outcome describes
    // the card as it finally stands.
    const SessionSnapshot* after = cards.card(sessionId);
    const char* outcome = "refused";
    // "ended" needs a move into rest: a card that was already resting logs "refused", and one
    // still waiting for input logs "held".
    if (after && wasRunningOrAsking && after->isAtRest()) outcome = "ended";
    else if (after && after->status == AgentActivity::needsInput) outcome = "held";
    const long long lag = std::llround(secondsBetween(occurredAt, cards.now()) * 1000);
    host.driverLog("agent-interrupt session=" + sessionId + " source=" + source + " outcome=" + outcome +
                       " lagMs=" + std::to_string(lag),
                   StatusDriverLogCategory::appState);
}

} // namespace torvel
