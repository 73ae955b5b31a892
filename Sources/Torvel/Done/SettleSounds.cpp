#include "Torvel/Done/SettleSounds.h"

#include <QTimer>

#include <chrono>
#include <utility>
#include <vector>

namespace torvel {

namespace {

bool isWorking(AgentActivity status) {
    return status == AgentActivity::working || status == AgentActivity::workingBackground;
}

// Walks what was observed beside the cards, both ordered by id, so a look at every card costs a
// step per card and no lookup in what was observed: the entry of a card that is gone is dropped
// after `gone`, and each card meets its entry in `visit`, made anew (and said to be a first sight)
// when absent.
template <typename Value, typename Gone, typename Visit>
void walkBesideCards(std::map<std::string, Value>& observed, const SettleSounds::Sessions& cards, const Gone& gone,
                     Visit& visit) {
    auto entry = observed.begin();
    const auto dropGone = [&](auto before) {
        while (entry != observed.end() && before(entry->first)) {
            gone(entry->first);
            entry = observed.erase(entry);
        }
    };
    for (const auto& [id, card] : cards) {
        dropGone([&id](const std::string& key) { return key < id; });
        const bool firstSight = entry == observed.end() || entry->first != id;
        if (firstSight) entry = observed.emplace_hint(entry, id, Value{});
        visit(id, card, entry->second, firstSight);
        ++entry;
    }
    dropGone([](const std::string&) { return true; });
}

} // namespace

SettleSounds::SettleSounds(Host host) : host(std::move(host)) {
    settleGraceSchedule = [context = this->host.context](double seconds, std::function<void()> work) {
        QTimer::singleShot(std::chrono::milliseconds(static_cast<int>(seconds * 1000)), context, std::move(work));
    };
}

// A refresh where only some cards moved, and the set of cards stood still, looks only at them.
template <typename Value, typename Visit>
void SettleSounds::observeCards(MovedCardsCursor& cursor, std::map<std::string, Value>& observed,
                                const std::function<void(const std::string&)>& gone, Visit visit) {
    const Sessions& cards = host.cards();
    const std::optional<std::set<std::string>> moved =
        host.revisions ? cursor.look(*host.revisions) : std::nullopt;
    if (!moved) {
        walkBesideCards(observed, cards, gone, visit);
        return;
    }
    for (const std::string& id : *moved) {
        const auto card = cards.find(id);
        if (card == cards.end()) continue;
        const auto [entry, firstSight] = observed.try_emplace(id);
        visit(id, card->second, entry->second, firstSight);
    }
}

void SettleSounds::observeSettleTransitions() {
    std::vector<std::string> arming;
    observeCards(settleCursor, settleObservedStatus,
                 [this](const std::string& id) {
                     cancelSettleGrace(id);
                     settleObservedEvidence.erase(id);
                 },
                 [&](const std::string& id, const SessionSnapshot& session, AgentActivity& seen, bool firstSight) {
        const std::optional<FlareEvidence> ev = session.flareEvidence;
        const auto evidence = settleObservedEvidence.find(id);
        const bool prevInferred =
            evidence != settleObservedEvidence.end() && evidence->second == FlareEvidence::inferred;
        if (ev) settleObservedEvidence.insert_or_assign(id, *ev);
        else if (evidence != settleObservedEvidence.end()) settleObservedEvidence.erase(evidence);

        const AgentActivity cur = session.status;
        const AgentActivity prev = std::exchange(seen, cur);
        // A card already finished when first seen (restored, discovered later) never sounds.
        if (firstSight || cur != AgentActivity::finishedFlare || session.flareSuppressed) return;
        // An inferred finish that a report confirms sounds once more.
        const bool confirmedInference =
            prev == AgentActivity::finishedFlare && prevInferred && ev == FlareEvidence::reported;
        const bool finishedWork = isWorking(prev) && ev != FlareEvidence::inferred;
        if (confirmedInference || finishedWork) arming.push_back(id);
    });
    if (arming.empty()) return;
    const std::set<std::string> hidden = host.hiddenIds();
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
    const auto found = host.cards().find(sessionId);
    if (found == host.cards().end()) return;
    const SessionSnapshot& session = found->second;
    // Only turns a person started are announced.
    if (!session.turnStartedByHuman) return;
    if (isWorking(session.status)) {
        host.play(std::string(roundCompleteSound));
        return;
    }
    if (session.status == AgentActivity::needsInput) return; // the ask has its own sound
    if (!session.openPrompts.empty() || (session.failure && !session.failureAcknowledged) || session.flareSuppressed)
        return;
    host.play("Torvel.SessionSettled");
}

void SettleSounds::observeFailurePins() {
    observeCards(failureCursor, failureObservedPins, [](const std::string&) {},
                 [&](const std::string&, const SessionSnapshot& session, std::optional<FailureInfo>& seen,
                     bool firstSight) {
        const std::optional<FailureInfo> pin = session.failureAcknowledged ? std::nullopt : session.failure;
        if (firstSight) {
            // Failures standing at launch or when a card is first seen stay silent.
            seen = pin;
            if (pin) failurePlayedSealMoments.insert(pin->occurredAt);
            return;
        }
        if (pin == seen) return;
        const std::optional<FailureInfo> prev = std::exchange(seen, pin);
        if (!pin || (prev && prev->occurredAt == pin->occurredAt)) return;
        // One moment sounds once, across every card that reports it.
        if (failurePlayedSealMoments.insert(pin->occurredAt).second) host.play("Torvel.FailurePinned");
    });
}

void SettleSounds::cancelSettleGrace(const std::string& sessionId) {
    const auto task = settleGraceTasks.find(sessionId);
    if (task == settleGraceTasks.end()) return;
    *task->second = true;
    settleGraceTasks.erase(task);
}

} // namespace torvel
