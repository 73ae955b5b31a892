#pragma once

#include "Torvel/Liveness/StoreLiveness.h"
#include "TorvelCore/Codex/CodexLiveThreadEvidence.h"
#include "TorvelCore/Jump/HerdrWitnessAgent.h"
#include "TorvelCore/Process/ProcessIdentity.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace torvel {

class LivenessHost;

// The store's liveness (Liveness.cpp, Liveness+ReturningSessions.cpp): process watches, the
// liveness passes of the heartbeat, the idle sweep and the swept memory.
class Liveness {
public:
    explicit Liveness(LivenessHost& host) : host(host) {}
    Liveness(const Liveness&) = delete;
    Liveness& operator=(const Liveness&) = delete;

    // The pieces it works through: the watches, the swept sessions, the auto-archive step, the
    // tidy stirs, the process table; tests replace their seams.
    StoreLiveness& pieces() { return live; }
    const StoreLiveness& pieces() const { return live; }

    // Ties the pieces to the store and fills the store's liveness slots; once every component is made.
    void install();
    bool enforceCodexTerminalRule(const std::string& sessionId);
    std::optional<ProcessIdentity> resolvedSessionProcessIdentity(const std::string& sessionId);
    void setSessionProcessIdentity(const ProcessIdentity& identity, const std::string& sessionId);
    // The same, of the card in hand (`card` is the store's own entry for `sessionId`).
    bool enforceCodexTerminalRule(const std::string& sessionId, const SessionSnapshot& card);
    std::optional<ProcessIdentity> resolvedSessionProcessIdentity(const std::string& sessionId, const SessionSnapshot& card);
    void setSessionProcessIdentity(const ProcessIdentity& identity, const std::string& sessionId, const SessionSnapshot& card);
    void tryMonitorSession(const std::string& sessionId);
    // The folder scan's find for the card, on the main thread: watched when it may be the card's.
    void adoptScannedProcess(const std::string& sessionId, std::int32_t pid);
    // The heartbeat's liveness passes, in its order with its other steps between them.
    void runWatchedProcessPasses();
    void runUnwatchedProcessPasses();
    void runIdleSweeps();
    void sweepNativeAppCards();
    void terminateOrphan(const std::string& sessionId, std::int32_t pid);
    void sweepIdleSessions();
    void runAutoArchiveStep(TimePoint now);
    bool tidyMarkedSessionIsGone(const std::string& sessionId) const;
    // A Claude card that reappears carries when, and when a human last really worked in it.
    void stampReturningEvidence(const std::string& sessionId, const std::optional<std::string>& transcriptPath);
    // The stirs that restart a card's quiet time (Liveness/TidyStirs.h); a census-only card's
    // stir is also kept across launches.
    void recordCensusStirIfCensusOnly(const std::string& sessionId);
    void stampTidyStirOnUnpin(const std::string& pinKey, TimePoint now);
    // A desktop chat or Cowork card came back from the archive: its restore grace starts.
    void noteAppCardRestored(const std::string& sessionId, TimePoint at);
    // The archive retention may let this card go (Liveness/CodexRestoreSettling.h).
    bool codexRetentionMayRemove(const std::string& sessionId, TimePoint now);
    // The card exists and is a local Codex terminal card.
    bool isCodexTerminalRuleCard(const std::string& sessionId) const;
    // What the running Codex processes prove of their threads; set from the source at install.
    static inline std::function<CodexLiveThreadEvidence()> codexLiveThreadEvidenceSource;

private:
    LivenessHost& host;
    StoreLiveness live;
    std::function<CodexLiveThreadEvidence()> codexLiveThreadEvidenceReader;

    // The pane a proven Codex pane seat gives an archived daemon-hosted Codex card. No pane seat is
    // proven without the herdr witness, so none yet.
    std::optional<std::string> archivedCodexCardPane(const std::string& sessionId,
                                                     const std::map<std::string, HerdrWitnessAgent>& rows) const;
};

} // namespace torvel
