/*
 * Carries a session through its turns: starting one, ending it, resting one whose end was not
 * observed and applying an interrupt read from a log. Starts wipe what the last turn left (end
 * stamp, stalls, pending interrupts) before trying to show the card as working. Ends pass through
 * endTurn, which stamps the turn first and then picks the status, so a repeated end can be told
 * from the first. Status changes go through move, which may turn a flare into needsInput when a
 * failure is unseen. Asks still open outlive both starts and ends, and an interrupt waits for them
 * through pendingInterruptAskIds.
 */
#include "TorvelCore/Status/Engine/StatusEngine.h"

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel {

namespace {

// needsInput counts as active: a subagent waiting for the user still keeps its parent from
// resting.
bool isActive(AgentActivity status) {
    return status == AgentActivity::working || status == AgentActivity::workingBackground ||
           status == AgentActivity::needsInput;
}

bool holdsActiveSubagent(const SessionSnapshot& on) {
    return std::any_of(on.subagents.begin(), on.subagents.end(),
                       [](const auto& entry) { return isActive(entry.second.status); });
}

// Only the verified completion goes; the frontier itself stays, so permitsAutomaticEnd still
// consults it in the new turn.
void clearVerifiedCompletion(SessionSnapshot& on) {
    if (on.doneActivityFrontier) on.doneActivityFrontier->verifiedCompletion.reset();
}

// Lifts an archive whoever made it, unlike move, which lifts only the tidy rule's.
void clearArchive(SessionSnapshot& on) {
    on.archived = false;
    on.archivedAt.reset();
    on.archivedByTidy = false;
}

} // namespace

// Authority is taken first because that can drop an ask known only from the agent list to idle,
// after which the card may move to working. Other needsInput cards stay as they are.
void StatusEngine::applyTurnActivity(SessionSnapshot& to) const {
    takeLiveAuthority(to, clock_());
    if (to.status != AgentActivity::needsInput) move(AgentActivity::working, to, clock_());
}

void StatusEngine::applyTurnStart(SessionSnapshot& to, bool realInteraction) const {
    takeLiveAuthority(to, clock_());
    to.witnessOnlyRunning = false;
    if (realInteraction) to.lastRealInteractionAt = clock_();
    to.turnStartedByHuman = realInteraction;

    const AgentActivity before = to.status;
    clearVerifiedCompletion(to);
    to.turnEndSeen = false;
    to.needsYouDismissLatch = false;
    to.limitStall.reset();
    to.serverWait.reset();
    to.manualRestPhase.reset();
    // A start reported while the card already works leaves its archive alone; from any other
    // status the start lifts it.
    if (before != AgentActivity::working) clearArchive(to);

    to.turnEndStamped = false;
    to.unobservedRestPending = false;
    to.pendingInterruptAskIds.clear();
    restartWitnessRestRun(to, clock_());
    to.sideState = StatusSideState::none;

    // An open ask or unseen failure keeps the present status, though the turn fields above are
    // reset all the same.
    if (to.openPrompts.empty() && !to.holdsUnseenFailure()) move(AgentActivity::working, to, clock_());
}

void StatusEngine::applyTurnEnd(SessionSnapshot& to, bool interrupted) const {
    takeLiveAuthority(to, clock_());
    endTurn(to, interrupted, clock_(), FlareEvidence::reported, true);
}

void StatusEngine::endTurn(SessionSnapshot& on, bool interrupted, TimePoint at, FlareEvidence evidence,
                           bool stampsCleanEnd) const {
    // Read before the stamp is set below, since both the interrupted flag and the failure clearing
    // apply to the first end only. An interrupted end followed by a clean one therefore keeps
    // interrupted true.
    const bool alreadyStamped = on.turnEndStamped;
    on.pendingInterruptAskIds.clear();

    // Without this permission the turn stays unstamped, yet the status may still move to
    // finishedFlare further down.
    if (permitsAutomaticEnd(on) && stampsCleanEnd) {
        on.turnEndSeen = true;
        on.needsYouDismissLatch = false;
        if (!alreadyStamped) {
            on.interrupted = interrupted;
            on.turnEndStamped = true;
        }
    } else {
        on.needsYouDismissLatch = false;
    }

    // Until this time promoteFromWitness and promoteFromWitnessWorkingIfDue ignore a pane that
    // still reads as working, so a lagging reading cannot restart the ended turn.
    on.postStopSuppressionUntil = addingSeconds(at, constants_.postStopWorkingSuppression);
    on.limitStall.reset();
    on.serverWait.reset();
    accountRecordedDeaths(on, at);

    // A clean end after the user has seen the failure settles it.
    if (!alreadyStamped && !interrupted && on.failure && on.failureAcknowledged) {
        on.failure.reset();
        on.failureAcknowledged = false;
        on.recordedSubagentDeaths.clear();
        on.lastTailError.reset();
        on.limitStall.reset();
        on.serverWait.reset();
        on.isTombstone = false;
    }

    // An open ask outlives the turn end.
    if (on.status == AgentActivity::needsInput) return;
    // Subagents are tested before background work, so a card holding both shows working, not
    // workingBackground.
    if (holdsActiveSubagent(on)) {
        move(AgentActivity::working, on, at);
        return;
    }
    if (on.holdsYoungBackgroundWork(at, constants_.backgroundWorkRestAfter)) {
        move(AgentActivity::workingBackground, on, at);
        return;
    }

    switch (on.status) {
    case AgentActivity::working:
    // An interrupted turn reaches finishedFlare too, but interrupted is passed as suppressFlare,
    // so the flare is marked as suppressed.
    case AgentActivity::workingBackground: move(AgentActivity::finishedFlare, on, at, interrupted, evidence); break;
    case AgentActivity::finishedFlare: {
        const bool stampedInterrupt = on.turnEndStamped && on.interrupted;
        // Evidence only rises from inferred to reported here. It is written directly because move
        // keeps the first flare's evidence on a repeat.
        if (on.flareEvidence == FlareEvidence::inferred && evidence == FlareEvidence::reported && !interrupted &&
            !stampedInterrupt) {
            on.flareEvidence = FlareEvidence::reported;
        }
        break;
    }
    case AgentActivity::needsInput:
    case AgentActivity::idle: break;
    }
}

// Resets much the same fields as applyTurnStart, but the caller's flags decide how much of the
// past goes: realActivity ends a manual rest, spendsArchive lifts the archive and humanResume also
// drops failures, recorded deaths and inferred asks.
void StatusEngine::beginTurn(SessionSnapshot& on, TimePoint at, bool humanResume, bool realActivity,
                             bool spendsArchive) const {
    clearVerifiedCompletion(on);
    on.turnEndSeen = false;
    on.needsYouDismissLatch = false;
    on.limitStall.reset();
    on.serverWait.reset();
    if (realActivity) on.manualRestPhase.reset();
    // A user prompt brings an archived card back, whoever archived it.
    if (spendsArchive) clearArchive(on);
    on.turnEndStamped = false;
    on.unobservedRestPending = false;
    on.pendingInterruptAskIds.clear();
    restartWitnessRestRun(on, at);

    if (humanResume) {
        // A reminder that has not rung yet survives the user's prompt.
        if (on.reminderHasRung()) clearReminder(on, at);
        on.failure.reset();
        on.failureAcknowledged = false;
        on.recordedSubagentDeaths.clear();
        on.reapedSubagentDeaths.clear();
        on.lastTailError.reset();
        on.limitStall.reset();
        on.serverWait.reset();
        on.isTombstone = false;
        // Inferred asks end with the user's prompt; asks held on a socket or by a child task stay.
        std::erase_if(on.openPrompts, [](const OpenPrompt& prompt) {
            return prompt.origin == PromptOrigin::witness || prompt.origin == PromptOrigin::notification ||
                   prompt.origin == PromptOrigin::elicitation;
        });
    }

    on.sideState = StatusSideState::none;
    // Tested after the resume branch has removed failures and inferred asks. A socket ask that
    // remains still keeps the card from moving to working.
    if (on.openPrompts.empty() && !on.holdsUnseenFailure()) move(AgentActivity::working, on, at);
}

// Rests a running card without a flare and without stamping the turn, so an end reported later is
// still treated as the first one.
void StatusEngine::restUnobservedTurn(SessionSnapshot& on, TimePoint at) const {
    if (on.status == AgentActivity::needsInput || on.isAtRest()) return;
    if (on.holdsYoungBackgroundWork(at, constants_.backgroundWorkRestAfter) || holdsActiveSubagent(on)) return;
    on.sideState = StatusSideState::none;
    move(on.holdsUnseenFailure() ? AgentActivity::needsInput : AgentActivity::idle, on, at);
    // Read back after the move, so a card sent to needsInput by an unseen failure is not marked as
    // resting.
    on.unobservedRestPending = on.status == AgentActivity::idle;
}

void StatusEngine::applyTranscriptInterrupt(const ClaudeTranscriptInterrupt& interrupt, SessionSnapshot& on,
                                            TimePoint at) const {
    if (on.claudeAgentListOnly) return;

    bool belongsToTurn = false;
    // Prompt ids decide alone when both sides have one: differing ids reject the interrupt even if
    // its time would fit. Otherwise a time equal to the turn's start or later counts, and with
    // neither pair to compare the interrupt is dropped.
    if (interrupt.promptId && on.claudeTurnPromptId) {
        belongsToTurn = *interrupt.promptId == *on.claudeTurnPromptId;
    } else if (interrupt.occurredAt && on.claudeTurnStartedAt) {
        belongsToTurn = *interrupt.occurredAt >= *on.claudeTurnStartedAt;
    }
    if (!belongsToTurn) return;
    // A stamped turn has had its end, so reading the same interrupt again changes nothing; a limit
    // stall or server wait also takes precedence.
    if (on.turnEndStamped || on.limitStall || on.serverWait) return;

    switch (on.status) {
    case AgentActivity::working:
    case AgentActivity::workingBackground:
        on.sideState = StatusSideState::none;
        endTurn(on, true, at, FlareEvidence::reported, true);
        break;
    case AgentActivity::needsInput:
        if (!on.openPrompts.empty()) {
            // The turn ends as interrupted once the asks seen now are gone.
            for (const OpenPrompt& prompt : on.openPrompts) on.pendingInterruptAskIds.insert(prompt.id);
        } else {
            // With no ask open, endTurn records the interruption but returns before its status
            // switch, so the card stays at needsInput.
            endTurn(on, true, at, FlareEvidence::reported, true);
        }
        break;
    case AgentActivity::finishedFlare:
        // A flare that is already suppressed has nothing left to silence.
        if (on.flareSuppressed) break;
        on.interrupted = true;
        if (permitsAutomaticEnd(on)) {
            on.turnEndStamped = true;
            on.turnEndSeen = true;
        }
        on.sideState = StatusSideState::none;
        // Repeating the move to the same status sets flareSuppressed while the evidence of the
        // first flare is kept.
        move(AgentActivity::finishedFlare, on, at, true);
        break;
    case AgentActivity::idle: break;
    }
}

// With no prompt id to offer, the match rests on claudeTurnStartedAt; a session without that time
// ignores the interrupt.
void StatusEngine::applyAgentInterrupt(TimePoint occurredAt, SessionSnapshot& on, TimePoint at) const {
    // Known by its time alone: only a record written after the turn began ends it, so the earlier
    // turns' records that a rescan of a rewritten log finds again change nothing.
    applyTranscriptInterrupt(ClaudeTranscriptInterrupt{std::nullopt, occurredAt, false}, on, at);
    // What the agent announced of an ask went with the turn; the asks the app holds end as the
    // store lets them go.
    const bool announcedAskPending =
        std::any_of(on.openPrompts.begin(), on.openPrompts.end(), [&](const OpenPrompt& prompt) {
            return prompt.origin == PromptOrigin::notification && on.pendingInterruptAskIds.count(prompt.id) > 0;
        });
    // Requires a marked id, so an interrupt that was rejected does not by itself close an
    // announced ask.
    if (announcedAskPending) closeOrigin(PromptOrigin::notification, on, at);
}

// The first id noted stays while it is set, and events that carry an agentId are passed over. The
// id is stored trimmed, so " p1 " matches an interrupt naming "p1"; a blank one counts as missing.
void StatusEngine::noteClaudeTurnPromptId(const HookEvent& event, SessionSnapshot& on) {
    if (event.agentId || on.claudeTurnPromptId) return;
    const std::optional<std::string> promptId = event.string("prompt_id");
    if (!promptId) return;
    std::string trimmed = Text::trimmed(*promptId);
    if (!trimmed.empty()) on.claudeTurnPromptId = std::move(trimmed);
}

} // namespace torvel
