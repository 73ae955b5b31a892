/*
 * Tracks the prompts a session is waiting on and moves its status in and out of needsInput as they
 * come and go. Prompts of several origins share one list on the snapshot: asks held on the socket,
 * notices, elicitations and pane readings. Opening ends in openPrompt, while an answer, a dropped
 * connection or a closed origin takes entries out and lets settleAfterPromptRemoval pick the next
 * status. The dismiss latch is tested by the notification entry points before they open anything,
 * because openPrompt itself clears it.
 */
#include "TorvelCore/Status/Engine/StatusEngine.h"

#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel {

namespace {

constexpr std::string_view notificationTypeKey = "notification_type";
constexpr std::string_view elicitationResponseType = "elicitation_response";
constexpr std::string_view idlePromptType = "idle_prompt";
constexpr std::string_view defaultSessionId = "default";

// The hook's "notification_type" trimmed; blank reads as none.
std::optional<std::string> trimmedNotificationType(const HookEvent& event) {
    const auto type = event.string(notificationTypeKey);
    if (!type) return std::nullopt;
    std::string trimmed = Text::trimmed(*type);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

bool holdsOrigin(const SessionSnapshot& snapshot, PromptOrigin origin) {
    return std::any_of(snapshot.openPrompts.begin(), snapshot.openPrompts.end(),
                       [origin](const OpenPrompt& prompt) { return prompt.origin == origin; });
}

bool holdsId(const SessionSnapshot& snapshot, std::string_view id) {
    return std::any_of(snapshot.openPrompts.begin(), snapshot.openPrompts.end(),
                       [id](const OpenPrompt& prompt) { return prompt.id == id; });
}

// remove_if shifts the kept prompts forward and erase cuts the tail, so the survivors keep their
// order. Iterators into openPrompts are invalid afterwards.
template <typename Predicate>
void removePrompts(SessionSnapshot& snapshot, Predicate predicate) {
    auto& prompts = snapshot.openPrompts;
    prompts.erase(std::remove_if(prompts.begin(), prompts.end(), predicate), prompts.end());
}

void removeOrigin(SessionSnapshot& snapshot, PromptOrigin origin) {
    removePrompts(snapshot, [origin](const OpenPrompt& prompt) { return prompt.origin == origin; });
}

} // namespace

const std::set<std::string>& StatusEngine::needsInputNotificationTypes() {
    static const std::set<std::string> types{"permission_prompt", "agent_needs_input"};
    return types;
}

const std::set<std::string>& StatusEngine::elicitationOpenNotificationTypes() {
    static const std::set<std::string> types{"elicitation_dialog", "elicitation_url_dialog"};
    return types;
}

void StatusEngine::openPrompt(const OpenPrompt& prompt, SessionSnapshot& on, TimePoint at) const {
    // A real ask held on the socket replaces the asks inferred from the pane or a notice.
    if (prompt.origin == PromptOrigin::socket) {
        removePrompts(on, [](const OpenPrompt& open) {
            return open.origin == PromptOrigin::witness || open.origin == PromptOrigin::notification;
        });
    }
    // Clearing the latch here means a caller that should respect a dismissal has to test it before
    // calling; afterwards the trace of the dismissal is gone.
    on.needsYouDismissLatch = false;
    on.manualRestPhase.reset();
    // An ask always brings the card back, whoever archived it.
    on.archived = false;
    on.archivedAt.reset();
    on.archivedByTidy = false;
    // The lookup has to come before the snapshot takes the prompt, or the prompt being opened
    // could count as already held. Reopening an id that is in the list is not a new ask, so the
    // manual done mark stays.
    if (!holdsId(on, prompt.id)) on.liftManualDone(ManualDoneLift::newAsk);
    on.openPrompt(prompt, at);
    move(AgentActivity::needsInput, on, at);
}

void StatusEngine::resolvePrompt(const std::string& id, SessionSnapshot& on, TimePoint at) const {
    // Both origin and id have to match. A prompt that disconnectPrompt has turned into a witness
    // one keeps its id but no longer matches, so a late answer for it changes nothing.
    const auto isAnswered = [&id](const OpenPrompt& prompt) {
        return prompt.origin == PromptOrigin::socket && prompt.id == id;
    };
    // Without this return an unknown id would still drop the notification prompts and could push
    // the session to working.
    if (std::none_of(on.openPrompts.begin(), on.openPrompts.end(), isAnswered)) return;
    removePrompts(on, isAnswered);
    // A notice is taken as announcing the same ask. Left in the list, it would keep
    // settleAfterPromptRemoval in needsInput after the answer.
    removeOrigin(on, PromptOrigin::notification);
    on.witnessBlockedHysteresis = true;
    // An answer is one way an ask seen by a transcript interrupt goes; the interrupted turn
    // then ends as it does when the ask is withdrawn.
    settleAfterPromptRemoval(on, at, on.pendingInterruptAskIds.count(id) > 0);
}

void StatusEngine::disconnectPrompt(const std::string& id, SessionSnapshot& on, TimePoint at) const {
    const auto found = std::find_if(on.openPrompts.begin(), on.openPrompts.end(), [&id](const OpenPrompt& prompt) {
        return prompt.origin == PromptOrigin::socket && prompt.id == id;
    });
    if (found == on.openPrompts.end()) return;
    // The pane still shows the agent waiting, so the card keeps asking on the witness's word.
    if (on.witnessStatus == rawValue(WitnessSample::PaneStatus::blocked) && usableWitness(on, at)) {
        // The prompt keeps its id and its place and changes only its origin. A pending interrupt
        // recorded for that id is not acted on here, but closeOrigin can still find it by id.
        found->origin = PromptOrigin::witness;
        move(AgentActivity::needsInput, on, at);
        return;
    }
    // Erase through the iterator first: removeOrigin may shift the vector and leave it invalid.
    on.openPrompts.erase(found);
    removeOrigin(on, PromptOrigin::notification);
    on.witnessBlockedHysteresis = true;
    settleAfterPromptRemoval(on, at, on.pendingInterruptAskIds.count(id) > 0);
}

void StatusEngine::settleAfterPromptRemoval(SessionSnapshot& on, TimePoint at, bool endsPendingInterrupt) const {
    // Remaining prompts outrank everything below. With asks A and B open and an interrupt pending
    // on A, removing A leaves B, so the status stays needsInput and endTurn is not called.
    if (!on.openPrompts.empty()) {
        move(AgentActivity::needsInput, on, at);
        return;
    }
    if (on.holdsUnseenFailure()) {
        // The turn ends before the move, so the unseen failure has the last word and the status
        // finishes at needsInput. In the plain case below the order is reversed: the session goes
        // to working first and endTurn acts from there.
        if (endsPendingInterrupt) endTurn(on, true, at, FlareEvidence::reported, true);
        move(AgentActivity::needsInput, on, at);
        return;
    }
    move(AgentActivity::working, on, at);
    if (endsPendingInterrupt) endTurn(on, true, at, FlareEvidence::reported, true);
}

void StatusEngine::pinFromNotification(const HookEvent& event, SessionSnapshot& on, TimePoint at) const {
    const auto type = trimmedNotificationType(event);
    if (!type || needsInputNotificationTypes().count(*type) == 0) return;
    // A dismissed ask stays dismissed when the agent merely repeats its notice.
    if (on.needsYouDismissLatch) return;
    pinAnnouncedAsk(event, on, at);
}

void StatusEngine::pinAnnouncedAsk(const HookEvent& event, SessionSnapshot& on, TimePoint at) const {
    // The socket already holds the real ask, so a notice would only add a second entry for it.
    if (holdsOrigin(on, PromptOrigin::socket)) return;
    // The id is built from the session id, or from "default" when the event has none. A repeated
    // notice thus maps to the prompt already held and does not lift the manual done mark again.
    const OpenPrompt prompt{SessionSnapshot::notificationPromptId(event.sessionId.value_or(std::string(defaultSessionId))),
                            PromptKind::permission, PromptOrigin::notification, at};
    openPrompt(prompt, on, at);
}

void StatusEngine::releaseAnnouncedAsk(SessionSnapshot& on, TimePoint at) const {
    // The guard matters because closeOrigin settles the status even when it removes nothing, which
    // could turn a resting session to working.
    if (holdsOrigin(on, PromptOrigin::notification)) closeOrigin(PromptOrigin::notification, on, at);
}

void StatusEngine::closeOrigin(PromptOrigin origin, SessionSnapshot& on, TimePoint at) const {
    // Read the interrupt marks before removing the prompts, since their ids are needed for the
    // lookup.
    const bool endsPendingInterrupt =
        std::any_of(on.openPrompts.begin(), on.openPrompts.end(), [&](const OpenPrompt& prompt) {
            return prompt.origin == origin && on.pendingInterruptAskIds.count(prompt.id) > 0;
        });
    removeOrigin(on, origin);
    settleAfterPromptRemoval(on, at, endsPendingInterrupt);
}

void StatusEngine::noteElicitationNotification(const HookEvent& event, SessionSnapshot& on, TimePoint at) const {
    // A session that sends its own elicitation hooks also notifies; counting both would double up.
    if (on.elicitationHooksSeen) return;
    const auto type = trimmedNotificationType(event);
    if (!type) return;
    // A response closes regardless of the latch, whereas an opening notice is ignored while the
    // latch is set.
    if (*type == elicitationResponseType) {
        closeElicitation(on, at);
    } else if (elicitationOpenNotificationTypes().count(*type) > 0 && !on.needsYouDismissLatch) {
        openElicitation(event.sessionId, on, at);
    }
}

void StatusEngine::noteIdlePromptAsRestObservation(const HookEvent& event, SessionSnapshot& on, TimePoint at) const {
    if (event.string(notificationTypeKey) != idlePromptType) return;
    // The agent's own idle notice stands in for a pane reading.
    applyWitnessSample(WitnessSample{WitnessSample::PaneStatus::idle, true, false}, on, at);
}

void StatusEngine::openElicitation(const std::optional<std::string>& sessionId, SessionSnapshot& on,
                                   TimePoint at) const {
    // The counter is meaningful only while an elicitation prompt is open. Two opens give 2, the
    // first close gives 1 and keeps the prompt, the second gives 0 and removes it. If
    // dismissNeedsYou clears the list at 2, the leftover count is ignored and the next open starts
    // again at 1.
    if (holdsOrigin(on, PromptOrigin::elicitation)) {
        on.elicitationsOutstanding += 1;
    } else {
        on.elicitationsOutstanding = 1;
    }
    const OpenPrompt prompt{SessionSnapshot::elicitationPromptId(sessionId.value_or(std::string(defaultSessionId))),
                            PromptKind::question, PromptOrigin::elicitation, at};
    openPrompt(prompt, on, at);
}

void StatusEngine::closeElicitation(SessionSnapshot& on, TimePoint at) const {
    // The prompt may already be gone, for example after a dismissal. Resetting the count and
    // returning avoids settling a status this close has no part in.
    if (!holdsOrigin(on, PromptOrigin::elicitation)) {
        on.elicitationsOutstanding = 0;
        return;
    }
    on.elicitationsOutstanding = std::max<std::int64_t>(0, on.elicitationsOutstanding - 1);
    // Another announced elicitation is still on screen.
    if (on.elicitationsOutstanding > 0) return;
    closeOrigin(PromptOrigin::elicitation, on, at);
}

} // namespace torvel
