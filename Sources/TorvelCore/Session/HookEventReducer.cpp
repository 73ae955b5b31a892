#include "TorvelCore/Session/HookEventReducer.h"

#include "TorvelCore/Claude/MachineStartedTurn.h"
#include "TorvelCore/Cline/ClineHookEvents.h"
#include "TorvelCore/Codex/CodexInjectedContext.h"
#include "TorvelCore/Cursor/CursorSessionFolding.h"
#include "TorvelCore/Session/HookMetadata.h"
#include "TorvelCore/Session/PermissionNotice.h"
#include "TorvelCore/Session/QuestionPayload.h"
#include "TorvelCore/Session/SessionRestart.h"
#include "TorvelCore/Status/Done/DoneMarker.h"
#include "TorvelCore/Session/SubagentEvents.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

namespace torvel {

namespace {

using SessionMap = std::map<std::string, SessionSnapshot>;
using Effects = std::vector<SideEffect>;

constexpr std::string_view defaultSessionKey = "default";
constexpr std::string_view subagentToolName = "Agent";
constexpr std::string_view compactionDescription = "Compacting context\u2026";
constexpr std::string_view replyPlaceholder = "[\u56de\u590d\u5b8c\u6210]";
constexpr std::string_view legacyQuestionPrefix = "legacy:question:";

constexpr std::array<std::string_view, 7> promptKeys = {"prompt", "user_prompt", "userPrompt", "message",
                                                        "input",  "content",     "text"};
constexpr std::array<std::string_view, 2> replyKeys = {"text", "message"};
// Kimi names its reply "response_text".
constexpr std::array<std::string_view, 5> turnEndReplyKeys = {"last_assistant_message", "text", "message", "summary",
                                                              "response_text"};
constexpr std::array<std::string_view, 5> notificationKeys = {"message", "text", "summary", "status", "detail"};

// One reducer call: the card, the event and what stays fixed for the call.
struct Reduction {
    SessionSnapshot& held;
    const HookEvent& event;
    std::int64_t maxHistory;
    const StatusEngine& engine;
    std::string key;
    // Compared with many names, so held as a view: a comparison of another length costs nothing.
    std::string_view name;
    Effects effects;
    bool remoteAtArrival = false;
    bool askingBefore = false;
    bool machineWake = false;

    SessionSnapshot* card() { return &held; }

    TimePoint now() const { return engine.clock()(); }

    void clearTool() {
        if (SessionSnapshot* session = card()) {
            session->currentTool.reset();
            session->toolDescription.reset();
        }
    }

    // The card keeps showing what it asks about; an event that ended the ask (an agent's own ask,
    // told of) clears it as any other.
    void clearToolUnlessAsking() {
        const SessionSnapshot* session = card();
        if (!askingBefore || (session && session->status != AgentActivity::needsInput)) clearTool();
    }

    // The compaction is over: what the card showed for it does not stand for the rest of the turn.
    void endCompaction() {
        SessionSnapshot* session = card();
        if (session && session->toolDescription == compactionDescription) session->toolDescription.reset();
    }

    bool hasWorkingSubagents() {
        SessionSnapshot* session = card();
        if (!session) return false;
        return std::any_of(session->subagents.begin(), session->subagents.end(), [](const auto& entry) {
            const AgentActivity status = entry.second.status;
            return status == AgentActivity::working || status == AgentActivity::workingBackground ||
                   status == AgentActivity::needsInput;
        });
    }

    // While subagents work the parent shows them as its tool.
    void showSubagentsUnlessAsking() {
        SessionSnapshot* session = card();
        if (session && !askingBefore && !session->currentTool) session->currentTool = std::string(subagentToolName);
    }

    bool sourceIs(std::initializer_list<std::string_view> sources) {
        SessionSnapshot* session = card();
        if (!session) return false;
        return std::find(sources.begin(), sources.end(), session->source) != sources.end();
    }

