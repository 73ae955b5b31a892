/*
 * Decides which pane belongs to which session and tells the store when that changes. Captured
 * hints and roster reads both end in refreshJoins, which rebuilds the map through rebuiltJoins,
 * compares it with the previous one and emits samples for the differences. A changed pane set then
 * calls for a new subscription, because the panes are named in the request sent when a connection
 * starts.
 */
#include "TorvelCore/Herdr/HerdrWitnessSubscriber.h"

#include <algorithm>

namespace torvel {

namespace {

// A status text that names no PaneStatus becomes unknown, so an unfamiliar word still yields a
// sample.
WitnessSample::PaneStatus statusOf(const std::string& text) {
    return fromRaw<WitnessSample::PaneStatus>(text).value_or(WitnessSample::PaneStatus::unknown);
}

} // namespace

void HerdrWitnessSubscriber::noteCapturedPane(const std::string& sessionId, const std::string& paneID) {
    onQueue([sessionId, paneID](HerdrWitnessSubscriber& self) {
        if (self.stopped || sessionId.empty() || paneID.empty()) return;
        const TimePoint now = self.clock();
        // Noting a session again replaces its hint, with a higher sequence and a fresh trust
        // window.
        self.captured[sessionId] = Captured{paneID, ++self.capturedSequence, now};
        self.refreshJoins(now, false);
        self.resubscribeIfPaneSetChanged(now);
    });
}

void HerdrWitnessSubscriber::forgetCapturedPane(const std::string& sessionId) {
    onQueue([sessionId](HerdrWitnessSubscriber& self) {
        if (self.stopped || self.captured.erase(sessionId) == 0) return;
        const TimePoint now = self.clock();
        self.refreshJoins(now, false);
        self.resubscribeIfPaneSetChanged(now);
    });
}

std::map<std::string, std::string> HerdrWitnessSubscriber::rebuiltJoins(TimePoint now) {
    std::map<std::string, std::string> rebuilt;
    std::set<std::string> claimed;
    // The later row wins a pane listed twice, or a session listed on two panes.
    for (auto row = rosterRows.rbegin(); row != rosterRows.rend(); ++row) {
        if (!row->sessionID || row->sessionID->empty()) continue;
        if (rebuilt.contains(row->paneID) || claimed.contains(*row->sessionID)) continue;
        rebuilt.emplace(row->paneID, *row->sessionID);
        claimed.insert(*row->sessionID);
    }
    // herdr's own knowledge replaces a hint, and a hint not repeated within the trust window lapses.
    std::erase_if(captured, [&](const auto& entry) {
        return rebuilt.contains(entry.second.pane) ||
               secondsBetween(entry.second.notedAt, now) >= constants.witnessTrustWindow;
    });
    std::vector<std::pair<std::string, Captured>> recentFirst(captured.begin(), captured.end());
    std::sort(recentFirst.begin(), recentFirst.end(),
              [](const auto& one, const auto& other) { return one.second.sequence > other.second.sequence; });
    for (const auto& [session, capture] : recentFirst) {
        // The newest hint goes first: if session A (sequence 4) and session B (sequence 7) both
        // name pane p, B gets it. A hint for a pane the roster lacks is skipped but stays in
        // captured, so it can still join if a later roster lists the pane before the hint lapses.
        if (!rosterByPane.contains(capture.pane) || rebuilt.contains(capture.pane) || claimed.contains(session)) continue;
        rebuilt.emplace(capture.pane, session);
        claimed.insert(session);
    }
    return rebuilt;
}

void HerdrWitnessSubscriber::refreshJoins(TimePoint now, bool sampleEveryJoin) {
    const std::map<std::string, std::string> old = joins;
    joins = rebuiltJoins(now);
    std::set<std::string> kept;
    for (const auto& [pane, session] : joins) kept.insert(session);
    std::set<std::string> lost;
    // Sessions are compared here, not panes: one that moved from pane p1 to p2 counts as kept,
    // gets no unknown sample, and is reported with the status of p2 below.
    for (const auto& [pane, session] : old) {
        if (!kept.contains(session)) lost.insert(session);
    }
    for (const std::string& session : lost) {
        Event event;
        event.kind = Event::Kind::sample;
        event.sessionId = session;
        event.sample = WitnessSample{WitnessSample::PaneStatus::unknown, false, false};
        emit(std::move(event));
    }
    for (const auto& [pane, session] : joins) {
        if (!sampleEveryJoin) {
            const auto before = old.find(pane);
            if (before != old.end() && before->second == session) continue;
        }
        const auto row = rosterByPane.find(pane);
        Event event;
        event.kind = Event::Kind::sample;
        event.sessionId = session;
        event.sample = WitnessSample{row == rosterByPane.end() ? WitnessSample::PaneStatus::unknown : statusOf(row->second.agentStatus),
                                     false, false};
        emit(std::move(event));
    }
}

void HerdrWitnessSubscriber::resubscribeIfPaneSetChanged(TimePoint now) {
    if (!connection) return;
    std::vector<std::string> panes;
    for (const auto& [pane, session] : joins) panes.push_back(pane);
    // Both lists were filled from the map in pane order, so plain equality compares the two sets.
    if (panes == subscribedPanes) return;
    const std::optional<std::string> path = currentPath();
    if (!path) return;
    // The old connection must go first, since openSubscription returns at once while one is held.
    tearDownConnection(now);
    openSubscription(*path, now);
}

} // namespace torvel
