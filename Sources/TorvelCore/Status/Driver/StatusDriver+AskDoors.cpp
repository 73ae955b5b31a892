#include "TorvelCore/Status/Driver/StatusDriver.h"

#include "TorvelCore/Codex/CodexTerminalRule+ProtectedAsk.h"
#include "TorvelCore/Session/HookMetadata.h"
#include "TorvelCore/Status/Driver/StatusDriverAsks.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"

#include <algorithm>

namespace torvel {

using StatusDriverAsks::sessionKey;

namespace {

// What a door learns about an ask before it decides anything.
struct AskClass {
    bool hidden = false;
    bool folded = false;
    bool isProtected = false;
};

AskClass classify(const HookEvent& event) {
    return {StatusDriverRouting::isHiddenSubsessionAsk(event), StatusDriverRouting::isFoldedChild(event),
            CodexTerminalRule::isProtectedAsk(event)};
}

std::set<std::string> united(std::set<std::string> into, const std::set<std::string>& more) {
    into.insert(more.begin(), more.end());
    return into;
}

void applyAskMetadata(StatusDriver& driver, const HookEvent& event, const std::string& sessionId) {
    if (!event.agentId) {
        extractMetadata(driver.sessions(), sessionId, event);
    } else {
        fillMissingParentMetadataFromSubagentEvent(driver.sessions(), sessionId, event);
    }
}

// Mints the card the ask belongs to when it has none; the card id it settled on.
std::string mintedCardId(StatusDriver& driver, const HookEvent& event, bool notesOriginator) {
    std::string sessionId = sessionKey(event);
    if (!driver.readSessions().contains(sessionId)) {
        driver.putSession(sessionId, SessionSnapshot(std::nullopt, driver.statusEngine().clock()));
        if (notesOriginator) driver.noteCodexOriginatorAtMint(event, sessionId);
    }
    return sessionId;
}

// The first steps every socket ask takes on its card: its metadata, the card watched, and the
// ask classed. Nothing when the ask belongs to a subagent whose view was closed; then
// `closedReply` has answered it.
std::optional<AskClass> admittedAsk(StatusDriver& driver, const HookEvent& event, const std::string& sessionId,
                                    const StatusDriver::AnswerNow& answerNow, const std::string& closedReply) {
    applyAskMetadata(driver, event, sessionId);
    driver.driverMonitorSession(sessionId);
    const AskClass ask = classify(event);
    if (!ask.hidden && !ask.folded && !ask.isProtected &&
        driver.shouldSuppressClosedSubagentUI(sessionId, event.agentId)) {
        answerNow(closedReply);
        return std::nullopt;
    }
    return ask;
}

// Opens the ask on its card: the engine's prompt input (a folded child's as its parent's task
// ask), the card's last activity (and, for a permission, the tool it asks for), and the wait of
// the subagent merged into it.
void openAsk(StatusDriver& driver, const HookEvent& event, const std::string& sessionId, const AskClass& ask,
             const std::string& promptId, PromptKind kind) {
    const OpenPrompt prompt{promptId, kind, PromptOrigin::socket, driver.statusEngine().clock()()};
    if (ask.folded) {
        driver.promptInput(
            StatusInput::childTaskAskOpened(prompt, StatusDriverRouting::foldedAsker(event).value_or("")), sessionId);
    } else {
        driver.promptInput(StatusInput::promptOpened(prompt), sessionId);
    }
    if (auto card = driver.sessions().find(sessionId); card != driver.sessions().end()) {
        if (kind == PromptKind::permission) {
            card->second.currentTool = event.toolName;
            card->second.toolDescription = event.toolDescription();
        }
        card->second.lastActivity = driver.statusEngine().clock()();
    }
    if (!ask.hidden) driver.markMergedSubagentWaiting(sessionId, event.agentId, AgentActivity::needsInput);
}

// Holds the question for its answer; the first one held shows at once.
void queueQuestion(StatusDriver& driver, QuestionRequest request, const std::string& promptId,
                   const std::string& sessionId, const HookEvent& event) {
    driver.driverQuestionDismissed(false, promptId);
    driver.questionQueue().push_back(std::move(request));
    if (driver.questionQueue().size() == 1) driver.driverFirstAskQueued(PromptKind::question, sessionId, event);
    driver.driverRefresh();
}

} // namespace

std::optional<HookEvent> StatusDriver::adoptedAsk(const HookEvent& event) {
    if (auto adopted = hostAdoptedEvent(event)) return adopted;
    return codexAdoptedEvent(event);
}

void StatusDriver::permissionDoor(const HookEvent& incoming, const std::optional<std::string>& connectionPromptId,
                                  const AnswerNow& answerNow, const MakePermission& makeRequest) {
    const HookEvent event = CodexTerminalRule::stampedAsk(incoming);
    if (auto adopted = adoptedAsk(event)) {
        permissionDoor(*adopted, connectionPromptId, answerNow, makeRequest);
        return;
    }
    const std::string sessionId = mintedCardId(*this, event, true);
    permissionDoorAfterMint(event, sessionId, connectionPromptId, answerNow,
                            [&](const std::string& promptId) { return makeRequest(event, promptId); });
}

void StatusDriver::questionDoor(const HookEvent& incoming, const std::optional<std::string>& connectionPromptId,
                                const AnswerNow& answerNow, const MakeQuestion& makeRequest) {
    const HookEvent event = CodexTerminalRule::stampedAsk(incoming);
    if (auto adopted = adoptedAsk(event)) {
        questionDoor(*adopted, connectionPromptId, answerNow, makeRequest);
        return;
    }
    const std::string sessionId = mintedCardId(*this, event, true);
    questionDoorAfterMint(event, sessionId, connectionPromptId, answerNow,
                          [&](const std::string& promptId, const QuestionPayload& question) {
                              return makeRequest(event, promptId, question);
                          });
}

void StatusDriver::askUserQuestionDoor(const HookEvent& incoming,
                                       const std::optional<std::string>& connectionPromptId,
                                       const AnswerNow& answerNow, const MakeAskUserQuestion& makeRequest) {
    const HookEvent event = CodexTerminalRule::stampedAsk(incoming);
    // No Codex adoption here: an AskUserQuestion ask stays with the card it names.
    if (auto adopted = hostAdoptedEvent(event)) {
        askUserQuestionDoor(*adopted, connectionPromptId, answerNow, makeRequest);
        return;
    }
    const std::string sessionId = mintedCardId(*this, event, true);
    askUserQuestionDoorAfterMint(event, sessionId, connectionPromptId, answerNow,
                                 [&](const std::string& promptId, const std::vector<AskUserQuestionItem>& items) {
                                     return makeRequest(event, promptId, items);
                                 });
}

void StatusDriver::permissionDoorAfterMint(
    const HookEvent& event, const std::string& sessionId, const std::optional<std::string>& connectionPromptId,
    const AnswerNow& answerNow, const std::function<PermissionRequest(const std::string& promptId)>& makeRequest) {
    const std::optional<AskClass> ask = admittedAsk(*this, event, sessionId, answerNow, StatusReplies::deny());
    if (!ask) return;
    driverPermissionsDrained(sessionId);

    // A new permission supersedes the card's questions, unless the user is busy with one of its asks.
    if (!sessionHoldsEngagedPrompt(sessionId)) {
        const std::set<std::string> spared =
            united(united(foldedAskPromptIds(sessionId, event), protectedAskPromptIds(sessionId)),
                   nativeChannelQuestionPromptIds(sessionId));
        drainQuestions(sessionId, std::nullopt, "newPermissionRequest", QuestionDrainDisposition::resolve, spared,
                       false);
        resolveOpenPrompts(PromptKind::question, sessionId, spared);
    }

    const std::string askPromptId = promptId(connectionPromptId, event, PromptKind::permission, sessionId);
    openAsk(*this, event, sessionId, *ask, askPromptId, PromptKind::permission);
    enrichPermissionRequestFromCache(sessionId, event);

    PermissionRequest request = makeRequest(askPromptId);
    if (mergeDuplicatePermissionRequest(request)) {
        driverRefresh();
        return;
    }
    permissionQueue().push_back(std::move(request));
    if (permissionQueue().size() == 1) driverFirstAskQueued(PromptKind::permission, sessionId, event);
    driverRefresh();
}

void StatusDriver::questionDoorAfterMint(
    const HookEvent& event, const std::string& sessionId, const std::optional<std::string>& connectionPromptId,
    const AnswerNow& answerNow,
    const std::function<QuestionRequest(const std::string& promptId, const QuestionPayload& question)>&
        makeRequest) {
    const std::optional<AskClass> ask =
        admittedAsk(*this, event, sessionId, answerNow, StatusReplies::noDecision());
    if (!ask) return;
    const std::optional<QuestionPayload> payload = QuestionPayload::from(event);
    if (!payload) {
        answerNow(StatusReplies::noDecision());
        return;
    }

    if (!sessionHoldsEngagedPrompt(sessionId)) {
        const std::set<std::string> spared =
            united(foldedAskPromptIds(sessionId, event), protectedAskPromptIds(sessionId));
        drainPermissions(sessionId, std::nullopt, "handleQuestion(Notification)", spared, false);
        resolveOpenPrompts(PromptKind::permission, sessionId, spared);
    }

    const std::string askPromptId = promptId(connectionPromptId, event, PromptKind::question, sessionId);
    bindDraftKey(askPromptId, sessionId, PromptKind::question, event, {payload->question}, payload->isSecret,
                 std::nullopt);
    openAsk(*this, event, sessionId, *ask, askPromptId, PromptKind::question);
    queueQuestion(*this, makeRequest(askPromptId, *payload), askPromptId, sessionId, event);
}

void StatusDriver::askUserQuestionDoorAfterMint(
    const HookEvent& event, const std::string& sessionId, const std::optional<std::string>& connectionPromptId,
    const AnswerNow& answerNow,
    const std::function<QuestionRequest(const std::string& promptId, const std::vector<AskUserQuestionItem>& items)>&
        makeRequest) {
    const std::optional<AskClass> ask = admittedAsk(*this, event, sessionId, answerNow, StatusReplies::deny());
    if (!ask) return;
    const std::vector<AskUserQuestionItem> items = StatusReplies::askUserQuestionItems(event);
    if (items.empty()) {
        // Nothing to ask: let the tool run with its input as it came.
        const JSON updatedInput = StatusReplies::askUserQuestionUpdatedInput(
            event, {}, std::nullopt, StatusDriverAsks::originalAskUserQuestions(event));
        answerNow(StatusReplies::askUserQuestionAllow(updatedInput));
        if (auto card = sessions().find(sessionId); card != sessions().end() && card->second.openPrompts.empty()) {
            applyTurnStart(sessionId, false);
        }
        driverRefresh();
        return;
    }

    if (!sessionHoldsEngagedPrompt(sessionId)) {
        const std::set<std::string> spared =
            united(united(foldedAskPromptIds(sessionId, event), protectedAskPromptIds(sessionId)),
                   nativeChannelQuestionPromptIds(sessionId));
        drainPermissions(sessionId, std::nullopt, "handleAskUserQuestion", spared, false);
        drainQuestions(sessionId, std::nullopt, "handleAskUserQuestion", QuestionDrainDisposition::resolve, spared,
                       false);
        resolveOpenPrompts(PromptKind::permission, sessionId, spared);
        resolveOpenPrompts(PromptKind::question, sessionId, spared);
    }

    const std::string askPromptId = promptId(connectionPromptId, event, PromptKind::question, sessionId);
    std::vector<std::string> questionTexts;
    for (const AskUserQuestionItem& item : items) questionTexts.push_back(item.payload.question);
    const bool isSecret = std::any_of(items.begin(), items.end(),
                                      [](const AskUserQuestionItem& item) { return item.payload.isSecret; });
    bindDraftKey(askPromptId, sessionId, PromptKind::question, event, questionTexts, isSecret, std::nullopt);
    openAsk(*this, event, sessionId, *ask, askPromptId, PromptKind::question);
    queueQuestion(*this, makeRequest(askPromptId, items), askPromptId, sessionId, event);
}

void StatusDriver::carriedAskDoor(const HookEvent& event, const OpenPrompt& prompt) {
    const std::string sessionId = mintedCardId(*this, event, false);
    applyAskMetadata(*this, event, sessionId);
    driverMonitorSession(sessionId);
    promptInput(StatusInput::promptOpened(prompt), sessionId);
}

bool StatusDriver::sessionHoldsEngagedPrompt(const std::string& sessionId) {
    // Copied out first: the store's engagement query must not see a queue being walked.
    std::vector<std::string> candidates;
    for (const QuestionRequest& question : readQuestionQueue()) {
        if (sessionKey(question.event) == sessionId) candidates.push_back(question.promptId);
    }
    for (const PermissionRequest& permission : readPermissionQueue()) {
        if (sessionKey(permission.event) == sessionId) candidates.push_back(permission.promptId);
    }
    return std::any_of(candidates.begin(), candidates.end(),
                       [&](const std::string& promptId) { return isPromptEngaged(promptId); });
}

} // namespace torvel
