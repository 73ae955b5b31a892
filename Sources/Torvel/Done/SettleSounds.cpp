#include "Torvel/Done/SettleSounds.h"

#include "Torvel/Store/AppState.h"

#include <QTimer>

#include <chrono>
#include <utility>

namespace torvel {

namespace {

bool isWorking(AgentActivity status) {
    return status == AgentActivity::working || status == AgentActivity::workingBackground;
}

} // namespace

SettleSounds::SettleSounds(AppState& store) : store(store) {
    settleGraceSchedule = [&store](double seconds, std::function<void()> work) {
        // With the store as the timer's context, a store released during the grace ends it.
        QTimer::singleShot(std::chrono::milliseconds(static_cast<int>(seconds * 1000)), &store, std::move(work));
    };
}

void SettleSounds::observeSettleTransitions() {
    const AppState::Sessions& sessions = store.sessionMap();
    for (auto it = settleObservedStatus.begin(); it != settleObservedStatus.end();) {
        if (sessions.contains(it->first)) {
            ++it;
            continue;
        }
        settleObservedEvidence.erase(it->first);
        cancelSettleGrace(it->first);
        it = settleObservedStatus.erase(it);
    }

    std::vector<std::string> arming;
    for (const auto& [id, session] : sessions) {
        const AgentActivity cur = session.status;
        const std::optional<FlareEvidence> ev = session.flareEvidence;
        const auto seen = settleObservedStatus.find(id);
        if (seen == settleObservedStatus.end()) {
            // A card already finished when first seen (restored, discovered later) never sounds.
            settleObservedStatus.emplace(id, cur);
            if (ev) settleObservedEvidence[id] = *ev;
            continue;
        }
        const AgentActivity prev = seen->second;
        const auto recorded = settleObservedEvidence.find(id);
        const bool prevInferred = recorded != settleObservedEvidence.end() && recorded->second == FlareEvidence::inferred;
        seen->second = cur;
        if (ev) settleObservedEvidence[id] = *ev;
        else settleObservedEvidence.erase(id);

        if (cur != AgentActivity::finishedFlare || session.flareSuppressed) continue;
        // An inferred finish that a report confirms sounds once more.
        const bool confirmedInference =
            prev == AgentActivity::finishedFlare && prevInferred && ev == FlareEvidence::reported;
        const bool finishedWork = isWorking(prev) && ev != FlareEvidence::inferred;
        if (confirmedInference || finishedWork) arming.push_back(id);
    }
    if (arming.empty()) return;
    const std::set<std::string> hidden = store.hiddenSessionIds();
    for (const std::string& id : arming)
        if (!hidden.contains(id)) armSettleGrace(id);
}

void SettleSounds::armSettleGrace(const std::string& sessionId) {
    // Every arming restarts the grace from zero.
    cancelSettleGrace(sessionId);
    auto cancelled = std::make_shared<bool>(false);
    settleGraceTasks[sessionId] = cancelled;
    settleGraceSchedule(graceSeconds, [this, sessionId, cancelled] {
        if (!*cancelled) resolveSettle(sessionId);
    });
}

void SettleSounds::resolveSettle(const std::string& sessionId) {
    settleGraceTasks.erase(sessionId);
    const auto found = store.sessionMap().find(sessionId);
    if (found == store.sessionMap().end()) return;
    const SessionSnapshot& session = found->second;
    // Only turns a person started are announced.
    if (!session.turnStartedByHuman) return;
    if (isWorking(session.status)) {
        store.soundPlayer.handleEvent(std::string(AppState::roundCompleteSound));
        return;
    }
    if (session.status == AgentActivity::needsInput) return; // the ask has its own sound
    if (!session.openPrompts.empty() || (session.failure && !session.failureAcknowledged) || session.flareSuppressed)
        return;
    store.soundPlayer.handleEvent("Torvel.SessionSettled");
}

void SettleSounds::observeFailurePins() {
    const AppState::Sessions& sessions = store.sessionMap();
    std::erase_if(failureObservedPins, [&](const auto& entry) { return !sessions.contains(entry.first); });
    for (const auto& [id, session] : sessions) {
        const std::optional<FailureInfo> pin = session.failureAcknowledged ? std::nullopt : session.failure;
        const auto seen = failureObservedPins.find(id);
        if (seen == failureObservedPins.end()) {
            // Failures standing at launch or when a card is first seen stay silent.
            failureObservedPins.emplace(id, pin);
            if (pin) failurePlayedSealMoments.insert(pin->occurredAt);
            continue;
        }
        if (pin == seen->second) continue;
        const std::optional<FailureInfo> prev = std::exchange(seen->second, pin);
        if (!pin || (prev && prev->occurredAt == pin->occurredAt)) continue;
        // One moment sounds once, across every card that reports it.
        if (failurePlayedSealMoments.insert(pin->occurredAt).second) store.soundPlayer.handleEvent("Torvel.FailurePinned");
    }
}

void SettleSounds::cancelSettleGrace(const std::string& sessionId) {
    const auto task = settleGraceTasks.find(sessionId);
    if (task == settleGraceTasks.end()) return;
    *task->second = true;
    settleGraceTasks.erase(task);
}

} // namespace torvel
