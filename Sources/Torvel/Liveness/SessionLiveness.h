#pragma once

#include "Torvel/Persistence/PersistedSession.h"
#include "TorvelCore/Claude/ClaudeAgentListRecord.h"
#include "TorvelCore/Codex/CodexLiveThreadEvidence.h"
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace torvel {

// What the store asks of the liveness, sweep and archive work: which cards the panel hides, the
// sweep's memory of removed sessions, process-exit watching, the cleanup heartbeat's sweep and
// the visibility census. Every slot has the answer of a machine where nothing was swept, hidden
// or watched.
struct SessionLiveness {
    using Sessions = std::map<std::string, SessionSnapshot>;

    // Ids of the cards the panel does not show; the store puts its visibility rule here.
    std::function<std::set<std::string>(const Sessions& sessions)> hiddenSessionIds;
    // Whether `hiddenSessionIds` would hold the one card, asked of the card in hand (`card` is
    // `sessions.at(sessionId)`) without deriving the whole set; the store puts its one-card rule
    // here, and whoever replaces the set replaces this with it.
    std::function<bool(const Sessions& sessions, const std::string& sessionId, const SessionSnapshot& card)>
        hidesSession;
    // A hook event of a swept session lets that session come back.
    std::function<void(const HookEvent& event)> spendSweptSession;
    // True when the pruning changed the swept sessions.
    std::function<bool()> pruneSweptSessions;
    // Start watching the card's agent process for exit; the card is passed as it stands.
    std::function<void(const std::string& sessionId, const SessionSnapshot& session)> tryMonitorSession;
    std::function<void(const std::string& sessionId)> stopMonitor;
    std::function<void(const std::string& sessionId, const std::optional<std::string>& transcriptPath)>
        stampReturningEvidence;
    // The 3-second cleanup heartbeat's passes, in the order the tick runs them with its other
    // steps between: the watched processes (background shells, exits, orphans, the native apps'
    // turn ends); the unwatched cards' processes, the Claude desktop app's presence and the
    // native-app cards; Codex restores on trial and the idle timeout.
    std::function<void(const Sessions& sessions)> sweepWatchedProcesses;
    std::function<void(const Sessions& sessions)> sweepUnwatchedProcesses;
    std::function<void(const Sessions& sessions)> sweepIdleSessions;
    std::function<void(const Sessions& sessions)> writeVisibilityCensus;
    // Asks the running herdr witness subscriber, if any, to restate the roster.
    std::function<void()> requestWitnessRestatement;
    // The agent list lists a swept session again: the sweep forgets it.
    std::function<void(const std::string& censusSessionID)> forgetSweptSession;
    // The sweep keeps this listed session away, so the list makes no card for it.
    std::function<bool(const ClaudeAgentList::Record& censusRow, const std::string& sessionID)> sweptSessionStaysAway;
    // The tidy sweep's reading of one agent-list observation of the card.
    std::function<void(SessionSnapshot& card, TimePoint now)> applyTidyCensusDoor;
    // Remembers the refresh's hidden set for the tidy census.
    std::function<void(const std::set<std::string>& hidden)> noteTidyVisibility;

    // What the restore at start asks. The swept record of the card key still stands (its idle
    // process still runs); the saved record is kept whatever its age; some descendant of the pid,
    // down to `maxDepth` levels, still runs.
    std::function<bool(const std::string& sessionId)> sweptSessionRecordStands;
    std::function<bool(const PersistedSession& record)> restoreKeepsByExemption;
    std::function<bool(std::int32_t pid, int maxDepth)> hasLiveBackgroundDescendant;
    std::function<void(const std::string& sessionId)> stampRestoredRolloutStir;
    // What the running Codex processes prove of their threads, and the threads the app-managed
    // daemons hold; each read at most once per restore.
    std::function<CodexLiveThreadEvidence()> liveCodexThreadEvidence;
    std::function<std::set<std::string>()> liveCodexDaemonThreadIds;

    static SessionLiveness standIn();
};

} // namespace torvel
