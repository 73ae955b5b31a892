/*
 * Brings a session's card in line with its child tasks: which of them wait on the user and whether
 * any of them work. One method takes a whole observation, matches asks and dismissals to it, then
 * moves the status; the other takes the end of a single child. Both rest a working card only while
 * the child-task running mark is set, so a turn the children did not mark is left alone.
 */
#include "TorvelCore/Status/Engine/StatusEngine.h"

#include <algorithm>

namespace torvel {

void StatusEngine::applyChildTasks(const ChildTaskObservation& observation, SessionSnapshot& on, TimePoint at) const {
    // Has to be read before the next line overwrites the stored value. It is true only on the step
    // from not working to working.
    const bool newlyWorking = observation.working && !on.childTaskWorkingObserved;
    on.childTaskWorkingObserved = observation.working;

    // A dismissal lasts as long as the wait it dismissed.
    std::erase_if(on.dismissedChildTaskWaits,
                  [&observation](const std::string& id) { return observation.waiting.count(id) == 0; });

    // Only child-task asks missing from the observation go; asks of another origin stay. The count
    // matters below, where a card leaves needsInput only if this call removed an ask.
    const std::size_t removedAsks = std::erase_if(on.openPrompts, [&observation](const OpenPrompt& prompt) {
        return prompt.origin == PromptOrigin::childTask && observation.waiting.count(prompt.id) == 0;
    });

    // Taken before the loop, so it describes the card as it was before any new ask.
    const bool eligible = on.status == AgentActivity::finishedFlare || on.status == AgentActivity::idle ||
                          on.childTaskRunning();

    bool openedAsk = false;
    for (const std::string& id : observation.waiting) {  // a set: ascending text order
        const bool alreadyOpen = std::any_of(on.openPrompts.begin(), on.openPrompts.end(),
                                             [&id](const OpenPrompt& prompt) { return prompt.id == id; });
        // With a, b and c waiting, a already open and b dismissed, only c opens.
        if (alreadyOpen || on.dismissedChildTaskWaits.count(id) != 0) continue;
        openPrompt(OpenPrompt{id, PromptKind::permission, PromptOrigin::childTask, at}, on, at);
        openedAsk = true;
    }
    // A fresh ask ends the pass here, so the switch below cannot move a card that has just begun
    // to ask.
    if (openedAsk) {
        if (eligible) on.setChildTaskRunning(true);
        return;
    }

    const bool subagentActive = on.activeSubagentCount() > 0;
    const bool active = observation.working || subagentActive;
    const bool youngBackgroundWork = on.holdsYoungBackgroundWork(at, constants().backgroundWorkRestAfter);

    switch (on.status) {
    case AgentActivity::working:
    case AgentActivity::workingBackground:
        if (newlyWorking && !on.childTaskRunning()) {
            on.setChildTaskRunning(true);
            return;
        }
        // Reached with no newly started work. Without the running mark the turn is not the
        // children's to end.
        if (observation.working || !on.childTaskRunning()) return;
        on.setChildTaskRunning(false);
        if (!on.openPrompts.empty() || subagentActive || youngBackgroundWork) return;
        move(AgentActivity::idle, on, at);
        return;
    case AgentActivity::finishedFlare:
    case AgentActivity::idle:
        if (observation.working && on.openPrompts.empty() && !on.holdsUnseenFailure() && !on.limitStall) {
            move(AgentActivity::working, on, at);
            on.setChildTaskRunning(true);
        }
        return;
    case AgentActivity::needsInput:
        // If this call took no ask away, the card asks for some other reason and keeps its status.
        if (removedAsks == 0 || !on.openPrompts.empty() || on.holdsUnseenFailure()) return;
        if (!on.limitStall && active) {
            move(AgentActivity::working, on, at);
            // A card kept running only by its subagents leaves the episode.
            on.setChildTaskRunning(observation.working);
            return;
        }
        // A limit stall outranks young background work, so a stalled card goes idle even with such
        // work.
        move(!on.limitStall && youngBackgroundWork ? AgentActivity::workingBackground : AgentActivity::idle, on, at);
        // No child waits or works any more: a card that rests is no longer running for its children.
        on.setChildTaskRunning(false);
        return;
    }
}

void StatusEngine::endHookedChildTask(const std::string& child, SessionSnapshot& on, TimePoint at) const {
    on.childTaskEpisodeChildren.erase(child);
    if (!on.childTaskRunning()) return;
    // With children a and b listed, the end of a leaves b and the episode runs on. The end of b
    // empties the list, and then only observed work or an active subagent keeps it going.
    if (!on.childTaskEpisodeChildren.empty() || on.childTaskWorkingObserved || on.activeSubagentCount() > 0) return;
    on.setChildTaskRunning(false);
    if (on.status == AgentActivity::needsInput || on.status == AgentActivity::finishedFlare ||
        on.status == AgentActivity::idle) {
        return;
    }
    if (!on.openPrompts.empty() || on.holdsYoungBackgroundWork(at, constants().backgroundWorkRestAfter)) return;
    move(AgentActivity::idle, on, at);
}

} // namespace torvel
