#include "TorvelCore/Status/Driver/StatusDriver.h"

#include "TorvelCore/Status/Driver/AllowReply.h"
#include "TorvelCore/Status/Driver/AlwaysAllowKeeper.h"
#include "TorvelCore/Status/Driver/StatusDriverAsks.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"

#include <algorithm>

namespace torvel {

using StatusDriverAsks::sessionKey;

namespace {

using AnswerPairs = std::vector<std::pair<std::string, std::string>>;

// The one answer key of an ask without an AskUserQuestion state.
std::string singleAnswerKey(const QuestionRequest& question) { return question.question.header.value_or("answer"); }

// The i-th answer goes under the i-th item's key; unanswered items and surplus answers get no entry.
std::map<std::string, std::string> answersByItem(const AskUserQuestionState& state, const AnswerPairs& answers) {
    std::map<std::string, std::string> byKey;
    const std::size_t count = std::min(state.items.size(), answers.size());
    for (std::size_t i = 0; i < count; ++i) byKey[state.items[i].answerKey] = answers[i].second;
    return byKey;
}

QuestionResolution::Answers asAnswerLists(const std::map<std::string, std::string>& byKey) {
    QuestionResolution::Answers lists;
    for (const auto& [key, text] : byKey) lists[key] = {text};
    return lists;
}

std::string firstAnswer(const AnswerPairs& answers) { return answers.empty() ? "" : answers.front().second; }

// The AskUserQuestion reply: the tool input with the answers folded in.
std::string askUserQuestionBody(const QuestionRequest& question, const std::map<std::string, std::string>& byKey,
                                const std::optional<std::string>& answer) {
    return StatusReplies::askUserQuestionAllow(StatusReplies::askUserQuestionUpdatedInput(
        question.event, byKey, answer, StatusDriverAsks::originalAskUserQuestions(question.event)));
}

// After the user's answer has gone out: the engine hears of it and of the ask's end, a merged
// subagent waiting on the ask goes back to work, and the next held ask shows.
void settleAnsweredQuestion(StatusDriver& driver, const QuestionRequest& question, const std::string& cardId) {
    driver.promptInput(StatusInput::humanAnswered(), cardId);
    driver.promptInput(StatusInput::promptResolved(question.promptId), cardId);
    if (!question.isCodexAppServer()) {
        const bool hidden = StatusDriverRouting::isHiddenSubsessionAsk(question.event);
        driver.resolveMergedSubagentAfterUI(cardId, question.event.agentId, AgentActivity::working, false,
                                            std::nullopt, false, hidden);
    }
    driver.driverShowNextPending();
    driver.driverRefresh();
}

} // namespace

std::optional<std::size_t> StatusDriver::queuedPermissionIndex(const std::optional<std::string>& promptId) {
    const std::vector<PermissionRequest>& queue = readPermissionQueue();
    if (!promptId) return queue.empty() ? std::nullopt : std::optional<std::size_t>(0);
    auto found = std::find_if(queue.begin(), queue.end(),
                              [&](const PermissionRequest& permission) { return permission.promptId == *promptId; });
    if (found == queue.end()) return std::nullopt;
    return static_cast<std::size_t>(found - queue.begin());
}

std::optional<std::size_t> StatusDriver::queuedQuestionIndex(const std::optional<std::string>& promptId) {
    const std::vector<QuestionRequest>& queue = readQuestionQueue();
    if (!promptId) return queue.empty() ? std::nullopt : std::optional<std::size_t>(0);
    auto found = std::find_if(queue.begin(), queue.end(),
                              [&](const QuestionRequest& question) { return question.promptId == *promptId; });
    if (found == queue.end()) return std::nullopt;
    return static_cast<std::size_t>(found - queue.begin());
}

void StatusDriver::approvePermission(bool always, const std::optional<std::string>& promptId) {
    const std::optional<std::size_t> index = queuedPermissionIndex(promptId);
    if (!index) return;
    const PermissionRequest ask = permissionQueue()[*index];
    const AlwaysAllowKeeper keeper = alwaysAllowKeeper(ask.event);
    // An "Always" that nobody would keep is not passed off as an allow: the ask stays held.
    if (always && keeper == AlwaysAllowKeeper::nobody) return;
    const bool isCodex = StatusDriverRouting::isCodexEvent(ask.event);

    if (always && isCodex && !persistCodexAlwaysAllowRule(ask.event)) {
        // The ask stays held where it is; the approval card shows the failure through the two flags.
        if (auto held = queuedPermissionIndex(ask.promptId)) permissionQueue()[*held].persistenceFailed = true;
        const bool canPersist = canPersistCodexAlwaysAllowRule(ask.event);
        if (auto held = queuedPermissionIndex(ask.promptId)) {
            permissionQueue()[*held].allowsPersistentApproval = canPersist;
        }
        return;
    }

    // Storing the rule may have let the store change the queue: find the ask again.
    const std::optional<std::size_t> position = isCodex && always ? queuedPermissionIndex(ask.promptId) : index;
    if (!position) return;
    permissionQueue().erase(permissionQueue().begin() + static_cast<std::ptrdiff_t>(*position));

    const std::string cardId = sessionKey(ask.event);
    driverPermissionsDrained(cardId);

    std::string body = AllowReply::once(ask.event);
    // A Codex approval lasts through the rule stored above, so its reply is the plain allow, and so
    // is the reply of an agent that would take nothing more from it.
    if (always && keeper == AlwaysAllowKeeper::agent && !isCodex) body = StatusReplies::alwaysAllow(ask.event);
    // Remembered before the answer goes, so the agent's very next call finds it.
    if (always && keeper == AlwaysAllowKeeper::app) driverRememberAlwaysAllow(ask.event);
    answerPermission(ask, body);

    promptInput(StatusInput::humanAnswered(), cardId);
    promptInput(StatusInput::promptResolved(ask.promptId), cardId);
    resolveMergedSubagentAfterUI(cardId, ask.event.agentId, AgentActivity::working, false, ask.event.toolName, false,
                                 StatusDriverRouting::isHiddenSubsessionAsk(ask.event));
    driverShowNextPending();
    driverRefresh();
}

void StatusDriver::denyPermission(const std::optional<std::string>& promptId) {
    const std::optional<std::size_t> index = queuedPermissionIndex(promptId);
    if (!index) return;
    const PermissionRequest ask = permissionQueue()[*index];
    permissionQueue().erase(permissionQueue().begin() + static_cast<std::ptrdiff_t>(*index));

    const std::string cardId = sessionKey(ask.event);
    driverPermissionsDrained(cardId);
    answerPermission(ask, StatusReplies::deny());

    promptInput(StatusInput::humanAnswered(), cardId);
    promptInput(StatusInput::promptResolved(ask.promptId), cardId);
    resolveMergedSubagentAfterUI(cardId, ask.event.agentId, AgentActivity::working, true, std::nullopt,
                                 !StatusReplies::turnGoesOnAfterDeny(ask.event),
                                 StatusDriverRouting::isHiddenSubsessionAsk(ask.event));
    driverRepointActiveSession(cardId);
    driverShowNextPending();
    driverRefresh();
}

void StatusDriver::answerQuestion(const std::string& answer, const std::optional<std::string>& promptId) {
    const std::optional<std::size_t> index = queuedQuestionIndex(promptId);
    if (!index) return;
    const QuestionRequest question = questionQueue()[*index];

    if (question.isCodexCLI()) {
        // The CLI channel takes answers only in the multi-answer form, for a single-item ask.
        if (!question.askUserQuestionState || question.askUserQuestionState->items.size() != 1) return;
        answerQuestionMulti({{question.question.question, answer}}, question.promptId);
        return;
    }
    // Asks with several questions are answered through the multi-answer form only.
    if (question.askUserQuestionState && (question.isFromPermission || question.isCodexAppServer())) return;

    questionQueue().erase(questionQueue().begin() + static_cast<std::ptrdiff_t>(*index));
    const std::string cardId = sessionKey(question.event);

    if (question.isCodexAppServer()) {
        resolveCodexAppServerQuestion(question, QuestionResolution::Answers{{singleAnswerKey(question), {answer}}});
        settleAnsweredQuestion(*this, question, cardId);
        return;
    }

    const std::string body = question.isFromPermission
                                 ? askUserQuestionBody(question, {{singleAnswerKey(question), answer}}, answer)
                                 : StatusReplies::notificationAnswer(answer);
    answerQuestion(question, body);
    settleAnsweredQuestion(*this, question, cardId);
}

void StatusDriver::answerQuestionMulti(const std::vector<std::pair<std::string, std::string>>& answers,
                                       const std::optional<std::string>& promptId) {
    const std::optional<std::size_t> index = queuedQuestionIndex(promptId);
    if (!index) return;
    const QuestionRequest question = questionQueue()[*index];
    const std::optional<AskUserQuestionState>& state = question.askUserQuestionState;

    if (question.isCodexCLI()) {
        // The question stays queued: its end belongs to the Codex integration.
        codexCLISubmit(state ? asAnswerLists(answersByItem(*state, answers)) : QuestionResolution::Answers{},
                       question.promptId);
        return;
    }

    questionQueue().erase(questionQueue().begin() + static_cast<std::ptrdiff_t>(*index));
    const std::string cardId = sessionKey(question.event);
    const std::map<std::string, std::string> byKey =
        state ? answersByItem(*state, answers)
              : std::map<std::string, std::string>{{singleAnswerKey(question), firstAnswer(answers)}};

    if (question.isCodexAppServer()) {
        resolveCodexAppServerQuestion(question, asAnswerLists(byKey));
        settleAnsweredQuestion(*this, question, cardId);
        return;
    }

    std::string body;
    if (question.isFromPermission) {
        const std::optional<std::string> first =
            answers.empty() ? std::nullopt : std::optional<std::string>(answers.front().second);
        body = askUserQuestionBody(question, byKey, first);
    } else {
        body = StatusReplies::notificationAnswer(firstAnswer(answers));
    }
    answerQuestion(question, body);
    settleAnsweredQuestion(*this, question, cardId);
}

void StatusDriver::skipQuestion(const std::optional<std::string>& promptId) {
    const std::optional<std::size_t> index = queuedQuestionIndex(promptId);
    if (!index) return;
    const QuestionRequest question = questionQueue()[*index];

    if (question.isCodexCLI()) {
        codexCLIReturnToCodex(question.promptId);
        return;
    }

    questionQueue().erase(questionQueue().begin() + static_cast<std::ptrdiff_t>(*index));
    const std::string cardId = sessionKey(question.event);
    if (question.isCodexAppServer()) {
        resolveCodexAppServerQuestion(question, std::nullopt);
    } else {
        answerQuestion(question,
                       question.isFromPermission ? StatusReplies::deny() : StatusReplies::notificationSkipped());
    }

    // Skipping is no answer, so no human-answered input.
    promptInput(StatusInput::promptResolved(question.promptId), cardId);
    resolveMergedSubagentAfterUI(cardId, question.event.agentId, AgentActivity::working, true, std::nullopt, false,
                                 StatusDriverRouting::isHiddenSubsessionAsk(question.event));
    driverShowNextPending();
    driverRefresh();
}

void StatusDriver::dismissQuestionPrompt(const std::optional<std::string>& promptId) {
    const std::optional<std::size_t> index = queuedQuestionIndex(promptId);
    if (!index) return;
    const QuestionRequest question = readQuestionQueue()[*index];
    const std::string cardId = sessionKey(question.event);

    driverQuestionDismissed(true, question.promptId);
    drainQuestions(cardId, question.promptId, "ui-dismissal", QuestionDrainDisposition::requeue, {}, false);
    clearPromptEngagement(question.promptId);
    driverShowNextPending();
    driverRefresh();
}

} // namespace torvel
