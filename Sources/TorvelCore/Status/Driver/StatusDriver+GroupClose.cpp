/*
 * Keeps the group close guard informed and acts on its answers. Revivals, endings, lost hosts,
 * closed streams and minted done cards are reported to it; endings, lost hosts and closed streams
 * also start a sweep that withdraws the done cards it takes back. Before the guard is asked to
 * take back or refuse a card, an open question about its daemon's liveness is settled. Apart from
 * that, held gate commands can be denied, with a report of those that really left the queue.
 */
#include "TorvelCore/Status/Driver/StatusDriver.h"

#include "TorvelCore/Status/Driver/StatusReplies.h"

#include <algorithm>

namespace torvel {

void StatusDriver::noteSessionRevived(const std::string& sessionId) {
    groupCloseGuard().noteRevived(sessionId, now());
}

void StatusDriver::noteSessionEnding(const std::string& sessionId) {
    if (sessions().count(sessionId) == 0) return;
    groupCloseGuard().noteEnding(sessionId, now());
    withdrawGroupClosedTombstones();
}

void StatusDriver::withdrawGroupClosedTombstones() {
    const TimePoint at = now();
    refreshHerdrDaemonVerdict(at);
    const std::vector<std::string> takenBack = groupCloseGuard().takeBack(at);
    // Each id is looked up anew, because the removal in an earlier round changes the map.
    for (const std::string& sessionId : takenBack) {
        auto card = sessions().find(sessionId);
        if (card == sessions().end()) continue;
        const SessionSnapshot& session = card->second;
        // Only a card that is still the done tombstone the exit minted goes; one that revived, has a
        // process again or became a failure or stall tombstone stays.
        if (!session.exitSealed || session.cliPid || session.isTombstone) continue;
        recordDoneGesture(DoneRecordLog::Kind::groupCloseWithdrawn, sessionId);
        driverLog("group close: a done card the guard let through is withdrawn session=" + sessionId,
                  StatusDriverLogCategory::appState);
        // This reason is not `sessionDied`, so the removal notes no further ending and does not
        // start the sweep again from within itself.
        removeSession(sessionId, StatusRemovalReason::cardWithdrawn);
    }
}

bool StatusDriver::groupCloseRefuses(const SessionSnapshot& session, const std::string& sessionId) {
    const TimePoint at = now();
    refreshHerdrDaemonVerdict(at);
    return groupCloseGuard().refuses(sessionId, session.declaredDone, GroupCloseGuard::hosts(session), at);
}

// The process is probed only while the guard names a daemon without a verdict. Callers pass the
// same `at` to their next question, so both are judged at one moment.
void StatusDriver::refreshHerdrDaemonVerdict(TimePoint at) {
    const std::optional<std::int32_t> daemonPid = groupCloseGuard().daemonAwaitingVerdict(at);
    if (!daemonPid) return;
    const bool alive = driverProcessIsAlive(*daemonPid);
    groupCloseGuard().noteDaemonVerdict(alive, at);
}

void StatusDriver::noteGroupCloseMint(const SessionSnapshot& session, const std::string& sessionId) {
    groupCloseGuard().noteMinted(sessionId, session.declaredDone, GroupCloseGuard::hosts(session), now());
}

void StatusDriver::noteGroupCloseHostGone(const GroupCloseGuard::Host& host) {
    groupCloseGuard().noteHostGone(host, now());
    withdrawGroupClosedTombstones();
}

void StatusDriver::noteHerdrStreamClosed(std::int32_t daemonPid) {
    groupCloseGuard().noteStreamClosed(daemonPid, now());
    withdrawGroupClosedTombstones();
}

std::vector<std::string> StatusDriver::denyHeldGateCommands(const std::string& reason) {
    // The requests are copied out first, since draining can change the queue while the loop below
    // runs.
    std::vector<PermissionRequest> gated;
    for (const PermissionRequest& permission : readPermissionQueue()) {
        if (StatusReplies::gateRunsOnNoDecision(permission.event)) gated.push_back(permission);
    }
    if (gated.empty()) return {};

    std::vector<std::string> denied;
    for (const PermissionRequest& permission : gated) {
        // A request without a session id cannot be drained here, so its prompt id is missing from
        // the result.
        if (!permission.event.sessionId) continue;
        drainPermissions(*permission.event.sessionId, permission.promptId, reason, {}, true);
        // The quit gate must not wait for a reply that was never sent.
        const std::vector<PermissionRequest>& queue = readPermissionQueue();
        const bool stillHeld = std::any_of(queue.begin(), queue.end(), [&](const PermissionRequest& held) {
            return held.promptId == permission.promptId;
        });
        if (!stillHeld) denied.push_back(permission.promptId);
    }
    driverShowNextPending();
    driverRefresh();
    return denied;
}

} // namespace torvel
