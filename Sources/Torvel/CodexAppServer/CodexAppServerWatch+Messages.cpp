/*
 * Turns the app-server's JSON-RPC messages into changes to the host's cards. The dispatcher picks
 * a handler by message kind and method, and the handler first maps the thread id to a card id. The
 * started and status handlers then work on a copy of the stored snapshot, put the copy back and
 * only afterwards ask the host to refresh what depends on it. A started thread may create a card,
 * while a status change or a closing acts only on one that exists. The closing handler shares the
 * `undelivered` set with the question code.
 */
#include "Torvel/CodexAppServer/CodexAppServerWatch.h"

#include "Torvel/CodexAppServer/CodexAppServerExecutable.h"
#include "Torvel/CodexAppServer/CodexThreadStatusMapping.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"
#include "TorvelCore/Support/TorvelClock.h"

namespace torvel {

namespace {

std::optional<std::string> text(const AnyCodableLike::Object& object, std::string_view key) {
    const auto found = object.find(key);
    return found == object.end() ? std::nullopt : found->second.asString();
}

// An empty string counts as absent, so a blank field in a message can't overwrite a value the card
// already holds.
std::optional<std::string> nonEmptyText(const AnyCodableLike::Object& object, std::string_view key) {
    std::optional<std::string> value = text(object, key);
    return value && !value->empty() ? value : std::nullopt;
}

// The pointer leads into `object` and is valid only as long as that object is. A member that
// exists but isn't an object gives null, just like a missing one.
const AnyCodableLike* objectMember(const AnyCodableLike::Object& object, std::string_view key) {
    const auto found = object.find(key);
    return found != object.end() && found->second.asObject() ? &found->second : nullptr;
}

} // namespace

// The host's own mapping wins, so a thread already known under another card id keeps that card.
// Otherwise the id is the app prefix followed by the thread id, which is the form `isAppCardId`
// recognises. The returned id doesn't prove that a card exists.
std::string CodexAppServerWatch::cardIdForThread(const std::string& threadId) {
    if (std::optional<std::string> found = host.findSessionId(threadId)) return *found;
    return std::string(StatusDriverRouting::codexAppSessionPrefix) + threadId;
}

void CodexAppServerWatch::handleCodexAppServerMessage(const CodexJSONRPCMessage& message) {
    const AnyCodableLike* params = message.params();
    // Stands in for missing or non-object params, so the handlers find no keys and return early.
    // It must outlive `fields`, which may refer to it.
    const AnyCodableLike::Object noParams;
    const AnyCodableLike::Object& fields = params && params->asObject() ? *params->asObject() : noParams;
    if (const auto* notification = std::get_if<CodexJSONRPCMessage::Notification>(&message.kind)) {
        if (notification->method == "thread/started") applyCodexThreadStartedNotification(fields);
        else if (notification->method == "thread/status/changed") applyCodexThreadStatusNotification(fields);
        else if (notification->method == "thread/closed") applyCodexThreadClosedNotification(fields);
        else if (notification->method == "serverRequest/resolved") applyCodexServerRequestResolvedNotification(fields);
    } else if (const auto* request = std::get_if<CodexJSONRPCMessage::Request>(&message.kind)) {
        // Other requests of the app-server get no answer: nothing here can give one.
        if (request->method == "item/tool/requestUserInput") applyCodexRequestUserInput(fields, request->id);
    }
}

void CodexAppServerWatch::applyCodexThreadStartedNotification(const AnyCodableLike::Object& params) {
    const AnyCodableLike* thread = objectMember(params, "thread");
    if (!thread || thread->asObject()->empty()) return;
    const AnyCodableLike::Object& fields = *thread->asObject();
    const std::optional<std::string> threadId = text(fields, "id");
    if (!threadId) return;

    const TimePoint now = host.now();
    const std::string sessionId = cardIdForThread(*threadId);
    const SessionSnapshot* existing = card(sessionId);
    // Starting from the stored snapshot keeps what this message doesn't mention; only an unknown
    // thread gets a blank card.
    SessionSnapshot started = existing ? *existing : SessionSnapshot(now, TorvelClock::system());
    started.source = "codex";
    // The desktop app is entered as the card's home only when no bundle, terminal hook or daemon
    // already claims it. `codexAppOwnsCard` later reads this field, so overwriting a terminal's
    // bundle id would hand its card to the app.
    if (!started.termBundleId && !started.codexTerminalHook && started.codexDaemonHosted != true) {
        started.termBundleId = std::string(CodexAppServerExecutable::desktopAppBundleId);
    }
    started.providerSessionId = threadId;
    if (std::optional<std::string> cwd = nonEmptyText(fields, "cwd")) started.cwd = std::move(cwd);
    if (std::optional<std::string> preview = nonEmptyText(fields, "preview")) started.lastUserPrompt = std::move(preview);
    if (std::optional<std::string> path = nonEmptyText(fields, "path")) started.transcriptPath = std::move(path);
    // A name must pass both filters to replace the title and its source together; a refused name
    // leaves the earlier pair as it was.
    if (std::optional<std::string> title = SessionSnapshot::usableTerminalTitle(text(fields, "name"))) {
        if (!SessionSnapshot::isJunkAgentName(*title)) {
            started.sessionTitle = std::move(title);
            started.sessionTitleSource = SessionTitleSource::codexAppServerThreadName;
        }
    }
    CodexThreadStatusMapping::applyCodexThreadStatus(started, sessionId, objectMember(fields, "status"),
                                                     host.statusEngine(), now);
    started.lastActivity = now;
    // Read before the snapshot is moved into the store on the next step. The card is marked
    // standing only after it has been stored.
    const bool needsYou = started.status == AgentActivity::needsInput;
    host.storeSession(sessionId, std::move(started));
    if (needsYou) host.markStanding(sessionId);
    host.settleArchiveUndoIfStale();
    host.attachTranscriptTailerIfNeeded(sessionId);
    host.refreshDerivedState(now);
}

void CodexAppServerWatch::applyCodexThreadStatusNotification(const AnyCodableLike::Object& params) {
    const std::optional<std::string> threadId = text(params, "threadId");
    if (!threadId) return;
    const std::string sessionId = cardIdForThread(*threadId);
    const SessionSnapshot* existing = card(sessionId);
    if (!existing) return;

    const TimePoint now = host.now();
    // Kept as a value because `existing` points into the host's session map, and the store call
    // below may change that entry.
    const AgentActivity before = existing->status;
    SessionSnapshot moved = *existing;
    CodexThreadStatusMapping::applyCodexThreadStatus(moved, sessionId, objectMember(params, "status"),
                                                     host.statusEngine(), now);
    moved.lastActivity = now;
    const bool nowWaits = moved.status == AgentActivity::needsInput;
    // Read before the card moves into the store; a plain value keeps GCC's flow analysis quiet.
    const bool prompts = !moved.openPrompts.empty();
    // Calling `front()` on an empty list is undefined, hence the guard. The default kind is never
    // passed on, as the call below also requires `prompts`.
    const PromptKind firstPrompt = prompts ? moved.openPrompts.front().kind : PromptKind{};
    host.storeSession(sessionId, std::move(moved));
    host.settleArchiveUndoIfStale();
    host.refreshDerivedState(now);
    // Reacts to the step into waiting, not to the state: working to needsInput opens the app,
    // while a repeated needsInput does not. It runs after the store call because the ChatGPT check
    // reads the stored card.
    if (before != AgentActivity::needsInput && nowWaits && prompts && codexWaitIsAnsweredInChatGPT(sessionId)) {
        host.autoOpenForAppAsk(sessionId, firstPrompt);
    }
}

void CodexAppServerWatch::applyCodexThreadClosedNotification(const AnyCodableLike::Object& params) {
    const std::optional<std::string> threadId = text(params, "threadId");
    if (!threadId) return;
    const std::string sessionId = cardIdForThread(*threadId);
    if (!card(sessionId)) return;
    // Its questions can no longer be answered, whatever became of their answers.
    const std::vector<std::string> withdrawn = host.withdrawQuestions([&](const QuestionRequest& question) {
        // Limited to questions whose answer failed to leave and that belong to this card; other
        // threads' entries in `undelivered` stay.
        return question.isCodexAppServer() && undelivered.contains(question.promptId) &&
               question.event.sessionId == sessionId;
    });
    for (const std::string& promptId : withdrawn) undelivered.erase(promptId);
    if (!withdrawn.empty()) host.questionDeliveryChanged();
    host.removeSession(sessionId, StatusRemovalReason::sessionDied);
}

} // namespace torvel
