/*
 * Brings sessions to rest and handles what a user or a timer does to a resting card: dismissals,
 * reminders, rest phases and archiving. Running sessions are stopped when their host is gone, when
 * their background work has aged, or when the pane or long silence suggests a stall. A stall
 * normally does not change the status here; it marks the session sniffPending and returns an
 * effect asking for the transcript tail to be read. In several of these paths an unseen failure
 * leads to needsInput instead of idle.
 */
#include "TorvelCore/Status/Engine/StatusEngine.h"

namespace torvel {

namespace {

constexpr std::string_view claudechatSource = "claudechat";
constexpr std::string_view coworkSessionPrefix = "cowork:cse_";

bool isRunning(AgentActivity status) {
    return status == AgentActivity::working || status == AgentActivity::workingBackground;
}

// How long the stored witness reading has shown the pane at rest, when it does.
std::optional<double> witnessRestAge(const SessionSnapshot& snapshot, TimePoint at) {
    const auto stored = snapshot.witnessStatus ? fromRaw<WitnessSample::PaneStatus>(*snapshot.witnessStatus)
                                               : std::nullopt;
    if (stored != WitnessSample::PaneStatus::idle && stored != WitnessSample::PaneStatus::done) return std::nullopt;
    if (!snapshot.witnessSince) return std::nullopt;
    return secondsBetween(*snapshot.witnessSince, at);
}

} // namespace

void StatusEngine::dismissNeedsYou(SessionSnapshot& on, TimePoint at) const {
    if (on.status != AgentActivity::needsInput) return;
    // The child task ids have to be saved before the list is cleared, as nothing else here
    // remembers which waits were dismissed.
    for (const OpenPrompt& prompt : on.openPrompts) {
        if (prompt.origin == PromptOrigin::childTask) on.dismissedChildTaskWaits.insert(prompt.id);
    }
    on.openPrompts.clear();
    // Later agent-list waits, notifications and elicitation notices must not reopen the ask.
    on.needsYouDismissLatch = true;
    on.witnessBlockedHysteresis = true;
    on.sideState = StatusSideState::none;
    if (on.failure) on.failureAcknowledged = true;
    // A session stalled at a limit cannot be running, so it goes straight to idle without weighing
    // its remaining work.
    if (on.limitStall) {
        move(AgentActivity::idle, on, at);
    } else {
        moveToRunningOrRest(on, at);
    }
}

void StatusEngine::restForGoneHost(SessionSnapshot& on, TimePoint at) const {
    if (!isRunning(on.status)) return;
    on.sideState = StatusSideState::none;
    move(on.holdsUnseenFailure() ? AgentActivity::needsInput : AgentActivity::idle, on, at);
}

void StatusEngine::restAgedBackgroundWorkIfDue(SessionSnapshot& on, TimePoint at) const {
    if (on.status != AgentActivity::workingBackground || !on.holdsBackgroundWork()) return;
    // Young background work still justifies the running status. Past backgroundWorkRestAfter it no
    // longer does, unless a child task or subagent is active.
    if (on.holdsYoungBackgroundWork(at, constants_.backgroundWorkRestAfter)) return;
    if (on.childTaskRunning() || on.childTaskWorkingObserved || on.activeSubagentCount() > 0) return;
    move(on.holdsUnseenFailure() ? AgentActivity::needsInput : AgentActivity::idle, on, at);
}

StatusEngine::Effects StatusEngine::settleStalledRunningIfDue(SessionSnapshot& on, const std::string& sessionId,
                                                              TimePoint at) const {
    if (!isRunning(on.status)) return {};
    // Activity that the pane may not show rules out a stall, so these checks come before any
    // timing.
    if (on.holdsYoungBackgroundWork(at, constants_.backgroundWorkRestAfter) || on.activeSubagentCount() > 0) return {};
    if (on.isRemote() || on.source == claudechatSource) return {};
    if (std::string_view(sessionId).substr(0, coworkSessionPrefix.size()) == coworkSessionPrefix) return {};

    const std::optional<double> restAge = witnessRestAge(on, at);
    const bool restedLongEnough = restAge && *restAge >= constants_.witnessIdleDebounce;
    bool due = restedLongEnough;
    // Silence counts only when there is no usable witness; a usable one that does not show a long
    // enough rest keeps the session running. A pending tool gets its own limit, since a tool can
    // be quiet while it works.
    if (!due && !usableWitness(on, at)) {
        const double silentFor = secondsBetween(on.lastActivity, at);
        due = silentFor >= (on.currentTool ? constants_.backstopToolPending : constants_.backstopBare);
    }
    if (!due) return {};

    // The witness alone started this run and saw the pane at rest almost at once: nothing
    // finished here, so there is nothing to sniff or flare.
    if (on.witnessOnlyRunning && restAge &&
        secondsBetween(on.enteredBucketAt, *on.witnessSince) < constants_.witnessIdleDebounce) {
        move(AgentActivity::idle, on, at);
        return {};
    }
    accountRecordedDeaths(on, at);
    // A session already waiting for its sniff returns no second effect, so repeated checks do not
    // queue the same read again.
    if (!isRunning(on.status) || on.sideState == StatusSideState::sniffPending) return {};
    on.sideState = StatusSideState::sniffPending;
    // Marker evidence needs the pane's rest to be the reason for being due; a stall found through
    // silence is inferred.
    const bool markerBacked = restedLongEnough && on.witnessIsStandIn && on.witnessMarkerBacked;
    on.pendingFlareEvidence = markerBacked ? FlareEvidence::marker : FlareEvidence::inferred;
    return {SideEffect::sniffTranscriptTail(sessionId)};
}

void StatusEngine::fireReminder(TimePoint firedAt, SessionSnapshot& on) const {
    // A reminder rings once.
    if (on.reminderDueAt && !on.reminderFiredAt) on.reminderFiredAt = firedAt;
}

void StatusEngine::clearReminder(SessionSnapshot& on, TimePoint at) const {
    if (!on.reminderDueAt) return;
    on.reminderDueAt.reset();
    on.reminderFiredAt.reset();
    on.lastActivity = at;
    on.lastStirAt = at;
}

void StatusEngine::moveRest(SessionRestPhase phase, SessionSnapshot& on, TimePoint at) const {
    // A rest phase has no meaning for a session that is not at rest, so the request is dropped.
    if (!on.isAtRest()) return;
    on.manualRestPhase = phase;
    on.lastActivity = at;
}

void StatusEngine::archive(SessionSnapshot& on, TimePoint at) const {
    // A card that is asking or whose reminder has rung must stay visible, so archiving it is
    // refused silently.
    if (on.status == AgentActivity::needsInput || on.reminderHasRung()) return;
    on.archived = true;
    on.archivedAt = at;
    on.archivedByTidy = false;
}

void StatusEngine::autoArchive(SessionSnapshot& on, TimePoint at) const {
    // Unlike archive, this also stops at an already archived card, so tidying never overwrites the
    // time or the authorship of a manual archive.
    if (on.status == AgentActivity::needsInput || on.reminderHasRung() || on.archived) return;
    on.archived = true;
    on.archivedAt = at;
    on.archivedByTidy = true;
}

} // namespace torvel