    // Records the turn's reply; without one, a prompt left unanswered gets a placeholder reply.
    // Whether a message was appended.
    bool recordTurnEndReply(const std::optional<std::string>& reply) {
        SessionSnapshot* session = card();
        if (!session) return false;
        if (reply) {
            session->lastAssistantMessage = reply;
            // The transcript can bring the turn's reply before its hook does: it is shown once.
            const std::vector<ChatMessage>& messages = session->recentMessages;
            if (messages.empty() || messages.back().isUser || messages.back().text != *reply) {
                session->addRecentMessage(ChatMessage(false, *reply), SessionSnapshot::recentMessageWindow);
            }
            return true;
        }
        if (!session->lastAssistantMessage && !session->recentMessages.empty() &&
            session->recentMessages.back().isUser) {
            session->addRecentMessage(ChatMessage(false, std::string(replyPlaceholder)),
                                      SessionSnapshot::recentMessageWindow);
            return true;
        }
        return false;
    }

    void reducePrompt() {
        if (SessionSnapshot* session = card()) {
            session->interrupted = false;
            session->declaredDone = false;
            session->taskRoundEnded = false;
        }
        clearTool();
        // A Cursor session that was folded away as a closed sub-session is its own card again.
        if (sourceIs({"cursor", "cursor-cli"})) card()->closedSubagentIds.erase(key);

        const std::optional<std::string> prompt = firstStringFromEvent(event, promptKeys, true);
        machineWake = SessionSnapshot::isMachineWokenTurn(
            prompt ? std::optional<std::string_view>(*prompt) : std::nullopt,
            event.agentId ? std::optional<std::string_view>(*event.agentId) : std::nullopt);
        SessionSnapshot* session = card();
        if (session) session->turnStartedByHuman = !machineWake;
        if (!prompt || !session) return;

        // The app's own answer to a Codex question is not something the user said, and neither is
        // the prompt of a turn Claude Code started itself: the card keeps the user's own prompt.
        const bool injectedReply = session->source == "codex" && CodexInjectedContext::isQuestionReply(*prompt);
        if (!injectedReply && !MachineStartedTurn::isMachinePrompt(*prompt)) {
            session->lastUserPrompt = prompt;
            // A prompt that got no reply is replaced, not stacked.
            if (!session->recentMessages.empty() && session->recentMessages.back().isUser) {
                session->recentMessages.pop_back();
            }
            session->addRecentMessage(ChatMessage(true, *prompt), SessionSnapshot::recentMessageWindow);
        }
        if (!Text::isBlank(*prompt) && !machineWake) session->lastRealInteractionAt = now();
    }

    void recordToolHistory(bool success) {
        SessionSnapshot* session = card();
        if (!session || !session->currentTool) return;
        session->recordTool(*session->currentTool, session->toolDescription, success, std::nullopt, maxHistory,
                            engine.clock());
    }

    void reduceStop() {
        const bool interruptedByReason = StatusEngine::wasInterrupted(event);
        const bool working = hasWorkingSubagents();

        // A Cursor sub-session's own stop closes it as a subagent of its parent conversation.
        if (!working && sourceIs({"cursor", "cursor-cli"})) {
            SessionSnapshot* session = card();
            const std::optional<std::string>& transcript = session->transcriptPath;
            if (CursorSessionFolding::foldTarget(key, transcript ? std::optional<std::string_view>(*transcript)
                                                                 : std::nullopt)) {
                session->closedSubagentIds.insert(key);
                session->cliPid.reset();
                session->cliStartTime.reset();
            }
        }

        const std::optional<std::string> reply = firstStringFromEvent(event, turnEndReplyKeys, true);
        const bool appendedReply = recordTurnEndReply(reply);
        if (SessionSnapshot* session = card()) session->declaredDone = reply && DoneMarker::declares(*reply);

        SessionSnapshot* session = card();
        const std::optional<std::string> lastUserMessage = event.string("last_user_message");
        if (session && !session->lastUserPrompt && lastUserMessage) {
            session->lastUserPrompt = lastUserMessage;
            // The prompt goes before the reply it led to; with no reply recorded for this turn it
            // is the newest message, after any older reply.
            const std::size_t count = session->recentMessages.size();
            const std::size_t position = appendedReply && count > 0 ? count - 1 : count;
            session->insertRecentMessage(ChatMessage(true, *lastUserMessage), position,
                                         SessionSnapshot::recentMessageWindow);
        }

        if (!working) {
            if (SessionSnapshot* stopped = card()) stopped->interrupted = interruptedByReason;
            clearTool();
            effects.push_back(SideEffect::enqueueCompletion(key));
        } else {
            showSubagentsUnlessAsking();
        }
    }

