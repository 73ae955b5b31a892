/*
 * Raises and lowers question prompts on session cards from signals found in Codex and Cursor
 * transcripts. Each apply method checks the card, runs inputs through the status engine, brings
 * the header, tool fields and last activity into line, and returns ignored, marked waiting or
 * cleared. Asks from Codex desktop-app rollouts also live in the host's list per card, and a
 * listed call id with a prefix is the prompt's id, so list and prompts are changed together. The
 * tail readers replay the end of a file to find what still stands when a card begins to follow it.
 */
#include "Torvel/Transcripts/TranscriptQuestions.h"

#include "Torvel/L10n/L10n.h"
#include "Torvel/Transcripts/TranscriptQuestionsHost.h"
#include "Torvel/Transcripts/TranscriptTailer.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"
#include "TorvelCore/Transcripts/JSONLTailer.h"
#include "TorvelCore/Cursor/CursorSessionFolding.h"

#include <algorithm>

namespace torvel {

namespace {

// Sets app asks apart from other questions on the same card; the code below tells the two apart by
// this prefix alone.
constexpr std::string_view appAskPrefix = "codex-app-ask:";

// Call id "c1" gives "codex-app-ask:c1". Raising and lowering must both build the id here, or the
// resolve would miss the prompt that was opened.
std::string appAskPromptId(const std::string& callId) { return std::string(appAskPrefix) + callId; }

// The engine comes in const and is copied for each input, so it is the card that carries the
// result from one input to the next.
void applyInput(const StatusEngine& engine, const StatusInput& input, SessionSnapshot& card) {
    StatusEngine copy = engine;
    (void)copy.apply(input, card);  // the effects of these inputs are not carried out
}

OpenPrompt questionPrompt(std::string id, TimePoint now) {
    return OpenPrompt{std::move(id), PromptKind::question, PromptOrigin::socket, now};
}

// Gives copies of the ids, so callers can resolve prompts in a loop while the card's own prompt
// list changes.
std::vector<std::string> openQuestionIds(const SessionSnapshot& card) {
    std::vector<std::string> ids;
    for (const OpenPrompt& prompt : card.openPrompts) {
        if (prompt.kind == PromptKind::question) ids.push_back(prompt.id);
    }
    return ids;
}

} // namespace

// ----- Codex

bool TranscriptQuestions::passesCodexRolloutGuard(const SessionSnapshot& card, const std::optional<std::string>& transcriptPath) {
    // Guards raising only. A card with no path yet takes any rollout, a card with a path takes
    // just that one, and a permission wait or a set dismiss latch keeps a new question off the
    // card. Lowering does not pass through here, so such a card can still have its questions
    // cleared.
    return card.source == "codex" && transcriptPath &&
           (!card.transcriptPath || *card.transcriptPath == *transcriptPath) && !card.isWaitingOnPermission() &&
           !card.needsYouDismissLatch;
}

CodexQuestionApplication TranscriptQuestions::applyCodexQuestionSignal(const CodexQuestionSignal& signal, SessionSnapshot& card,
                                                            const std::string& sessionId,
                                                            const std::optional<std::string>& transcriptPath,
                                                            const StatusEngine& engine) {
    const TimePoint now = engine.clock()();
    if (const auto* pending = signal.asPending()) {
        if (!passesCodexRolloutGuard(card, transcriptPath)) return CodexQuestionApplication::ignored();
        // Must be read before the prompt opens, since afterwards the card is already waiting. A
        // card that waits but has no header still counts as fresh.
        const bool fresh = !card.isWaitingOnQuestion() || !card.codexQuestionHeader;
        // The prompt id is built from the kind and the session, not from the call, so a later
        // pending signal on this card reuses the same id.
        applyInput(engine,
                   StatusInput::promptOpened(
                       questionPrompt(SessionSnapshot::legacyPromptId(PromptKind::question, sessionId), now)),
                   card);
        // A pending signal without questions leaves the header empty, and the next one then counts
        // as fresh again.
        card.codexQuestionHeader =
            pending->questions.empty() ? std::nullopt : pending->questions.front().displayText();
        card.currentTool.reset();
        card.toolDescription.reset();
        card.lastActivity = now;
        return CodexQuestionApplication::markedWaiting(fresh);
    }
    // Clearing asks only for the source, so neither a changed path nor a permission wait can keep
    // an old question open.
    if (card.source != "codex") return CodexQuestionApplication::ignored();
    if (!card.codexQuestionHeader && !card.isWaitingOnQuestion()) return CodexQuestionApplication::ignored();
    const bool answered = signal.asAnswered() != nullptr;
    // The answer goes in before the open questions are listed, so the loop below works on what the
    // engine left open.
    if (answered) applyInput(engine, StatusInput::humanAnswered(), card);
    // An answer leaves app asks standing until their own channel lowers them; a signal that is not
    // an answer resolves them along with the rest.
    for (const std::string& id : openQuestionIds(card)) {
        if (answered && id.starts_with(appAskPrefix)) continue;  // those belong to the app asks
        applyInput(engine, StatusInput::promptResolved(id), card);
    }
    // With app ask "c1" skipped above, a question is still open and the header stays.
    if (openQuestionIds(card).empty()) card.codexQuestionHeader.reset();
    card.lastActivity = now;
    return CodexQuestionApplication::clearedWaiting();
}

CodexQuestionApplication TranscriptQuestions::raiseCodexAppAsk(const CodexAppAsk& ask, SessionSnapshot& card,
                                                    const std::string& sessionId,
                                                    const std::optional<std::string>& transcriptPath) {
    // Permission asks come through here too and are opened as question prompts, so both channels
    // share this guard and the header.
    if (!passesCodexRolloutGuard(card, transcriptPath)) return CodexQuestionApplication::ignored();
    const bool fresh = !card.isWaitingOnQuestion() || !card.codexQuestionHeader;
    const TimePoint now = host.engine().clock()();
    applyInput(host.engine(), StatusInput::promptOpened(questionPrompt(appAskPromptId(ask.callId), now)), card);
    std::vector<CodexAppAsk> asks = host.codexAppAsks()[sessionId];
    // A repeated call id replaces its old entry and moves to the end: asks a, b followed by a
    // again become b, a. The order matters because the newest open ask gives the header.
    std::erase_if(asks, [&ask](const CodexAppAsk& open) { return open.callId == ask.callId; });
    asks.push_back(ask);
    host.codexAppAsks()[sessionId] = std::move(asks);
    card.codexQuestionHeader = ask.header;
    card.codexWaitRaisedFromAppRollout = true;
    card.currentTool.reset();
    card.toolDescription.reset();
    card.lastActivity = now;
    return CodexQuestionApplication::markedWaiting(fresh);
}

// Resolves the chosen asks of one channel and leaves the other channel's asks open. The list in
// the host is the source of the choice, so a call id that was not raised through raiseCodexAppAsk
// has no effect.
CodexQuestionApplication TranscriptQuestions::lowerCodexAppAsks(CodexAppAsk::Channel channel,
                                                     const std::optional<std::set<std::string>>& named,
                                                     bool humanAnswered, SessionSnapshot& card,
                                                     const std::string& sessionId) {
    const auto found = host.codexAppAsks().find(sessionId);
    const std::vector<CodexAppAsk> asks = found == host.codexAppAsks().end() ? std::vector<CodexAppAsk>{} : found->second;
    std::vector<std::string> selected;
    for (const CodexAppAsk& ask : asks) {
        if (ask.channel == channel && (!named || named->contains(ask.callId))) selected.push_back(ask.callId);
    }
    // Returning here leaves the card untouched, last activity included, so a reply to unknown asks
    // does not make the card look active.
    if (selected.empty()) return CodexQuestionApplication::ignored();
    // One answer covers the whole batch: three asks answered together give one humanAnswered and
    // then three promptResolved inputs.
    if (humanAnswered) applyInput(host.engine(), StatusInput::humanAnswered(), card);
    for (const std::string& callId : selected) applyInput(host.engine(), StatusInput::promptResolved(appAskPromptId(callId)), card);
    std::vector<CodexAppAsk> rest = asks;
    std::erase_if(rest, [&selected](const CodexAppAsk& ask) {
        return std::find(selected.begin(), selected.end(), ask.callId) != selected.end();
    });
    // The host's map keeps no empty lists, so the entry goes with its last ask.
    if (rest.empty()) {
        host.codexAppAsks().erase(sessionId);
    } else {
        host.codexAppAsks()[sessionId] = std::move(rest);
    }
    // Comes after both the prompts and the list have changed, because the header is chosen from
    // the two together.
    syncCodexAppAskHeader(card, sessionId);
    card.lastActivity = host.engine().clock()();
    return CodexQuestionApplication::clearedWaiting();
}

// Picks the header from the asks that are still open. If an app-ask prompt is open but has no
// entry in the list, the header is left as it was.
void TranscriptQuestions::syncCodexAppAskHeader(SessionSnapshot& card, const std::string& sessionId) {
    if (card.source != "codex") return;
    const std::vector<std::string> open = openQuestionIds(card);
    if (std::any_of(open.begin(), open.end(), [](const std::string& id) { return !id.starts_with(appAskPrefix); })) {
        return;  // another kind of question owns the header
    }
    if (const auto found = host.codexAppAsks().find(sessionId); found != host.codexAppAsks().end()) {
        // The list is oldest first, so it is walked backwards. With a and b open the card shows
        // b's header, and once b is lowered a's comes back.
        for (auto ask = found->second.rbegin(); ask != found->second.rend(); ++ask) {
            // A listed ask counts only while its prompt is open, since applyCodexQuestionSignal
            // can resolve an app prompt without touching the list.
            if (std::find(open.begin(), open.end(), appAskPromptId(ask->callId)) != open.end()) {
                card.codexQuestionHeader = ask->header;
                return;
            }
        }
    }
    if (open.empty()) card.codexQuestionHeader.reset();
}

CodexQuestionApplication TranscriptQuestions::applyCodexAsyncQuestionSignal(const CodexAsyncQuestionSignal& signal,
                                                                 SessionSnapshot& card, const std::string& sessionId,
                                                                 const std::optional<std::string>& transcriptPath) {
    if (const auto* asked = signal.asAsked()) {
        // The path is checked here because the originator lookup below dereferences it; only a
        // rollout written by the desktop app may raise an async question.
        if (card.source != "codex" || !transcriptPath) return CodexQuestionApplication::ignored();
        if (!JSONLTailer::isCodexAppOriginator(host.codexRolloutOriginator(*transcriptPath))) {
            return CodexQuestionApplication::ignored();
        }
        const std::optional<std::string> header =
            asked->questions.empty() ? std::nullopt : asked->questions.front().displayText();
        return raiseCodexAppAsk({asked->callId, CodexAppAsk::Channel::question, header}, card, sessionId,
                                transcriptPath);
    }
    if (const auto* replied = signal.asReplied()) {
        // A reply that names no calls gives an empty set, which lowers nothing.
        const std::set<std::string> named(replied->callIds.begin(), replied->callIds.end());
        return lowerCodexAppAsks(CodexAppAsk::Channel::question, named, true, card, sessionId);
    }
    // The remaining signals drop all open async questions of the card without counting as an
    // answer. Permission asks stay, being in the other channel.
    return lowerCodexAppAsks(CodexAppAsk::Channel::question, std::nullopt, false, card, sessionId);
}

std::string TranscriptQuestions::codexPermissionAskLine(const std::vector<CodexPermissionKind>& kinds) {
    const bool network = std::find(kinds.begin(), kinds.end(), CodexPermissionKind::network) != kinds.end();
    const bool files = std::find(kinds.begin(), kinds.end(), CodexPermissionKind::fileSystem) != kinds.end();
    // Both kinds share one line, and a list with neither kind, an empty one included, gets the
    // "other" line.
    const char* key = network && files ? "codex_permission_ask_network_files"
                      : files          ? "codex_permission_ask_files"
                      : network        ? "codex_permission_ask_network"
                                       : "codex_permission_ask_other";
    return L10n::shared()[key];
}

CodexQuestionApplication TranscriptQuestions::applyCodexPermissionAskSignal(const CodexPermissionAskSignal& signal,
                                                                 const std::optional<CodexPermissionAskState>& state,
                                                                 SessionSnapshot& card, const std::string& sessionId,
                                                                 const std::optional<std::string>& transcriptPath) {
    // Taken before anything is raised, so the comparison below is against the asks that stood when
    // the signal came.
    std::vector<std::string> known;
    if (const auto found = host.codexAppAsks().find(sessionId); found != host.codexAppAsks().end()) {
        for (const CodexAppAsk& ask : found->second) {
            if (ask.channel == CodexAppAsk::Channel::permission) known.push_back(ask.callId);
        }
    }
    const auto isKnown = [&known](const std::string& id) {
        return std::find(known.begin(), known.end(), id) != known.end();
    };
    std::vector<CodexPermissionAsk> toRaise;
    std::set<std::string> toLower;
    std::set<std::string> answered;
    // A given state decides alone and the signal is not read. With a and b known and b and c
    // standing, c is raised, a is lowered and b is left as it is.
    if (state) {
        std::set<std::string> standingIds;
        for (const CodexPermissionAsk& ask : state->standing) {
            standingIds.insert(ask.callId);
            if (!isKnown(ask.callId)) toRaise.push_back(ask);
        }
        for (const std::string& id : known) {
            if (!standingIds.contains(id)) toLower.insert(id);
        }
        // This may hold ids the card does not know; they matter only when the same id is also
        // being lowered.
        answered.insert(state->answered.begin(), state->answered.end());
    } else if (const auto* asked = std::get_if<CodexPermissionAskSignal::Asked>(&signal.value)) {
        if (!isKnown(asked->callId)) toRaise.push_back({asked->callId, asked->kinds});
    } else if (const auto* standing = std::get_if<CodexPermissionAskSignal::Standing>(&signal.value)) {
        if (!isKnown(standing->callId)) toRaise.push_back({standing->callId, standing->kinds});
    } else if (const auto* answeredSignal = std::get_if<CodexPermissionAskSignal::Answered>(&signal.value)) {
        // Goes through the known asks rather than the named ones, so an answer to an ask the card
        // does not hold is passed over.
        for (const std::string& id : known) {
            if (std::find(answeredSignal->callIds.begin(), answeredSignal->callIds.end(), id) !=
                answeredSignal->callIds.end()) {
                toLower.insert(id);
                answered.insert(id);
            }
        }
    } else {
        // Any other signal lowers all known permission asks, and none of them counts as answered.
        toLower.insert(known.begin(), known.end());
    }

    // Raising runs before lowering. When c replaces a, c is raised while a still stands, so a card
    // already waiting with a header reports c as not fresh.
    std::optional<CodexQuestionApplication> raised;
    for (const CodexPermissionAsk& ask : toRaise) {
        const CodexQuestionApplication result = raiseCodexAppAsk(
            {ask.callId, CodexAppAsk::Channel::permission, codexPermissionAskLine(ask.kinds)}, card, sessionId,
            transcriptPath);
        // Keeps the first result that took effect. With two new asks on an idle card the first is
        // fresh and the second is not, so keeping the last would lose the freshness.
        if (!raised && !result.isIgnored()) raised = result;
    }
    // One answered ask among those lowered is enough to treat the whole batch as answered by a
    // person.
    const bool humanAnswered = std::any_of(toLower.begin(), toLower.end(),
                                           [&answered](const std::string& id) { return answered.contains(id); });
    // When there is nothing to lower, the set passed on is empty and selects nothing; passing no
    // set at all would lower the whole channel.
    const CodexQuestionApplication lowered =
        lowerCodexAppAsks(CodexAppAsk::Channel::permission, toLower, humanAnswered, card, sessionId);
    // If a signal both raises and lowers, the caller hears of the raise.
    return raised.value_or(lowered);
}

std::optional<TranscriptQuestions::CodexTailQuestionFacts> TranscriptQuestions::latestCodexTailQuestionFacts(const std::string& path) {
    // Only the end of the file is read, so a question asked before that window is not found.
    const std::optional<Bytes> tail = TranscriptTailer::readTranscriptTailData(path, TranscriptTailer::transcriptQuestionTailBytes);
    if (!tail) return std::nullopt;
    const auto scan = JSONLTailer::scanLines(asStringView(*tail), std::nullopt, {});
    CodexTailQuestionFacts facts;
    for (const CodexQuestionLifecycleEvent& event : scan.delta.codexQuestionEvents) {
        if (event.asPending()) {
            // A later pending event takes the place of an earlier one, so at most one blocking
            // question survives the replay.
            facts.blockingQuestion = event;
        } else if (const auto* output = std::get_if<CodexQuestionLifecycleEvent::Output>(&event.value)) {
            // Output of another call leaves the question standing; only the output with the
            // question's own call id closes it.
            if (facts.blockingQuestion && facts.blockingQuestion->asPending()->callId == output->callId) {
                facts.blockingQuestion.reset();
            }
        } else if (const auto* ended = std::get_if<CodexQuestionLifecycleEvent::TurnEnded>(&event.value)) {
            if (!facts.blockingQuestion) continue;
            // A question without a turn id is closed by any turn end. One asked in turn "t1" is
            // closed only by an end that names "t1", not by an end that names no turn.
            const auto& turn = facts.blockingQuestion->asPending()->turnId;
            if (!turn || (ended->turnId && *ended->turnId == *turn)) facts.blockingQuestion.reset();
        }
    }
    for (const CodexAsyncQuestionSignal& signal : scan.delta.codexAsyncQuestionEvents) {
        if (const auto* asked = signal.asAsked()) {
            // The list holds only asked signals, which is why asAsked() can be dereferenced
            // unchecked here and below. Asking again under the same call id replaces the older
            // entry.
            std::erase_if(facts.openAsyncQuestions, [&asked](const CodexAsyncQuestionSignal& open) {
                return open.asAsked()->callId == asked->callId;
            });
            facts.openAsyncQuestions.push_back(signal);
        } else if (const auto* replied = signal.asReplied()) {
            std::erase_if(facts.openAsyncQuestions, [&replied](const CodexAsyncQuestionSignal& open) {
                return std::find(replied->callIds.begin(), replied->callIds.end(), open.asAsked()->callId) !=
                       replied->callIds.end();
            });
        } else {
            // A signal that neither asks nor replies closes all the async questions gathered so
            // far.
            facts.openAsyncQuestions.clear();
        }
    }
    return facts;
}

std::optional<std::pair<ConversationTurnStatus, bool>> TranscriptQuestions::latestCodexTurnEnd(const std::string& path) {
    const std::optional<Bytes> tail = TranscriptTailer::readTranscriptTailData(path, TranscriptTailer::transcriptQuestionTailBytes);
    if (!tail) return std::nullopt;
    const auto scan = JSONLTailer::scanLines(asStringView(*tail), std::nullopt, {});
    // A tail without a turn status gives none, so the caller can leave the card's status alone
    // rather than guess one.
    if (!scan.delta.turnStatus) return std::nullopt;
    return std::pair{*scan.delta.turnStatus, scan.delta.turnEndInterrupted};
}

// ----- Cursor

CodexQuestionApplication TranscriptQuestions::applyCursorQuestionSignal(const CursorQuestionSignal& signal, SessionSnapshot& card,
                                                             const std::string& sessionId,
                                                             const std::optional<std::string>& transcriptPath,
                                                             const StatusEngine& engine) {
    if (card.source != "cursor" && card.source != "cursor-cli") return CodexQuestionApplication::ignored();
    const TimePoint now = engine.clock()();
    if (const auto* pending = signal.asPending()) {
        if (!transcriptPath) return CodexQuestionApplication::ignored();
        // A subagent's transcript never raises a question on its parent's card.
        if (CursorSessionFolding::parentConversationId(*transcriptPath) != sessionId) {
            return CodexQuestionApplication::ignored();
        }
        // A permission wait blocks only the raise; the clearing path below still runs.
        if (card.isWaitingOnPermission()) return CodexQuestionApplication::ignored();
        // As with Codex, this is read before the prompt opens and the pending text is replaced.
        const bool fresh = !card.isWaitingOnQuestion() || !card.cursorPendingQuestion;
        applyInput(engine,
                   StatusInput::promptOpened(
                       questionPrompt(SessionSnapshot::legacyPromptId(PromptKind::question, sessionId), now)),
                   card);
        card.cursorPendingQuestion = pending->prompt;
        card.currentTool.reset();
        card.toolDescription.reset();
        card.lastActivity = now;
        return CodexQuestionApplication::markedWaiting(fresh);
    }
    // Without a pending Cursor question there is nothing of this channel to clear, and other open
    // questions on the card are left alone.
    if (!card.cursorPendingQuestion) return CodexQuestionApplication::ignored();
    for (const std::string& id : openQuestionIds(card)) applyInput(engine, StatusInput::promptResolved(id), card);
    // The pending text is dropped only once no question is open, so the card does not wait on a
    // question without its text.
    if (openQuestionIds(card).empty()) card.cursorPendingQuestion.reset();
    card.lastActivity = now;
    return CodexQuestionApplication::clearedWaiting();
}

std::optional<CursorQuestionSignal> TranscriptQuestions::latestCursorTailQuestion(const std::string& path) {
    const std::optional<Bytes> tail = TranscriptTailer::readTranscriptTailData(path, TranscriptTailer::transcriptQuestionTailBytes);
    if (!tail) return std::nullopt;
    // The signal found may also be a cleared one, so the caller must look at it before treating
    // the card as waiting.
    return JSONLTailer::scanLines(asStringView(*tail), std::nullopt, {}).delta.cursorQuestion;
}

} // namespace torvel
