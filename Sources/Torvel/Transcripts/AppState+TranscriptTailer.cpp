/*
 * Connects a card to its transcript file. Attaching first seeds the card with what the file
 * already holds, then hands the path to the tailer, whose later reads come back to the main thread
 * and into applyTranscriptDelta. The map of attached paths makes repeated calls cheap and lets a
 * changed path start over. The last two functions read just the end of a file, without a card.
 */
#include "Torvel/Store/AppState.h"

#include "TorvelCore/Transcripts/ConversationTailDelta.h"
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include "Torvel/Transcripts/NewestChatMessage.h"
#include "TorvelCore/Claude/ClaudeTranscriptRows.h"
#include "TorvelCore/Cursor/CursorSessionFolding.h"
#include "TorvelCore/Status/Done/TidyClock.h"
#include "TorvelCore/Support/FileWatch/InotifyFileWatcher.h"
#include "TorvelCore/Transcripts/FileWindow.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <sys/stat.h>
#include <unistd.h>

namespace torvel {

namespace {

std::optional<TimePoint> modificationDate(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return saturatingTimePoint(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
}

// An unknown time is not recent, while one ahead of the clock is, because its age is negative.
bool isRecent(const std::optional<TimePoint>& modified, TimePoint now) {
    return modified && secondsBetween(*modified, now) < AppState::transcriptSeedMaxAge;
}

} // namespace

JSONLTailer& AppStateTranscriptTailer::transcriptTailer() {
    // Built on first use, together with its queue; later calls return the same tailer.
    if (!transcriptTailerInstance) {
        transcriptTailerQueue = std::make_shared<SerialQueue>("jsonl-tailer");
        QPointer<AppState> guarded(&store());
        transcriptTailerInstance = JSONLTailer::make(
            transcriptTailerQueue, InotifyFileWatcher::shared(), [guarded](const ConversationTailDelta& delta) {
                // Runs on the tailer's queue: only the copy crosses to the main thread.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [guarded, delta] {
                        // Tested when the queued call runs, not when it is posted, so a delta that
                        // arrives after the store is gone is dropped.
                        if (guarded) guarded->applyTranscriptDelta(delta);
                    },
                    Qt::QueuedConnection);
            });
    }
    return *transcriptTailerInstance;
}