    void reduceTaskRoundComplete() {
        if (SessionSnapshot* session = card()) session->interrupted = ClineHookEvents::endsRoundInterrupted(event.eventName);
        clearTool();
        recordTurnEndReply(firstStringFromEvent(event, turnEndReplyKeys, true));
        if (sourceIs({"cline"})) card()->taskRoundEnded = true;
        effects.push_back(SideEffect::enqueueCompletion(key));
    }

    void reduceAfterAgentResponse() {
        const std::optional<std::string> reply = firstStringFromEvent(event, replyKeys, true);
        if (SessionSnapshot* session = card(); session && reply && !reply->empty()) {
            session->lastAssistantMessage = reply;
            session->addRecentMessage(ChatMessage(false, *reply), SessionSnapshot::recentMessageWindow);
        }
        const bool working = hasWorkingSubagents();
        SessionSnapshot* session = card();
        if (!session || !SessionSnapshot::ideCompletionSources().contains(session->source)) return;
        if (!working) {
            clearTool();
            effects.push_back(SideEffect::enqueueCompletion(key));
        } else {
            showSubagentsUnlessAsking();
        }
    }

    void reduceNotification() {
        const std::optional<std::string> text = firstStringFromEvent(event, notificationKeys, true);
        SessionSnapshot* session = card();
        if (session && text && !Text::isBlank(*text)) session->toolDescription = text;
        if (!session || !QuestionPayload::from(event)) return;

        // A question replaces any permission the card was showing.
        std::erase_if(session->openPrompts,
                      [](const OpenPrompt& prompt) { return prompt.kind == PromptKind::permission; });
        OpenPrompt prompt;
        prompt.id = event.toolUseId.value_or(std::string(legacyQuestionPrefix) + key);
        prompt.kind = PromptKind::question;
        prompt.origin = PromptOrigin::socket;
        prompt.openedAt = now();
        // The hook's own effects already present the new ask, so the opening's are not added.
        engine.apply(StatusInput::promptOpened(prompt), *session);
    }

    // Returns false when the event ends the call without the tail.
    bool dispatch() {
        SessionSnapshot* session = card();
        if (name == "UserPromptSubmit") {
            reducePrompt();
        } else if (name == "PreToolUse") {
            if (session) {
                session->declaredDone = false;
                if (!askingBefore) {
                    session->currentTool = event.toolName;
                    session->toolDescription = event.toolDescription();
                }
            }
        } else if (name == "PostToolUse" || name == "PostToolUseFailure") {
            recordToolHistory(name == "PostToolUse");
            clearToolUnlessAsking();
        } else if (name == "PermissionDenied") {
            clearToolUnlessAsking();
        } else if (name == "SubagentStart") {
            if (session && !askingBefore) {
                session->currentTool = std::string(subagentToolName);
                session->toolDescription = event.string("agent_type");
            }
        } else if (name == "SubagentStop") {
            clearToolUnlessAsking();
        } else if (name == "AgentTurnEnded") {
            clearToolUnlessAsking();
            recordTurnEndReply(StatusEngine::agentTurnEndReply(event));
        } else if (name == "AfterAgentResponse") {
            reduceAfterAgentResponse();
        } else if (name == "TaskRoundComplete") {
            reduceTaskRoundComplete();
        } else if (name == "Stop") {
            reduceStop();
        } else if (name == "SessionStart") {
            if (event.continuesSession()) {
                endCompaction();
            } else {
                restartSession(held, key, event, engine, remoteAtArrival, effects);
            }
        } else if (name == "SessionEnd") {
            return false;
        } else if (name == "Notification") {
            reduceNotification();
        } else if (name == "PreCompact") {
            if (session) session->toolDescription = std::string(compactionDescription);
        } else if (name == "PostCompact") {
            endCompaction();
        }
        showAnnouncedCall();
        return true;
    }

