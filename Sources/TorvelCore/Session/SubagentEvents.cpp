/*
 * Applies the hook events of a subagent to the snapshot of its parent session. Both public
 * overloads lead to handleOnParent, which first settles late events of reaped subagents and then
 * picks a handler by event name. The handlers share the parent's subagent entries and its set of
 * closed ids: a closed id is ignored by most of them until a start, or a prompt that may reopen
 * it, clears the mark. Handlers also accept a null parent, for which only the side effects remain.
 */
#include "TorvelCore/Session/SubagentEvents.h"

#include "TorvelCore/Session/HookMetadata.h"
#include "TorvelCore/Session/QuestionPayload.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <array>

namespace torvel {

namespace {

using SessionMap = std::map<std::string, SessionSnapshot>;

constexpr std::array<std::string_view, 2> agentTypeKeys = {"agent_type", "agentType"};
constexpr std::array<std::string_view, 5> notificationTextKeys = {"message", "text", "summary", "status", "detail"};
constexpr std::string_view fallbackAgentType = "Agent";
// Written by showSubagentTool and compared in endSubagent, which clears the parent's tool only
// when it finds this name. It is separate from the fallback type, though the text is the same.
constexpr std::string_view subagentToolName = "Agent";
constexpr std::string_view legacyQuestionPrefix = "legacy:question:";

SessionSnapshot* parentIn(SessionMap& sessions, const std::string& sessionId) {
    const auto found = sessions.find(sessionId);
    return found == sessions.end() ? nullptr : &found->second;
}

// Accepts a null parent, so callers can look up an entry without checking the parent first.
SubagentState* subagentIn(SessionSnapshot* parent, const std::string& agentId) {
    if (!parent) return nullptr;
    const auto found = parent->subagents.find(agentId);
    return found == parent->subagents.end() ? nullptr : &found->second;
}

std::string agentType(const HookEvent& event) {
    return firstStringFromDict(event.rawJSON, agentTypeKeys).value_or(std::string(fallbackAgentType));
}

bool isAtRest(const SessionSnapshot* parent) { return parent && parent->isAtRest(); }

bool isAsking(const SessionSnapshot* parent) { return parent && parent->status == AgentActivity::needsInput; }

// Only clears the marks; the caller creates the entry afterwards. Without this step ensureSubagent
// would go on refusing the id.
void reopen(SessionSnapshot* parent, const std::string& agentId) {
    if (!parent) return;
    parent->closedSubagentIds.erase(agentId);
    parent->reapedSubagentDeaths.erase(agentId);
}

// An empty description also replaces the old one, so text from an earlier tool does not stay
// beside the new name.
void showSubagentTool(SessionSnapshot* parent, std::optional<std::string> description) {
    if (!parent) return;
    parent->currentTool = std::string(subagentToolName);
    parent->toolDescription = std::move(description);
}

void stampActivity(SessionSnapshot* parent, const StatusEngine& engine) {
    if (parent) parent->lastActivity = engine.clock()();
}

// Keeps the parent card working while a subagent works.
void holdParentWorking(SessionSnapshot* parent, const HookEvent& event, const StatusEngine& engine) {
    if (!parent) return;
    if (StatusDriverRouting::isFoldedChild(event)) {
        // A folded child is a session of its own: the parent follows it as a child task.
        const std::string child = StatusDriverRouting::foldedAsker(event).value_or(std::string());
        engine.apply(StatusInput::childTaskWorked(child), *parent);
    } else if (parent->status == AgentActivity::needsInput) {
        // The parent keeps asking: work by a subagent must not hide a prompt the user still has to
        // answer.
        parent->claudeAgentListOnly = false;
    } else {
        // On a parent that is not asking, live authority only drops the agent-list flag, so this
        // is the plain move to working.
        engine.applyTurnActivity(*parent);
    }
}

// Makes sure the parent holds an entry for the subagent; false for a subagent that has ended.
bool ensureSubagent(SessionSnapshot* parent, const std::string& agentId, const HookEvent& event,
                    const TorvelClock& clock) {
    // A null parent counts as success, so that callers go on to the side effects that do not need
    // a snapshot.
    if (!parent) return true;
    // Checked before the entry is created, so an event arriving after the end cannot bring the
    // subagent back.
    if (parent->closedSubagentIds.contains(agentId)) return false;
    if (!parent->subagents.contains(agentId)) {
        parent->subagents.emplace(agentId, SubagentState(agentId, agentType(event), clock));
    }
    return true;
}

// A start overrides an earlier end: it clears the closed mark and replaces any entry under the
// same id with a fresh one, dropping the tool and status held there.
void startSubagent(SessionSnapshot* parent, const std::string& sessionId, const std::string& agentId,
                   const HookEvent& event, const StatusEngine& engine, std::vector<SideEffect>& effects) {
    const std::string type = agentType(event);
    reopen(parent, agentId);
    if (parent) parent->subagents.insert_or_assign(agentId, SubagentState(agentId, type, engine.clock()));
    // A parent that shows a tool of its own, runs background work or asks keeps what it shows.
    const bool holds =
        parent && (parent->isAtRest() || (parent->status == AgentActivity::working && !parent->currentTool));
    // The condition is evaluated before this point because holdParentWorking may change the
    // parent's status.
    if (holds) {
        holdParentWorking(parent, event, engine);
        showSubagentTool(parent, type);
    }
    stampActivity(parent, engine);
    // Pushed whether or not the parent exists or changes what it shows.
    effects.push_back(SideEffect::setActiveSession(sessionId));
}

void promptSubagent(SessionSnapshot* parent, const std::string& sessionId, const std::string& agentId,
                    const HookEvent& event, const StatusEngine& engine, std::vector<SideEffect>& effects) {
    // Must come before ensureSubagent. When the prompt does not reopen a closed id, the call below
    // returns false and the event leaves no activity stamp and no side effect.
    if (shouldReopenCursorSubagentOnPrompt(event, parent)) {
        reopen(parent, agentId);
    }
    if (!ensureSubagent(parent, agentId, event, engine.clock())) return;
    if (SubagentState* subagent = subagentIn(parent, agentId)) {
        subagent->status = AgentActivity::working;
        subagent->recordEvent(engine.clock()());
    }
    // The subagent's own entry is already marked working above; an asking parent keeps its status,
    // tool and description.
    if (parent && !isAsking(parent)) {
        holdParentWorking(parent, event, engine);
        const SubagentState* subagent = subagentIn(parent, agentId);
        showSubagentTool(parent, subagent ? std::optional<std::string>(subagent->agentType) : std::nullopt);
    }
    stampActivity(parent, engine);
    effects.push_back(SideEffect::setActiveSession(sessionId));
}

// The id is closed even if no entry existed, so an end that arrives before other events still
// blocks them. With two subagents running, the first end leaves the "Agent" tool on the parent and
// the second clears it.
void endSubagent(SessionSnapshot* parent, const std::string& agentId,
                 const StatusEngine& engine) {
    if (!parent) return;
    parent->subagents.erase(agentId);
    parent->closedSubagentIds.insert(agentId);
    // The parent's "Agent" tool stood for its subagents; a tool of its own stays.
    if (parent->subagents.empty() && parent->status == AgentActivity::working &&
        parent->currentTool == std::optional<std::string>(subagentToolName)) {
        // Only the tool display is cleared; the parent's working status is left as it is.
        parent->currentTool.reset();
        parent->toolDescription.reset();
    }
    stampActivity(parent, engine);
}

// Records the tool on the subagent's entry only. The parent may move to working, but its own tool
// and description are not replaced by the subagent's.
void startSubagentTool(SessionSnapshot* parent, const std::string& agentId,
                       const HookEvent& event, const StatusEngine& engine) {
    if (!ensureSubagent(parent, agentId, event, engine.clock())) return;
    if (SubagentState* subagent = subagentIn(parent, agentId)) {
        subagent->status = AgentActivity::working;
        subagent->currentTool = event.toolName;
        subagent->toolDescription = event.toolDescription();
        subagent->recordEvent(engine.clock()());
    }
    if (parent && !isAsking(parent)) {
        holdParentWorking(parent, event, engine);
    }
    stampActivity(parent, engine);
}

// Moves the finished tool from the subagent's entry into the parent's history. The parent's status
// is not touched here.
void endSubagentTool(SessionSnapshot* parent, const std::string& agentId,
                     const HookEvent& event, bool success, std::int64_t maxHistory, const StatusEngine& engine) {
    if (!ensureSubagent(parent, agentId, event, engine.clock())) return;
    SubagentState* subagent = subagentIn(parent, agentId);
    // After ensureSubagent succeeds, the entry can be missing only when the parent is null, so the
    // code below uses the parent without another check.
    if (!subagent) {
        stampActivity(parent, engine);
        return;
    }
    // The tool name comes from the entry, not from the event. As it is reset below, a second
    // finish without a new start in between adds neither to the count nor to the history.
    if (subagent->currentTool) {
        parent->totalToolCallCount += 1;
        parent->toolHistory.emplace_back(*subagent->currentTool, subagent->toolDescription, engine.clock()(), success,
                                         subagent->agentType);
        // One record is added per call, so dropping the oldest one is enough to hold the limit:
        // with maxHistory 50, a 51st record pushes out the first. totalToolCallCount keeps growing
        // regardless.
        if (static_cast<std::int64_t>(parent->toolHistory.size()) > maxHistory) {
            parent->toolHistory.erase(parent->toolHistory.begin());
        }
    }
    // Finishing a tool does not finish the subagent; it counts as working until an end event
    // removes it.
    subagent->status = AgentActivity::working;
    subagent->currentTool.reset();
    subagent->toolDescription.reset();
    subagent->recordEvent(engine.clock()());
    stampActivity(parent, engine);
}

void subagentReplied(SessionSnapshot* parent, const std::string& agentId,
                     const HookEvent& event, const StatusEngine& engine) {
    if (!ensureSubagent(parent, agentId, event, engine.clock())) return;
    if (SubagentState* subagent = subagentIn(parent, agentId)) {
        subagent->status = AgentActivity::working;
        subagent->recordEvent(engine.clock()());
    }
    stampActivity(parent, engine);
    // Only a resting parent is moved. One that is working or asking keeps its state, and just its
    // activity time advances.
    if (isAtRest(parent)) holdParentWorking(parent, event, engine);
}

// Handles a notification in two steps: its text, if any, becomes the description on both cards,
// then a question opens a prompt on the parent. Any other notification merely wakes a resting
// parent.
void subagentNotified(SessionSnapshot* parent, const std::string& sessionId, const std::string& agentId,
                      const HookEvent& event, const StatusEngine& engine, std::vector<SideEffect>& effects) {
    if (!ensureSubagent(parent, agentId, event, engine.clock())) return;
    if (SubagentState* subagent = subagentIn(parent, agentId)) subagent->recordEvent(engine.clock()());
    stampActivity(parent, engine);

    const std::optional<std::string> text = firstStringFromEvent(event, notificationTextKeys, true);
    // Blank text is skipped so that it does not wipe a useful description.
    if (text && !Text::isBlank(*text) && parent) {
        parent->toolDescription = text;
        if (SubagentState* subagent = subagentIn(parent, agentId)) subagent->toolDescription = text;
    }

    if (QuestionPayload::from(event)) {
        if (parent) {
            // The question replaces any permission the parent was showing.
            std::erase_if(parent->openPrompts,
                          [](const OpenPrompt& prompt) { return prompt.kind == PromptKind::permission; });
            OpenPrompt prompt;
            // Without a tool use id the prompt id is built from the session: "s1" gives
            // "legacy:question:s1". Such questions from different subagents of one session
            // therefore share an id.
            prompt.id = event.toolUseId.value_or(std::string(legacyQuestionPrefix) + sessionId);
            prompt.kind = PromptKind::question;
            prompt.origin = PromptOrigin::socket;
            prompt.openedAt = engine.clock()();
            engine.apply(StatusInput::promptOpened(prompt), *parent);
            if (SubagentState* subagent = subagentIn(parent, agentId)) subagent->status = AgentActivity::needsInput;
        }
        // Outside the parent check, so a question activates the session even when its snapshot is
        // not found.
        effects.push_back(SideEffect::setActiveSession(sessionId));
        return;
    }
    if (isAtRest(parent)) {
        holdParentWorking(parent, event, engine);
        if (SubagentState* subagent = subagentIn(parent, agentId)) {
            subagent->status = AgentActivity::working;
        }
    }
}

// The names for which handleOnParent looks for a recorded death before dispatching. Start, prompt
// and PreToolUse events are not among them.
bool isLateEventOfReapedSubagent(std::string_view eventName) {
    return eventName == "PostToolUse" || eventName == "PostToolUseFailure" || eventName == "SubagentStop" ||
           eventName == "Stop" || eventName == "SessionEnd";
}

} // namespace

// Looks for the source in falling order of precision: an explicit flag, the event's supported
// source, the normalized raw field, then the session's source. The session is asked only when the
// event names no source, so an event from another source is not overruled by a Cursor session. No
// source at all gives false.
bool shouldReopenCursorSubagentOnPrompt(const HookEvent& event, const SessionSnapshot* session) {
    if (JSONReading::boolean(event.rawJSON, "_cursor_subagent") == true) return true;
    std::optional<std::string> source = event.supportedSource();
    if (!source) source = SessionSnapshot::normalizedSupportedSource(JSONReading::string(event.rawJSON, "source"));
    if (!source && session) source = session->source;
    return source == std::optional<std::string>("cursor") || source == std::optional<std::string>("cursor-cli");
}

namespace {

bool handleOnParent(SessionSnapshot* parent, const std::string& sessionId, const std::string& agentId,
                    const std::string& eventName, const HookEvent& event, std::int64_t maxHistory,
                    const StatusEngine& engine, std::vector<SideEffect>& effects) {
    // Runs for every event name, so the parent may have been updated even when this function
    // returns false.
    if (parent) parent->observeSubagentProgressHook(agentId, eventName, agentType(event));

    if (isLateEventOfReapedSubagent(eventName)) {
        if (parent) {
            const auto death = parent->reapedSubagentDeaths.find(agentId);
            if (death != parent->reapedSubagentDeaths.end()) {
                // A finished tool call proves the subagent was alive after all.
                if (eventName == "PostToolUse" || eventName == "PostToolUseFailure") {
                    // The type recorded at death is used, because the late event may carry none
                    // and would then fall back to "Agent".
                    const std::string type = death->second.agentType;
                    parent->subagents.insert_or_assign(agentId, SubagentState(agentId, type, engine.clock()));
                }
                // Applied before the dispatch below, so endSubagent and endSubagentTool work on a
                // parent that already reflects the completion.
                engine.applyCompletionFromReapedSubagent(agentId, *parent, engine.clock()());
            }
        }
    }

    if (eventName == "SubagentStart" || eventName == "SessionStart") {
        startSubagent(parent, sessionId, agentId, event, engine, effects);
    } else if (eventName == "UserPromptSubmit") {
        promptSubagent(parent, sessionId, agentId, event, engine, effects);
    } else if (eventName == "SubagentStop" || eventName == "Stop" || eventName == "SessionEnd") {
        endSubagent(parent, agentId, engine);
    } else if (eventName == "PreToolUse") {
        startSubagentTool(parent, agentId, event, engine);
    } else if (eventName == "PostToolUse" || eventName == "PostToolUseFailure") {
        endSubagentTool(parent, agentId, event, eventName == "PostToolUse", maxHistory, engine);
    } else if (eventName == "AfterAgentResponse") {
        subagentReplied(parent, agentId, event, engine);
    } else if (eventName == "Notification") {
        subagentNotified(parent, sessionId, agentId, event, engine, effects);
    } else {
        // Tells the caller that the name has no handler here. A known name gives true even when
        // its handler ignored a closed subagent.
        return false;
    }
    return true;
}

} // namespace

bool handleSubagentEvent(SessionSnapshot& parent, const std::string& sessionId, const std::string& agentId,
                         const std::string& eventName, const HookEvent& event, std::int64_t maxHistory,
                         const StatusEngine& engine, std::vector<SideEffect>& effects) {
    return handleOnParent(&parent, sessionId, agentId, eventName, event, maxHistory, engine, effects);
}

// An unknown session id becomes a null parent, not an error: a start still returns true and pushes
// its side effect, but no session is created.
bool handleSubagentEvent(SessionMap& sessions, const std::string& sessionId, const std::string& agentId,
                         const std::string& eventName, const HookEvent& event, std::int64_t maxHistory,
                         const StatusEngine& engine, std::vector<SideEffect>& effects) {
    return handleOnParent(parentIn(sessions, sessionId), sessionId, agentId, eventName, event, maxHistory, engine,
                          effects);
}

} // namespace torvel