void AppStateTranscriptTailer::attachTranscriptTailerIfNeeded(const std::string& sessionId) {
    AppState::ObservationBatch batch(store());
    const AppState::Sessions::value_type* entry = store().cardEntry(sessionId);
    if (!entry || !entry->second.transcriptPath || entry->second.transcriptPath->empty()) return;
    // Copied, because the card it comes from is replaced below while the path is still needed.
    const std::string path = *entry->second.transcriptPath;
    if (const auto attached = store().attachedTranscriptPaths.find(sessionId);
        attached != store().attachedTranscriptPaths.end() && attached->second == path) {
        return;
    }
    if (::access(path.c_str(), R_OK) != 0) {
        // An unreadable file ends the old attachment, so a later call tries again. Without an
        // attachment there is nothing to detach, and the tailer is not built just for that.
        if (store().attachedTranscriptPaths.erase(sessionId) > 0) transcriptTailer().detach(sessionId);
        return;
    }
    store().attachedTranscriptPaths[sessionId] = path;

    if (entry->second.source != "codex") {
        // Messages found in the file replace the card's list, while the last prompt and reply
        // change only if the file has one of that side. An empty result leaves the card alone.
        std::vector<ChatMessage> recent = ClaudeTranscriptRows::readRecentFromTranscript(path).second;
        const auto card = store().sessionStore.find(sessionId);
        if (!recent.empty() && card != store().sessionStore.end()) {
            SessionSnapshot copy = card->second;
            if (const ChatMessage* prompt = newestChatMessage(recent, true)) copy.lastUserPrompt = prompt->text;
            if (const ChatMessage* reply = newestChatMessage(recent, false)) copy.lastAssistantMessage = reply->text;
            copy.recentMessages = std::move(recent);
            store().putSession(sessionId, std::move(copy));
        }
    }

    bool foundTurnStatus = false;
    auto card = store().sessionStore.find(sessionId);
    if (card != store().sessionStore.end() && card->second.source == "codex") {
        SessionSnapshot copy = card->second;
        // The latest turn mark in the file sets the status, as the tailer's deltas do later;
        // without one the card keeps its own.
        if (const auto turnEnd = AppState::latestCodexTurnEnd(path)) {
            foundTurnStatus = true;
            if (turnEnd->first == ConversationTurnStatus::idle) {
                store().engine.applyTurnEnd(copy, turnEnd->second);
                copy.currentTool.reset();
                copy.toolDescription.reset();
            } else {
                store().engine.applyTurnStart(copy, true);
                copy.interrupted = false;
                copy.taskRoundEnded = false;
            }
        }
        // The file's own time is used rather than now, so attaching to an old transcript does not
        // make the card look freshly active.
        if (const auto modified = modificationDate(path)) {
            copy.lastActivity = *modified;
            copy.lastStirAt = TidyClock::advanced(copy.lastStirAt, TranscriptInteraction::Found{*modified});
        }
        store().putSession(sessionId, std::move(copy));
    }

    card = store().sessionStore.find(sessionId);
    if (card != store().sessionStore.end()) {
        const TimePoint now = store().engine.clock()();
        const std::optional<TimePoint> modified = modificationDate(path);
        SessionSnapshot copy = card->second;
        bool changed = false;
        // The path must belong to this very conversation, or a question from another one would
        // land on the card.
        if ((copy.source == "cursor" || copy.source == "cursor-cli") &&
            CursorSessionFolding::parentConversationId(path) == sessionId) {
            // A clear is taken at any age, an open question only from a recently changed file.
            if (const auto signal = AppState::latestCursorTailQuestion(path); signal && (signal->isCleared() || isRecent(modified, now))) {
                changed = !AppState::applyCursorQuestionSignal(*signal, copy, sessionId, path, store().engine).isIgnored();
            }
        } else if (copy.source == "codex" && isRecent(modified, now)) {
            if (const auto facts = AppState::latestCodexTailQuestionFacts(path)) {
                // A blocking question goes first; the open async ones are looked at only when
                // there is none.
                if (facts->blockingQuestion) {
                    const auto* pending = facts->blockingQuestion->asPending();
                    if (store().codexCLIQuestionsController) {
                        store().codexCLIQuestionsController->receiveRolloutEvents({*facts->blockingQuestion}, sessionId, true,
                                                                          pending->callId);
                    }
                    // Ownership is asked after the controller has received the question. If it
                    // owns the session, the card is not given the question here.
                    if (!store().codexCLIQuestionsController || !store().codexCLIQuestionsController->ownsSession(sessionId)) {
                        changed = !AppState::applyCodexQuestionSignal(
                                     CodexQuestionSignal::pending(pending->callId, pending->questions), copy, sessionId,
                                     path, store().engine)
                                     .isIgnored();
                    }
                } else {
                    for (const CodexAsyncQuestionSignal& signal : facts->openAsyncQuestions) {
                        // The call stands left of the || so that each signal is applied; the other
                        // way round, the first change would skip the rest.
                        changed = !store().applyCodexAsyncQuestionSignal(signal, copy, sessionId, path).isIgnored() || changed;
                    }
                }
            }
        }
        if (changed) {
            // An ask found already open when the card starts following its file stood before.
            if (copy.status == AgentActivity::needsInput) shortcutLedger.markStanding(sessionId);
            store().putSession(sessionId, std::move(copy));
        }
    }
    if (foundTurnStatus) store().refreshDerivedState(store().engine.clock()());

    // A Codex child's transcript carries progress for the parent card that lists it.
    card = store().sessionStore.find(sessionId);
    // Parents list a child by its provider session id where it has one, otherwise by the card's
    // own id.
    const std::string childKey = card != store().sessionStore.end() && card->second.providerSessionId
                                     ? *card->second.providerSessionId
                                     : sessionId;
    std::optional<ProgressScanContext> progressContext;
    // The first parent found that lists the child gets the progress; the card itself is passed
    // over.
    for (const auto& [parentId, parent] : store().sessionStore) {
        if (parentId == sessionId || !parent.subagents.contains(childKey)) continue;
        progressContext = ProgressScanContext{parentId, {"codex", childKey, childKey},
                                              parent.subagentProgress ? parent.subagentProgress->batch() : "conversation",
                                              "", 0};
        break;
    }
    const bool isCodex = card != store().sessionStore.end() && card->second.source == "codex";
    // Attached once the seeding is done. The progress context goes along for Codex transcripts
    // alone.
    transcriptTailer().attach(sessionId, path, isCodex, isCodex ? progressContext : std::nullopt, true);
}

// Gives nothing both when the file cannot be read and when its last maxBytes hold no error.
std::optional<TailErrorRecord> AppStateTranscriptTailer::transcriptTailError(const std::string& path, std::size_t maxBytes) {
    const std::optional<Bytes> tail = FileWindow::tail(path, maxBytes);
    if (!tail) return std::nullopt;
    return JSONLTailer::scanForStatusSignals(asStringView(*tail)).error;
}

std::optional<Bytes> AppStateTranscriptTailer::readTranscriptTailData(const std::string& path, std::size_t maxBytes) {
    std::optional<Bytes> tail = FileWindow::tail(path, maxBytes);
    // An empty tail is treated like an unreadable file, so a returned value has at least one byte.
    if (!tail || tail->empty()) return std::nullopt;
    return tail;
}

} // namespace torvel