    // An ask the agent puts to the user itself: the card shows what it is about.
    void showAnnouncedCall() {
        SessionSnapshot* session = card();
        if (!session) return;
        const std::string_view source = PermissionNotice::noticeSource(event, session->source);
        if (!PermissionNotice::announcesAsk(source, name, event.rawJSON)) return;
        PermissionNotice::AskedCall call = PermissionNotice::askedCall(source, event);
        if (call.tool) session->currentTool = std::move(call.tool);
        if (call.description) session->toolDescription = std::move(call.description);
    }

    void tail() {
        SessionSnapshot* session = card();
        if (session) session->lastActivity = now();
        // A remote card's process lives on its own host: nothing here can watch it.
        if (session && session->cwd && !remoteAtArrival) effects.push_back(SideEffect::tryMonitorSession(key));
        // The start sound is for a session that starts, not for one that goes on after a compaction.
        if (!machineWake && !event.continuesSession()) effects.push_back(SideEffect::playSound(std::string(name)));
        // The finished card is not made the active one; the completion queue presents it.
        if (name == "Stop") return;
        session = card();
        if (session && !session->isAtRest()) effects.push_back(SideEffect::setActiveSession(key));
    }
};

std::string sessionKeyOf(const HookEvent& event) { return event.sessionId.value_or(std::string(defaultSessionKey)); }

} // namespace

std::vector<SideEffect> reduceEvent(SessionSnapshot& card, const HookEvent& event, std::int64_t maxHistory,
                                    const StatusEngine& engine) {
    Reduction reduction{card, event, maxHistory, engine, sessionKeyOf(event), event.normalizedName(), {}};
    const std::string& key = reduction.key;

    if (event.agentId) {
        fillMissingParentMetadataFromSubagentEvent(card, event);
    } else {
        extractMetadata(card, event);
    }
    reduction.remoteAtArrival = card.isRemote();

    // A Cline task that ended takes nothing but a new prompt or a new session.
    if (card.source == "cline" && card.taskRoundEnded && reduction.name != "SessionStart" &&
        reduction.name != "UserPromptSubmit") {
        return {};
    }

    if (event.agentId && handleSubagentEvent(card, key, *event.agentId, event.normalizedName(), event, maxHistory, engine,
                                             reduction.effects)) {
        return std::move(reduction.effects);
    }

    reduction.askingBefore = card.status == AgentActivity::needsInput;
    Effects engineEffects = engine.apply(StatusInput::hook(event), card);
    // Room for what the dispatch and the tail mostly add, so that the list is allocated once.
    reduction.effects.reserve(reduction.effects.size() + engineEffects.size() + 4);
    reduction.effects.insert(reduction.effects.end(), std::make_move_iterator(engineEffects.begin()),
                             std::make_move_iterator(engineEffects.end()));

    if (reduction.dispatch()) reduction.tail();
    return std::move(reduction.effects);
}

std::vector<SideEffect> reduceEvent(SessionMap& sessions, const HookEvent& event, std::int64_t maxHistory,
                                    const StatusEngine& engine) {
    const std::string key = sessionKeyOf(event);
    auto found = sessions.find(key);
    if (found == sessions.end()) {
        found = sessions.insert_or_assign(key, SessionSnapshot(std::nullopt, TorvelClock::system())).first;
        found->second.stampBirth(engine.clock());
    }
    return reduceEvent(found->second, event, maxHistory, engine);
}

} // namespace torvel
