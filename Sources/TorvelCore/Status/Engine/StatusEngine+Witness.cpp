#include "TorvelCore/Status/Engine/StatusEngine.h"

#include <algorithm>

namespace torvel {

namespace {

using PaneStatus = WitnessSample::PaneStatus;

std::optional<PaneStatus> storedPaneStatus(const SessionSnapshot& snapshot) {
    if (!snapshot.witnessStatus) return std::nullopt;
    return fromRaw<PaneStatus>(*snapshot.witnessStatus);
}

// A stored real `unknown` still counts while younger than the trust window.
bool unknownStillTrusted(const SessionSnapshot& snapshot, TimePoint at, double trustWindow) {
    return snapshot.witnessSince && secondsBetween(*snapshot.witnessSince, at) < trustWindow;
}

} // namespace

void StatusEngine::applyWitnessSample(const WitnessSample& sample, SessionSnapshot& on, TimePoint at) const {
    const std::optional<PaneStatus> stored = storedPaneStatus(on);
    // A substitute never displaces a better reading.
    if (sample.isStandIn && stored) {
        if (on.witnessIsStandIn) {
            if (*stored == sample.status) return;
        } else if (*stored != PaneStatus::unknown ||
                   unknownStillTrusted(on, at, constants_.witnessTrustWindow)) {
            return;
        }
    }
    if (!(stored == sample.status && on.witnessSince)) on.witnessSince = at;
    on.witnessStatus = std::string(rawValue(sample.status));
    on.witnessIsStandIn = sample.isStandIn;
    if (sample.isStandIn) {
        on.witnessMarkerBacked = sample.markerBacked;
        return;
    }
    on.witnessMarkerBacked = false;
    // Neither reading shows that an ask was answered, so open asks and witnessBlockedHysteresis
    // stay.
    if (sample.status == PaneStatus::blocked || sample.status == PaneStatus::unknown) return;
    on.witnessBlockedHysteresis = false;
    // Must come before promotion: promoteFromWitness ignores a card at needsInput, and the release
    // may take it out of that status.
    const bool released = releaseWitnessOwnedPrompts(on, at);
    if (sample.status == PaneStatus::working) {
        promoteFromWitness(on, at);
    } else if (released &&
               (on.status == AgentActivity::working || on.status == AgentActivity::workingBackground)) {
        on.witnessOnlyRunning = true;
    }
}

bool StatusEngine::usableWitness(const SessionSnapshot& snapshot, TimePoint at) const {
    if (snapshot.witnessIsStandIn) return false;
    const std::optional<PaneStatus> stored = storedPaneStatus(snapshot);
    if (!stored) return false;
    if (*stored == PaneStatus::unknown) return unknownStillTrusted(snapshot, at, constants_.witnessTrustWindow);
    return true;
}

// The quick path, taken as a working sample arrives. It acts only on idle or workingBackground
// cards, so it cannot override an ask or a flare.
void StatusEngine::promoteFromWitness(SessionSnapshot& on, TimePoint at) const {
    if (on.status != AgentActivity::idle && on.status != AgentActivity::workingBackground) return;
    if (on.postStopSuppressionUntil && at < *on.postStopSuppressionUntil) return;
    if (on.status == AgentActivity::idle) {
        // A card that rested this long needs a sustained reading (the tick's promotion).
        if (secondsBetween(on.enteredBucketAt, at) >= constants_.deepRestPromotionGate) return;
        // Set only when leaving idle, where the pane reading alone says that the agent runs; a
        // workingBackground card keeps its flag.
        on.witnessOnlyRunning = true;
    }
    move(AgentActivity::working, on, at);
}

bool StatusEngine::releaseWitnessOwnedPrompts(SessionSnapshot& on, TimePoint at) const {
    const auto isOwned = [](const OpenPrompt& prompt) {
        return prompt.origin == PromptOrigin::witness || prompt.origin == PromptOrigin::notification;
    };
    bool released = false;
    bool endsPendingInterrupt = false;
    // Looks for interrupted asks before the erase, because their ids can no longer be matched to
    // prompts afterwards. One match is enough to tell settleAfterPromptRemoval that the pending
    // interrupt ends.
    for (const OpenPrompt& prompt : on.openPrompts) {
        if (!isOwned(prompt)) continue;
        released = true;
        if (on.pendingInterruptAskIds.count(prompt.id) > 0) endsPendingInterrupt = true;
    }
    if (!released) return false;
    auto& prompts = on.openPrompts;
    prompts.erase(std::remove_if(prompts.begin(), prompts.end(), isOwned), prompts.end());
    settleAfterPromptRemoval(on, at, endsPendingInterrupt);
    return true;
}

void StatusEngine::pinFromWitnessBlockedIfDue(SessionSnapshot& on, const std::string& sessionId, TimePoint at) const {
    if (on.witnessStatus != rawValue(PaneStatus::blocked) || on.witnessBlockedHysteresis || !on.witnessSince) return;
    if (secondsBetween(*on.witnessSince, at) < constants_.witnessBlockedDebounce) return;
    // The id is derived from the session, so a later call finds the ask already open and adds no
    // second one. A socket ask also rules out a witness ask.
    const std::string id = SessionSnapshot::witnessPromptId(sessionId);
    const bool heldElsewhere = std::any_of(on.openPrompts.begin(), on.openPrompts.end(), [&id](const OpenPrompt& p) {
        return p.origin == PromptOrigin::socket || p.id == id;
    });
    if (heldElsewhere) return;
    openPrompt(OpenPrompt{id, PromptKind::permission, PromptOrigin::witness, at}, on, at);
}

// The slow path for idle cards, including those that promoteFromWitness refuses for resting too
// long. It has no rest limit but needs a real working reading that has lasted the debounce time.
void StatusEngine::promoteFromWitnessWorkingIfDue(SessionSnapshot& on, TimePoint at) const {
    if (on.status != AgentActivity::idle) return;
    if (on.witnessIsStandIn || on.witnessStatus != rawValue(PaneStatus::working) || !on.witnessSince) return;
    if (secondsBetween(*on.witnessSince, at) < constants_.witnessWorkingDebounce) return;
    if (on.postStopSuppressionUntil && at < *on.postStopSuppressionUntil) return;
    on.witnessOnlyRunning = true;
    move(AgentActivity::working, on, at);
}

void StatusEngine::restartWitnessRestRun(SessionSnapshot& on, TimePoint at) const {
    if (on.witnessIsStandIn) {
        on.witnessStatus.reset();
        on.witnessSince.reset();
        on.witnessIsStandIn = false;
        on.witnessMarkerBacked = false;
        return;
    }
    const std::optional<PaneStatus> stored = storedPaneStatus(on);
    if ((stored == PaneStatus::idle || stored == PaneStatus::done) && on.witnessSince) on.witnessSince = at;
}

} // namespace torvel
