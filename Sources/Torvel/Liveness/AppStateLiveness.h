#pragma once

#include "Torvel/Liveness/StoreLiveness.h"
#include "Torvel/Store/StoreTopic.h"
#include "TorvelCore/Codex/CodexLiveThreadEvidence.h"
#include "TorvelCore/Jump/HerdrWitnessAgent.h"
#include "TorvelCore/Liveness/TidyCensusTranscriptSeams.h"
#include "TorvelCore/Process/ProcessIdentity.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace torvel {

// The store's liveness (Liveness/AppState+Liveness.cpp, +ReturningSessions.cpp): process watches,
// the liveness passes of the heartbeat, the idle sweep and the swept memory.
class AppStateLiveness : public StoreTopic<AppStateLiveness> {
public:
    std::unique_ptr<StoreLiveness> storeLiveness = std::make_unique<StoreLiveness>();
    void installLiveness();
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
    // The card exists and is a local Codex terminal card, or a Codex card hosted by herdr's daemon.
    bool isCodexTerminalRuleCard(const std::string& sessionId) const;
    bool isCodexDaemonHostedCard(const std::string& sessionId) const;
    // The pane a proven Codex pane seat gives an archived daemon-hosted Codex card. No pane seat is
    // proven without the herdr witness, so none yet.
    std::optional<std::string> archivedCodexCardPane(const std::string& sessionId,
                                                     const std::map<std::string, HerdrWitnessAgent>& rows) const;
    // What the running Codex processes prove of their threads; set from the source at creation.
    static inline std::function<CodexLiveThreadEvidence()> codexLiveThreadEvidenceSource;
    std::function<CodexLiveThreadEvidence()> codexLiveThreadEvidenceReader;
    // The tidy census door's file reads, and a rollout's modification time (none when unreadable).
    static inline TidyCensusTranscriptSeams tidyCensusTranscriptSeams = TidyCensusTranscriptSeams::live();
    static std::optional<TimePoint> tidyRolloutModifiedAt(const std::string& path);
};

} // namespace torvel
