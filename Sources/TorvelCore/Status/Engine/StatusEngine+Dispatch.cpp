/*
 * Applies one status input to one session's card. The clock is read once, and a visitor picks the
 * branch for the input's type, which either edits the snapshot's fields itself or hands the
 * snapshot and that time to a handler. Only the hook and tick branches can return effects for the
 * caller; the others return an empty result. Several branches read the card's state before calling
 * a handler, because the handler works on the same snapshot.
 */
#include "TorvelCore/Status/Engine/StatusEngine.h"

#include <type_traits>
#include <variant>

namespace torvel {

StatusEngine::Effects StatusEngine::apply(const StatusInput& input, SessionSnapshot& to) const {
    const TimePoint now = clock_();

    // Child-task asks and work that arrive while the card rests, or during a running episode,
    // belong to the child-task episode.
    const auto joinChildTaskEpisode = [&](bool joins, const std::string& child) {
        if (!joins) return;
        to.setChildTaskRunning(true);
        // A child without an id still joins the episode but is not listed, so the list of children
        // cannot hold the episode open for it.
        if (!child.empty()) to.childTaskEpisodeChildren.insert(child);
    };
    // A detection that answers a sniff counts only while that sniff is pending.
    const auto sniffGatePasses = [&](bool fromSniff) {
        // An input that did not come from a sniff passes whatever the side state is.
        return !fromSniff || to.sideState == StatusSideState::sniffPending;
    };

    return std::visit(
        [&](const auto& in) -> Effects {
            using Case = std::decay_t<decltype(in)>;

            if constexpr (std::is_same_v<Case, StatusInput::ClaudeAgentListObserved>) {
                // The agent list speaks only for cards marked as known by that list alone. An open
                // prompt or an unseen failure outranks it, so its report is then dropped whole.
                if (to.source != "claude" || !to.claudeAgentListOnly || !to.openPrompts.empty() ||
                    to.holdsUnseenFailure()) {
                    return {};
                }
                switch (in.activity) {
                case ClaudeAgentList::Activity::working:
                    // A report of work or idleness lifts the latch, so a later wait can ask again.
                    // Reports of waiting, working and waiting therefore end in needsInput even if
                    // the latch was set at the start.
                    to.needsYouDismissLatch = false;
                    move(AgentActivity::working, to, now);
                    break;
                case ClaudeAgentList::Activity::idle:
                    to.needsYouDismissLatch = false;
                    move(AgentActivity::idle, to, now);
                    break;
                case ClaudeAgentList::Activity::waiting:
                    // While the latch is set, repeated waiting reports leave the status as it is.
                    if (!to.needsYouDismissLatch) move(AgentActivity::needsInput, to, now);
                    break;
                case ClaudeAgentList::Activity::unknown:
                    // An unknown activity only takes back a request for input; a working card
                    // keeps working.
                    if (to.status == AgentActivity::needsInput) move(AgentActivity::idle, to, now);
                    break;
                }
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::ChildTasksObserved>) {
                applyChildTasks(in.observation, to, now);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::Hook>) {
                takeLiveAuthority(to, now);
                to.witnessOnlyRunning = false;
                to.setChildTaskRunning(false);  // also ends the episode's list of children
                noteClaudeTurnPromptId(in.event, to);
                // The one branch that passes on effects straight from its handler: a SessionEnd
                // event comes back as the removal of the session.
                return applyHook(in.event, to, now);
            } else if constexpr (std::is_same_v<Case, StatusInput::PromptOpened>) {
                takeLiveAuthority(to, now);
                to.witnessOnlyRunning = false;
                to.pendingInterruptAskIds.clear();
                openPrompt(in.prompt, to, now);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::ChildTaskAskOpened>) {
                // Must be decided before the prompt opens. The question is whether the card was at
                // rest or in an episode when the ask arrived, not what the ask then made of it.
                const bool joins = to.isAtRest() || to.childTaskRunning();
                takeLiveAuthority(to, now);
                to.witnessOnlyRunning = false;
                to.pendingInterruptAskIds.clear();
                openPrompt(in.prompt, to, now);
                joinChildTaskEpisode(joins, in.child);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::ChildTaskWorked>) {
                const bool joins = to.isAtRest() || to.childTaskRunning();
                takeLiveAuthority(to, now);
                // Work by a child does not hide an ask: a card in needsInput keeps that status,
                // though the child may still join the episode below.
                if (to.status != AgentActivity::needsInput) move(AgentActivity::working, to, now);
                joinChildTaskEpisode(joins, in.child);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::ChildTaskEnded>) {
                endHookedChildTask(in.child, to, now);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::PromptResolved>) {
                resolvePrompt(in.id, to, now);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::PromptSocketDisconnected>) {
                disconnectPrompt(in.id, to, now);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::FailureDetected>) {
                // Pinning sets the side state to none, which closes the gate. If one sniff yields
                // a failure and then a limit stall, both marked as its answers, the failure is
                // pinned and the stall is dropped.
                if (sniffGatePasses(in.fromSniff)) pinFailure(in.failure, to, now);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::LimitStallDetected>) {
                if (sniffGatePasses(in.fromSniff)) applyLimitStall(in.stall, to, now);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::LimitStallCleared>) {
                // Only the record goes; the status is not moved here. A card that the stall put to
                // rest stays there until another input moves it.
                to.limitStall.reset();
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::ServerWaitDetected>) {
                if (sniffGatePasses(in.fromSniff)) applyServerWait(in.wait, to, now);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::ServerWaitCleared>) {
                to.serverWait.reset();
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::ReminderSet>) {
                if (to.canHoldReminder()) {
                    // A new due time also wipes the mark of an earlier firing, so the reminder
                    // starts over as one that has not fired yet.
                    to.reminderDueAt = in.dueAt;
                    to.reminderFiredAt.reset();
                }
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::ReminderFired>) {
                // The firing brings its own time, so the clock reading is not used here.
                fireReminder(in.at, to);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::RestMoved>) {
                moveRest(in.phase, to, now);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::TranscriptTurnInterrupted>) {
                applyTranscriptInterrupt(in.interrupt, to, now);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::AgentTurnInterrupted>) {
                applyAgentInterrupt(in.occurredAt, to, now);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::WitnessSample>) {
                // Cards known only by the agent list ignore witness samples, just as they skip the
                // tick's work below.
                if (!to.claudeAgentListOnly) applyWitnessSample(in.sample, to, now);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::LedgerTaskCompleted> ||
                                 std::is_same_v<Case, StatusInput::LedgerTaskDead>) {
                // Completion and death are treated alike: either one takes the single entry with
                // this tool use id out of the ledger.
                removeLedgerEntries({in.toolUseId}, to, now);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::BackgroundLedgerRestored>) {
                // A restore fills an empty ledger only. Entries already on the card win, and an
                // empty restore changes nothing.
                if (in.tasks.empty() || !to.backgroundTasks.empty()) return {};
                to.backgroundTasks = in.tasks;
                flagKnownWatches(to);
                // A restored card resumes its background run without a transition: it never left it.
                if (to.status == AgentActivity::idle && !to.limitStall &&
                    to.holdsYoungBackgroundWork(now, constants_.backgroundWorkRestAfter)) {
                    // Without a known start, the time the card entered its present bucket stands
                    // in, so the restore does not make the run look as if it began now.
                    to.setStatus(AgentActivity::workingBackground, in.runningSince.value_or(to.enteredBucketAt));
                }
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::Tick>) {
                if (to.claudeAgentListOnly) return {};
                reapSilentSubagents(to, now);
                // Recorded deaths are accounted for only once the turn has ended or the witness
                // reports idle or done; until then they wait for a later tick.
                if (to.turnEndSeen || to.witnessStatus == "idle" || to.witnessStatus == "done") {
                    accountRecordedDeaths(to, now);
                }
                pinFromWitnessBlockedIfDue(to, in.sessionId, now);
                promoteFromWitnessWorkingIfDue(to, now);
                restAgedBackgroundWorkIfDue(to, now);
                // Kept in a variable because the flare check still has to run before the effects
                // are returned.
                Effects effects = settleStalledRunningIfDue(to, in.sessionId, now);
                // The limit is inclusive. With a time to live of 10 seconds, a flare entered at
                // second 100 stays on a tick at 109 and goes idle on one at 110. It takes a tick
                // to end it, so it can last somewhat longer than the limit.
                if (to.status == AgentActivity::finishedFlare &&
                    secondsBetween(to.enteredBucketAt, now) >= constants_.flareTTL) {
                    move(AgentActivity::idle, to, now);
                }
                return effects;
            } else if constexpr (std::is_same_v<Case, StatusInput::FailureWithdrawnByContinuation>) {
                withdrawFailureOnContinuation(to, now);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::FlareConfirmed>) {
                // A confirmation counts only while its sniff is pending. Any input that has
                // cleared the side state since, such as a PreToolUse hook, makes a late
                // confirmation do nothing.
                if (to.sideState != StatusSideState::sniffPending) return {};
                to.sideState = StatusSideState::none;
                // Read before the reset below. Evidence that was never recorded counts as
                // inferred, the weaker claim.
                const FlareEvidence evidence = to.pendingFlareEvidence.value_or(FlareEvidence::inferred);
                to.pendingFlareEvidence.reset();
                // The interrupted mark counts only together with a stamped turn end; with
                // interrupted true and the stamp false, the flare is passed on as not interrupted.
                move(AgentActivity::finishedFlare, to, now, to.turnEndStamped && to.interrupted, evidence);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::FailureAcknowledged>) {
                acknowledgeFailure(to, now);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::HumanAnswered>) {
                // An answer clears the failure, the last tail error, the stall and the wait
                // together, but leaves the status and the open prompts alone.
                to.failure.reset();
                to.failureAcknowledged = false;
                to.lastTailError.reset();
                to.limitStall.reset();
                to.serverWait.reset();
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::FlareConsumed>) {
                // If the flare has already ended, consuming it changes nothing, so a card that has
                // gone back to work is not put to rest.
                if (to.status == AgentActivity::finishedFlare) move(AgentActivity::idle, to, now);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::NeedsYouDismissed>) {
                dismissNeedsYou(to, now);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::SessionParked>) {
                to.parked = true;
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::SessionUnparked>) {
                to.parked = false;
                // Both times are renewed, so a card coming back counts as active from now and not
                // from before it was parked.
                to.lastActivity = now;
                to.lastStirAt = now;
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::ReminderCleared>) {
                clearReminder(to, now);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::SessionArchived>) {
                archive(to, now);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::SessionAutoArchived>) {
                autoArchive(to, now);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::SessionUnarchived>) {
                // Without this check, unarchiving a card that is not archived would still renew
                // its activity times.
                if (!to.archived) return {};
                to.archived = false;
                to.archivedAt.reset();
                to.archivedByTidy = false;
                to.lastActivity = now;
                to.lastStirAt = now;
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::ObservationEnded>) {
                restUnobservedTurn(to, now);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::UnobservedTurnEnded>) {
                takeLiveAuthority(to, now);
                // Copied before the flag is cleared, because the answer is needed only after the
                // turn has ended.
                const bool restPending = to.unobservedRestPending;
                to.unobservedRestPending = false;
                // The turn end goes first, since the check below looks at the status it leaves.
                // Only a card that is idle by then is lifted to a flare; one in another status
                // keeps it.
                endTurn(to, false, now, FlareEvidence::reported, true);
                // A turn that ended while nobody watched still flares.
                if (restPending && to.status == AgentActivity::idle) move(AgentActivity::finishedFlare, to, now);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::HostAppGone>) {
                restForGoneHost(to, now);
                return {};
            } else if constexpr (std::is_same_v<Case, StatusInput::WitnessUnusable>) {
                to.witnessStatus.reset();
                to.witnessSince.reset();
                to.witnessIsStandIn = false;
                to.witnessMarkerBacked = false;
                return {};
            } else {
                // Reached only by a case without a branch above: no status input goes unhandled.
                static_assert(std::is_void_v<Case>, "every status input needs its dispatch");
            }
        },
        input.value);
}

} // namespace torvel
