/*
 * Seeds session cards from their transcript files and then has a tailer follow those files.
 * Attaching restores recent messages, the Codex turn status and questions still open, and hands
 * the file to the tailer last, so that later reads land on a card already brought up to date. The
 * tailer works on its own queue, and its deltas cross to the main thread before they touch the
 * host. The attached path is kept for each session, which makes repeated attach calls cheap.
 */
#include "Torvel/Transcripts/TranscriptTailer.h"

#include "Torvel/Codex/CodexCLIQuestionsController.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Store/StoreOperation.h"
#include "Torvel/Transcripts/MessagesAheadOfTranscript.h"
#include "Torvel/Transcripts/NewestChatMessage.h"
#include "Torvel/Transcripts/TranscriptDelta.h"
#include "Torvel/Transcripts/TranscriptQuestions.h"
#include "Torvel/Transcripts/TranscriptTailerHost.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"
#include "TorvelCore/Transcripts/ConversationTailDelta.h"
#include "TorvelCore/Transcripts/JSONLTailer.h"
#include "TorvelCore/Claude/ClaudeTranscriptRows.h"
#include "TorvelCore/Copilot/CopilotSessionEvents.h"
#include "TorvelCore/Cursor/CursorSessionFolding.h"
#include "TorvelCore/Status/Done/TidyClock.h"
#include "TorvelCore/Support/FileWatch/InotifyFileWatcher.h"
#include "TorvelCore/Support/TorvelHome.h"
#include "TorvelCore/Transcripts/FileWindow.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <sys/stat.h>
#include <unistd.h>

namespace torvel {

namespace {

std::optional<TimePoint> modificationDate(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return saturatingTimePoint(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
}

// A file whose date cannot be read is not recent, so no pending question is raised from it.
bool isRecent(const std::optional<TimePoint>& modified, TimePoint now) {
    return modified && secondsBetween(*modified, now) < TranscriptTailer::transcriptSeedMaxAge;
}

} // namespace

TranscriptTailer::TranscriptTailer(TranscriptTailerHost& host) : host(host) {}

TranscriptTailer::~TranscriptTailer() = default;

// The queue and the tailer are made together on first use, so a store that attaches nothing starts
// neither.
JSONLTailer& TranscriptTailer::tailer() {
    if (!transcriptTailerInstance) {
        transcriptTailerQueue = std::make_shared<SerialQueue>("jsonl-tailer");
        // The callback holds this weak mark instead of the object itself, because a delta can
        // still be queued when the object goes.
        const std::weak_ptr<bool> guarded = alive;
        TranscriptTailerHost* const target = &host;
        transcriptTailerInstance = JSONLTailer::make(
            transcriptTailerQueue, InotifyFileWatcher::shared(), [guarded, target](const ConversationTailDelta& delta) {
                // Runs on the tailer's queue: only the copy crosses to the main thread.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [guarded, target, delta] {
                        // Checked on the main thread just before use; the host pointer is not
                        // touched once the mark has expired.
                        if (!guarded.expired()) target->transcriptDelta().applyTranscriptDelta(delta);
                    },
                    Qt::QueuedConnection);
            });
    }
    return *transcriptTailerInstance;
}

void TranscriptTailer::attachTranscriptTailerIfNeeded(const std::string& sessionId) {
    if (const SessionSnapshot* card = host.cards().card(sessionId);
        card && !card->transcriptPath && card->source == "copilot" && !card->isRemote()) {
        // Copilot names its log only at a turn's end; the log its session id names is followed
        // from its first hook on, so that a first turn the user interrupts ends on the card.
        if (const std::optional<std::string> log = CopilotSessionEvents::sessionLog(TorvelHome::current().path, sessionId)) {
            if (::access(log->c_str(), R_OK) == 0) {
                followCopilotLog(sessionId, *log, false);
            } else {
                // The log is not readable yet, so it is waited for instead of being attached.
                copilotLogs.await(sessionId, *log);
            }
            return;
        }
    }
    attach(sessionId, false);
}

