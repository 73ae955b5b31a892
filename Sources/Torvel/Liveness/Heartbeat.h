#pragma once

#include "TorvelCore/Liveness/CodexTurnEnd.h"
#include "TorvelCore/Process/ProcessIdentity.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <memory>
#include <optional>
#include <string>

class QTimer;

namespace torvel {

class HeartbeatHost;

// The store's cleanup heartbeat and its desktop-app steps.
class Heartbeat {
public:
    static constexpr int cleanupIntervalMilliseconds = 3000;

    explicit Heartbeat(HeartbeatHost& host);
    ~Heartbeat();
    Heartbeat(const Heartbeat&) = delete;
    Heartbeat& operator=(const Heartbeat&) = delete;

    // Arms the 3-second heartbeat once; a second call while it is armed does nothing.
    void startCleanupTimer();
    // Ends the heartbeat; the store's teardown does it.
    void stopCleanupTimer();
    // The card outlives its process: no watch, no exit in hand, no stored pid or start time.
    void retireProcessTracking(const std::string& sessionId);
    // The card's stored process; none under the Codex terminal rule or without a pid.
    std::optional<ProcessIdentity> currentSessionProcessIdentity(const std::string& sessionId) const;
    static std::optional<ProcessIdentity> processIdentityOf(const std::string& sessionId, const SessionSnapshot& card);
    // A parked card, or one with a reminder, keeps its place after its orphan was signalled.
    bool orphanSweepMayRemoveCard(const std::string& sessionId) const;
    // Quiet working desktop-app cards get a stand-in witness sample that their turn has ended.
    void sweepNativeAppTurnEnds();
    static std::optional<TimePoint> nativeAppFinishedTurnTimestamp(const std::string& sessionId,
                                                                   const SessionSnapshot& session);
    static std::optional<CodexTurnEnd> codexLatestTurnEnd(const std::string& sessionId, const SessionSnapshot& session);
    // Whether the Claude desktop app runs, why the panel shows nothing, and the blind notice.
    void refreshClaudeDesktopPresence();

private:
    HeartbeatHost& host;
    std::unique_ptr<QTimer> cleanupTimer;
};

} // namespace torvel
