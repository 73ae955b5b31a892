/*
 * Applies inputs and direct changes to the stored cards. On the main path the engine changes a
 * copy of the card and returns side effects; the copy is stored, the effects run and the display
 * is refreshed. The other methods handle turn boundaries, subagents, ticks and process exits by
 * changing the card without that path, so they run no returned effects and do not call
 * `driverRefresh` themselves. A session without a card is left alone by nearly all of them;
 * `commitTick` may store one.
 */
#include "TorvelCore/Status/Driver/StatusDriver.h"

#include "TorvelCore/Session/SubagentState.h"

#include <algorithm>
#include <functional>

namespace torvel {

namespace {

// Shown for a subagent a card knows only from its asks, and for the parent while subagents work.
constexpr const char* askOnlySubagentType = "cursor-subagent";
constexpr const char* parentOfActiveSubagentsTool = "Agent";

// A subagent waiting for input counts as active too, so it keeps the parent shown as busy with
// subagents.
bool isActive(AgentActivity status) {
    return status == AgentActivity::working || status == AgentActivity::workingBackground ||
           status == AgentActivity::needsInput;
}

// Runs `change` on a copy of the stored card and stores the copy; nothing for an unknown card.
void rewrite(std::map<std::string, SessionSnapshot>& sessions, const std::string& sessionId,
             const std::function<void(SessionSnapshot&)>& change) {
    auto card = sessions.find(sessionId);
    if (card == sessions.end()) return;
    SessionSnapshot copy = card->second;
    change(copy);
    sessions.insert_or_assign(sessionId, std::move(copy));
}

} // namespace

void StatusDriver::promptInput(const StatusInput& input, const std::string& sessionId) {
    // The store forgets a resolved prompt's draft and marks even when its card is gone.
    if (const auto* resolved = std::get_if<StatusInput::PromptResolved>(&input.value)) {
        driverPromptEnded(resolved->id);
    }
    if (std::holds_alternative<StatusInput::NeedsYouDismissed>(input.value)) {
        // The ids are read before the engine handles the dismissal, while the card still lists its
        // prompts.
        std::vector<std::string> ids;
        if (auto card = sessions().find(sessionId); card != sessions().end()) {
            for (const OpenPrompt& prompt : card->second.openPrompts) ids.push_back(prompt.id);
        }
        for (const std::string& id : ids) driverPromptEnded(id);
    }

    auto card = sessions().find(sessionId);
    if (card == sessions().end()) return;
    SessionSnapshot copy = card->second;
    const StatusEngine::Effects effects = statusEngine().apply(input, copy);
    // Stored before the effects run, so an effect that looks up the session finds the new state.
    // The other way round, this store would overwrite whatever an effect had changed on the card.
    putSession(sessionId, std::move(copy));
    for (const SideEffect& effect : effects) executeEffect(effect, sessionId);
    driverRefresh();
}

void StatusDriver::applyTurnStart(const std::string& sessionId, bool realInteraction) {
    const StatusEngine& engine = statusEngine();
    rewrite(sessions(), sessionId, [&](SessionSnapshot& card) { engine.applyTurnStart(card, realInteraction); });
}

void StatusDriver::applyTurnEnd(const std::string& sessionId, bool interrupted) {
    const StatusEngine& engine = statusEngine();
    rewrite(sessions(), sessionId, [&](SessionSnapshot& card) { engine.applyTurnEnd(card, interrupted); });
}

void StatusDriver::applyTurnActivity(const std::string& sessionId) {
    const StatusEngine& engine = statusEngine();
    rewrite(sessions(), sessionId, [&](SessionSnapshot& card) { engine.applyTurnActivity(card); });
}

// Without an agent id nothing changes. An agent the card does not know yet gets an entry with the
// ask-only type, while a known one keeps its type and tool; both activity times are set to the
// same moment.
void StatusDriver::markMergedSubagentWaiting(const std::string& sessionId, const std::optional<std::string>& agentId,
                                             AgentActivity status) {
    if (!agentId) return;
    const TorvelClock& clock = statusEngine().clock();
    rewrite(sessions(), sessionId, [&](SessionSnapshot& card) {
        auto found = card.subagents.find(*agentId);
        SubagentState subagent =
            found != card.subagents.end() ? found->second : SubagentState(*agentId, askOnlySubagentType, clock);
        subagent.status = status;
        const TimePoint at = clock();
        subagent.lastActivity = at;
        subagent.lastEventAt = at;
        card.subagents.insert_or_assign(*agentId, std::move(subagent));
    });
}

// Updates a card after one of its asks was settled. Without an agent id the ask was the parent's
// own, so the parent's turn is ended or kept going and its tool cleared. With one, that subagent's
// entry is changed, and the parent's turn and tool are touched only if no prompt is open on the
// card.
void StatusDriver::resolveMergedSubagentAfterUI(const std::string& sessionId, const std::optional<std::string>& agentId,
                                                AgentActivity subagentStatus, bool clearSubagentTool,
                                                const std::optional<std::string>& keepSubagentTool,
                                                bool idleParentWhenNoAgent, bool hiddenAsk) {
    if (!agentId) {
        auto card = sessions().find(sessionId);
        // The parent still waits on another of its asks.
        if (card != sessions().end() && !card->second.openPrompts.empty()) return;
        if (idleParentWhenNoAgent) {
            applyTurnEnd(sessionId, true);
        } else {
            applyTurnActivity(sessionId);
        }
        if (auto after = sessions().find(sessionId); after != sessions().end()) {
            after->second.currentTool.reset();
            after->second.toolDescription.reset();
        }
        return;
    }

    auto card = sessions().find(sessionId);
    if (card == sessions().end()) return;
    const bool hadOpenPrompts = !card->second.openPrompts.empty();
    SessionSnapshot copy = card->second;

    if (hiddenAsk) {
        // The entry of a hidden ask is dropped altogether, so it cannot count as active below, and
        // the label falls back to the ask-only type.
        copy.subagents.erase(*agentId);
    } else if (auto subagent = copy.subagents.find(*agentId); subagent != copy.subagents.end()) {
        subagent->second.status = subagentStatus;
        if (clearSubagentTool) {
            subagent->second.currentTool.reset();
            subagent->second.toolDescription.reset();
        } else if (keepSubagentTool) {
            subagent->second.currentTool = keepSubagentTool;
        }
    }
    // All subagents are checked, not just the one that was settled. If A turns idle while B still
    // works, the parent goes on showing the Agent tool; once B is idle too, tool and description
    // are cleared.
    const bool active = std::any_of(copy.subagents.begin(), copy.subagents.end(),
                                    [](const auto& entry) { return isActive(entry.second.status); });

    if (!hadOpenPrompts) {
        auto subagent = copy.subagents.find(*agentId);
        const std::string label = subagent != copy.subagents.end() ? subagent->second.agentType : askOnlySubagentType;
        statusEngine().applyTurnActivity(copy);
        if (active) {
            copy.currentTool = parentOfActiveSubagentsTool;
            if (!copy.toolDescription) copy.toolDescription = label;
        } else {
            copy.currentTool.reset();
            copy.toolDescription.reset();
        }
    }
    putSession(sessionId, std::move(copy));
}

// The snapshot replaces the whole card, so it must already contain every change made to the stored
// card since it was taken.
void StatusDriver::commitTick(const SessionSnapshot& snapshot, const std::string& forKey) {
    if (SessionSnapshot* card = writableSession(forKey)) {
        *card = snapshot;
        return;
    }
    putSession(forKey, snapshot);
}

// Sets the stored card to idle directly. The engine does not see this change, and the tool fields
// stay for the caller to clear.
void StatusDriver::settleCardOfExitedProcess(const std::string& sessionId) {
    const TimePoint at = now();
    auto card = sessions().find(sessionId);
    if (card == sessions().end()) return;
    card->second.setStatus(AgentActivity::idle, at);
}

void StatusDriver::settleTickedCardForItsDeath(const std::string& sessionId) {
    settleCardOfExitedProcess(sessionId);
}

void StatusDriver::convertToFailureTombstone(const std::string& sessionId) {
    const TorvelClock& clock = statusEngine().clock();
    rewrite(sessions(), sessionId, [&](SessionSnapshot& card) {
        card.isTombstone = true;
        card.cliPid.reset();
        card.cliStartTime.reset();
        card.openPrompts.clear();
        // Progress has to be migrated before the subagents are cleared, or there would be nothing
        // left to observe. Running entries are unconfirmed after that, so the step also covers
        // what the migration has just written.
        if (!card.subagents.empty() || !card.reapedSubagentDeaths.empty()) card.migrateObservedSubagentProgress();
        if (card.subagentProgress) card.subagentProgress->unconfirmRunning();
        card.subagents.clear();
        card.backgroundTasks.clear();
        card.setStatus(AgentActivity::needsInput, clock());
    });
}

} // namespace torvel