void TranscriptTailer::followCopilotLog(const std::string& sessionId, const std::string& log, bool fromStart) {
    StoreOperation operation(host.cards());
    SessionSnapshot* card = host.cards().writableSession(sessionId);
    // The card went, or Copilot named its log meanwhile.
    if (!card || card->transcriptPath) return;
    // Set before attaching, because attach takes the path from the card.
    card->transcriptPath = log;
    attach(sessionId, fromStart);
}

void TranscriptTailer::attach(const std::string& sessionId, bool fromStart) {
    StoreCards& cards = host.cards();
    StoreOperation operation(cards);
    const SessionSnapshot* entry = cards.card(sessionId);
    if (!entry || !entry->transcriptPath || entry->transcriptPath->empty()) return;
    if (SessionSnapshot::ownLogFormSources().contains(entry->source)) return;
    const std::string path = *entry->transcriptPath;
    // The same path again ends here; seeding a second time would overwrite a live card with what
    // the file's tail says. A different path goes on and is seeded anew.
    if (const auto attached = attachedTranscriptPaths.find(sessionId);
        attached != attachedTranscriptPaths.end() && attached->second == path) {
        return;
    }
    if (::access(path.c_str(), R_OK) != 0) {
        // Forgetting the path lets a later call try again once the file is readable, and the erase
        // count makes the detach happen once.
        if (attachedTranscriptPaths.erase(sessionId) > 0) tailer().detach(sessionId);
        return;
    }
    attachedTranscriptPaths[sessionId] = path;

    if (entry->source != "codex") {
        std::vector<ChatMessage> rows = ClaudeTranscriptRows::readRecentFromTranscript(path).second;
        // The card is asked for writing only when rows were found, so an empty transcript leaves
        // its messages as they are.
        if (SessionSnapshot* card = rows.empty() ? nullptr : cards.writableSession(sessionId)) {
            // The card may already hold messages the file does not have yet, so the two are merged
            // instead of the rows replacing them.
            std::vector<ChatMessage> recent = withMessagesAheadOfTranscript(
                std::move(rows), card->recentMessages, static_cast<std::size_t>(SessionSnapshot::recentMessageWindow));
            if (const ChatMessage* prompt = newestChatMessage(recent, true)) card->lastUserPrompt = prompt->text;
            if (const ChatMessage* reply = newestChatMessage(recent, false)) card->lastAssistantMessage = reply->text;
            card->recentMessages = std::move(recent);
        }
    }

    bool foundTurnStatus = false;
    const SessionSnapshot* card = cards.card(sessionId);
    if (card && card->source == "codex") {
        // The changes are made on a copy and stored in one step below.
        SessionSnapshot copy = *card;
        if (const auto turnEnd = TranscriptQuestions::latestCodexTurnEnd(path)) {
            foundTurnStatus = true;
            // An idle status ends the turn, with the flag telling whether it was interrupted; any
            // other status starts one and clears the marks of an earlier end.
            if (turnEnd->first == ConversationTurnStatus::idle) {
                host.engine().applyTurnEnd(copy, turnEnd->second);
                copy.currentTool.reset();
                copy.toolDescription.reset();
            } else {
                host.engine().applyTurnStart(copy, true);
                copy.interrupted = false;
                copy.taskRoundEnded = false;
            }
        }
        // Activity takes the file's own time, not the present, so attaching an old session does
        // not make it look active.
        if (const auto modified = modificationDate(path)) {
            copy.lastActivity = *modified;
            copy.lastStirAt = TidyClock::advanced(copy.lastStirAt, TranscriptInteraction::Found{*modified});
        }
        if (SessionSnapshot* stored = cards.writableSession(sessionId)) *stored = std::move(copy);
    }

    // Looked up again, since the step above may have written a new value.
    card = cards.card(sessionId);
    if (card) {
        const TimePoint now = cards.now();
        const std::optional<TimePoint> modified = modificationDate(path);
        SessionSnapshot copy = *card;
        bool changed = false;
        if ((copy.source == "cursor" || copy.source == "cursor-cli") &&
            CursorSessionFolding::parentConversationId(path) == sessionId) {
            // A cleared signal is applied whatever the file's age, while a pending one needs a
            // recent file, so an old transcript does not raise a question nobody waits on.
            if (const auto signal = TranscriptQuestions::latestCursorTailQuestion(path); signal && (signal->isCleared() || isRecent(modified, now))) {
                changed = !TranscriptQuestions::applyCursorQuestionSignal(*signal, copy, sessionId, path, host.engine()).isIgnored();
            }
        } else if (copy.source == "codex" && isRecent(modified, now)) {
            if (const auto facts = TranscriptQuestions::latestCodexTailQuestionFacts(path)) {
                // A blocking question comes first; open async questions are applied only when
                // there is none.
                if (facts->blockingQuestion) {
                    const auto* pending = facts->blockingQuestion->asPending();
                    if (CodexCLIQuestionsController* const controller = host.codexCLIQuestions()) {
                        controller->receiveRolloutEvents({*facts->blockingQuestion}, sessionId, true, pending->callId);
                    }
                    // Ownership is asked after the controller has received the event, and a
                    // session it owns is left to it.
                    if (!host.codexCLIQuestions() || !host.codexCLIQuestions()->ownsSession(sessionId)) {
                        changed = !TranscriptQuestions::applyCodexQuestionSignal(
                                     CodexQuestionSignal::pending(pending->callId, pending->questions), copy, sessionId,
                                     path, host.engine())
                                     .isIgnored();
                    }
                } else {
                    for (const CodexAsyncQuestionSignal& signal : facts->openAsyncQuestions) {
                        // The call stands before "|| changed" so that each signal is applied. The
                        // other way round, the first success would skip the rest.
                        changed = !host.transcriptQuestions().applyCodexAsyncQuestionSignal(signal, copy, sessionId, path).isIgnored() || changed;
                    }
                }
            }
        }
        if (changed) {
            // An ask found already open when the card starts following its file stood before.
            if (copy.status == AgentActivity::needsInput) shortcutLedger.markStanding(sessionId);
            if (SessionSnapshot* stored = cards.writableSession(sessionId)) *stored = std::move(copy);
        }
    }
    // Runs after both the turn status and the questions are stored, so one refresh shows both.
    if (foundTurnStatus) host.refreshDerivedState(cards.now());

    // A Codex child's transcript carries progress for the parent card that lists it.
    card = cards.card(sessionId);
    // Parents may list a child under its provider's session id, so that id is preferred and the
    // card's own id is the fallback.
    const std::string childKey = card && card->providerSessionId ? *card->providerSessionId : sessionId;
    std::optional<ProgressScanContext> progressContext;
    for (const auto& [parentId, parent] : cards.sessionMap()) {
        // The first other card that lists this child becomes its parent.
        if (parentId == sessionId || !parent.subagents.contains(childKey)) continue;
        progressContext = ProgressScanContext{parentId, {"codex", childKey, childKey},
                                              parent.subagentProgress ? parent.subagentProgress->batch() : "conversation",
                                              "", 0};
        break;
    }
    const bool isCodex = card && card->source == "codex";
    // Only Codex transcripts pass the progress context on, even when a parent was found for
    // another source.
    tailer().attach(sessionId, path, isCodex, isCodex ? progressContext : std::nullopt, true, fromStart);
}

std::optional<TailErrorRecord> TranscriptTailer::transcriptTailError(const std::string& path, std::size_t maxBytes) {
    const std::optional<Bytes> tail = FileWindow::tail(path, maxBytes);
    if (!tail) return std::nullopt;
    return JSONLTailer::scanForStatusSignals(asStringView(*tail)).error;
}

std::optional<Bytes> TranscriptTailer::readTranscriptTailData(const std::string& path, std::size_t maxBytes) {
    std::optional<Bytes> tail = FileWindow::tail(path, maxBytes);
    // An empty file counts as unreadable, so the tail readers have a single case for nothing to
    // report.
    if (!tail || tail->empty()) return std::nullopt;
    return tail;
}

} // namespace torvel
