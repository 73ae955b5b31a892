#include "TorvelCore/Status/Engine/StatusEngine.h"

#include "TorvelCore/Cline/ClineHookEvents.h"
#include "TorvelCore/Session/PermissionNotice.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Text/Text.h"

namespace torvel {

namespace {

// A text value of `key`, trimmed; nothing when absent, not text or blank.
std::optional<std::string> trimmedString(const HookEvent& event, std::string_view key) {
    const std::string* value = event.text(key);
    if (!value) return std::nullopt;
    std::string trimmed = Text::trimmed(*value);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

} // namespace

bool StatusEngine::wasInterrupted(const HookEvent& event) {
    // Kimi ends a cancelled turn with an event of its own instead of a stop.
    if (event.eventName == "Interrupt") return true;
    const std::optional<std::string> reason = event.string("stop_reason");
    return reason == "user" || reason == "interrupted";
}

std::optional<std::string> StatusEngine::agentTurnEndReply(const HookEvent& event) {
    const std::optional<std::string> response = trimmedString(event, "prompt_response");
    if (!response || *response == agentTurnEndNoTextFiller) return std::nullopt;
    return *event.text("prompt_response");
}

FlareEvidence StatusEngine::agentTurnEndEvidence(const HookEvent& event) {
    return agentTurnEndReply(event) ? FlareEvidence::reported : FlareEvidence::inferred;
}

StatusEngine::Effects StatusEngine::applyHook(const HookEvent& event, SessionSnapshot& to, TimePoint at) const {
    const std::string& name = event.normalizedName();
    const auto moveToWorkingUnlessAsking = [&] {
        if (to.status != AgentActivity::needsInput) move(AgentActivity::working, to, at);
    };
    // Held asks never come here; an agent that puts its asks to the user itself tells of them. The
    // ask's end goes first, so the event that ends it then acts on a card that asks no more.
    const std::string_view source = PermissionNotice::noticeSource(event, to.source);
    if (PermissionNotice::announcesAsk(source, name, event.rawJSON)) {
        pinAnnouncedAsk(event, to, at);
    } else if (PermissionNotice::endsAsk(source, name)) {
        releaseAnnouncedAsk(to, at);
    }

    if (name == "UserPromptSubmit") {
        // A background task's notification only wakes the agent; no person started this turn.
        const bool resume = isBackgroundTaskResume(event);
        beginTurn(to, at, !resume, !resume, !resume);
        if (!event.agentId) {
            to.claudeTurnPromptId = trimmedString(event, "prompt_id");
            to.claudeTurnStartedAt = at;
        }
        learnMonitorFromWake(event, to, at);
        completeLedgerTaskFromEnvelope(event, to, at);
    } else if (name == "PreToolUse") {
        if (to.doneActivityFrontier) to.doneActivityFrontier->verifiedCompletion.reset();
        to.turnEndSeen = false;
        to.needsYouDismissLatch = false;
        to.limitStall.reset();
        to.serverWait.reset();
        to.turnEndStamped = false;
        to.unobservedRestPending = false;
        to.pendingInterruptAskIds.clear();
        restartWitnessRestRun(to, at);
        to.sideState = StatusSideState::none;
        if (to.openPrompts.empty() && !to.holdsUnseenFailure()) move(AgentActivity::working, to, at);
        openLedgerEntryForExplicitLaunch(event, to, at);
    } else if (name == "PostToolUse") {
        moveToWorkingUnlessAsking();
        applyLaunchResult(event, to, at);
        applyShellKill(event, to, at);
        learnMonitorFromArm(event, to, at);
    } else if (name == "PostToolUseFailure") {
        moveToWorkingUnlessAsking();
        applyLaunchResult(event, to, at);
    } else if (name == "PermissionDenied" || name == "SubagentStart") {
        moveToWorkingUnlessAsking();
    } else if (name == "PreCompact") {
        // A compaction the user asks for between turns is no turn: no turn end follows to rest the card.
        if (!(to.isAtRest() && event.string("trigger") == "manual")) moveToWorkingUnlessAsking();
    } else if (name == "Stop") {
        restateLedger(event, to, at);
        endTurn(to, wasInterrupted(event), at, FlareEvidence::reported, true);
    } else if (name == "AfterAgentResponse") {
        if (SessionSnapshot::ideCompletionSources().count(to.source) != 0) {
            endTurn(to, false, at, FlareEvidence::reported, true);
        } else {
            moveToWorkingUnlessAsking();
        }
    } else if (name == "TaskRoundComplete") {
        if (to.source == "cline") {
            const bool interrupted = ClineHookEvents::endsRoundInterrupted(event.eventName) || wasInterrupted(event);
            endTurn(to, interrupted, at, FlareEvidence::reported, true);
        } else {
            moveToWorkingUnlessAsking();
        }
    } else if (name == "AgentTurnEnded") {
        endTurn(to, false, at, agentTurnEndEvidence(event), false);
    } else if (name == "StopFailure") {
        applyStopFailure(event, to, at);
    } else if (name == "SessionStart" && event.continuesSession()) {
        // The agent compacted the conversation and goes on: the turn it is in, or the rest
        // between turns, runs on.
    } else if (name == "SessionStart") {
        to.turnEndSeen = false;
        to.turnEndStamped = false;
        to.unobservedRestPending = false;
        to.claudeTurnPromptId.reset();
        to.claudeTurnStartedAt.reset();
        to.pendingInterruptAskIds.clear();
        to.failure.reset();
        to.failureAcknowledged = false;
        to.recordedSubagentDeaths.clear();
        to.reapedSubagentDeaths.clear();
        to.lastTailError.reset();
        to.limitStall.reset();
        to.serverWait.reset();
        to.isTombstone = false;
        move(AgentActivity::idle, to, at);
    } else if (name == "SessionEnd") {
        return {SideEffect::removeSession(event.sessionId.value_or("default"))};
    } else if (name == "Notification") {
        pinFromNotification(event, to, at);
        noteElicitationNotification(event, to, at);
        noteIdlePromptAsRestObservation(event, to, at);
    } else if (name == "Elicitation") {
        to.elicitationHooksSeen = true;
        openElicitation(event.sessionId, to, at);
    } else if (name == "ElicitationResult") {
        to.elicitationHooksSeen = true;
        closeElicitation(to, at);
    }
    return {};
}

void StatusEngine::applyStopFailure(const HookEvent& event, SessionSnapshot& on, TimePoint at) const {
    const std::optional<LimitStall> stall = limitStall(event, at);
    const std::optional<ServerWait> wait = serverWait(event, at);

    const std::string agentId = event.agentId ? Text::trimmed(*event.agentId) : std::string();
    if (!agentId.empty()) {
        // A subagent failed: the parent's card takes note through the subagent's records only.
        if (const std::optional<QuietChildClose> cause = childWaitCause(event)) {
            closeSubagentQuietly(agentId, event, on, *cause);
        } else {
            recordChildStopFailure(agentId, event, on, at);
        }
        return;
    }

    if (permitsAutomaticEnd(on)) on.turnEndSeen = true;
    if (stall) {
        applyLimitStall(*stall, on, at);
    } else if (wait) {
        applyServerWait(*wait, on, at);
    } else {
        pinFailure(failure(event, at), on, at);
    }
}

} // namespace torvel
