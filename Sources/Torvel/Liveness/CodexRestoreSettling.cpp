/*
 * Decides whether a local Codex terminal card is proven live, and uses that proof both to settle
 * restored cards on trial and to answer the archive retention. Cards hosted by the daemon are
 * proven by the witness roster, the others by the threads found in the process evidence. Without
 * proof a card is given up only after a wait, whose length depends on whether the witness has been
 * usable during this run.
 */
#include "Torvel/Liveness/CodexRestoreSettling.h"

#include "TorvelCore/Codex/CodexTerminalRule+Card.h"
#include "TorvelCore/Support/Time.h"

#include <vector>

namespace torvel {

namespace {

constexpr double evidenceCacheSeconds = 30;
constexpr double unwitnessedTrialSeconds = 300;
constexpr double witnessedTrialSeconds = 60;


} // namespace

CodexLiveThreadEvidence CodexRestoreSettling::codexLiveThreadEvidence(TimePoint now) {
    // A cached reading stamped later than `now`, as after the clock is set back, is not used;
    // otherwise it would look fresh until the clock caught up.
    if (codexLiveEvidenceCache && codexLiveEvidenceCache->at <= now &&
        secondsBetween(codexLiveEvidenceCache->at, now) < evidenceCacheSeconds) {
        return codexLiveEvidenceCache->evidence;
    }
    CodexLiveThreadEvidence evidence = host.readEvidence();
    codexLiveEvidenceCache = CachedEvidence{now, evidence};
    return evidence;
}

bool CodexRestoreSettling::codexTerminalCardProvenLive(const std::string& sessionId, const Rows* rows, TimePoint now) {
    const SessionSnapshot* card = host.card(sessionId);
    if (!card || !CodexTerminalRule::isLocalCodexTerminalCard(*card, sessionId)) return false;
    if (!CodexTerminalRule::isDaemonHostedCard(*card, sessionId)) {
        // The evidence is asked by provider session id, or by the card's id when it has none.
        return codexLiveThreadEvidence(now).provesLive(card->providerSessionId.value_or(sessionId));
    }
    if (!host.witnessUsable()) return false;
    // `taken` must outlive `roster`, which may refer to it; the host is asked only when the caller
    // brought no rows.
    const Rows taken = rows ? Rows() : host.rosterRowsBySession();
    const Rows& roster = rows ? *rows : taken;
    if (roster.contains(sessionId)) return true;
    return card->archived && host.archivedCardHasPane(sessionId, roster);
}

void CodexRestoreSettling::settleTentativeCodexRestores(TimePoint now, const Rows* rows) {
    std::map<std::string, TimePoint>& restores = host.tentativeRestores();
    if (restores.empty()) return;
    if (host.witnessUsable() && !codexTrialWitnessSince) codexTrialWitnessSince = now;
    const Rows taken = rows ? Rows() : host.rosterRowsBySession();
    const Rows& roster = rows ? *rows : taken;
    // The ids first: a withdrawal removes the card, and the removal may touch the map.
    std::vector<std::pair<std::string, TimePoint>> entries(restores.begin(), restores.end());
    for (const auto& [sessionId, restoredAt] : entries) {
        const SessionSnapshot* card = host.card(sessionId);
        // Leaving the trial here keeps the card: it is gone, in a state that exempts it, active
        // since the restore, or proven live.
        if (!card || card->parked || card->archived || card->manuallyDone || card->reminderIsSet() ||
            card->lastActivity > restoredAt || codexTerminalCardProvenLive(sessionId, &roster, now)) {
            restores.erase(sessionId);
            continue;
        }
        const double waited = secondsBetween(restoredAt, now);
        // With no witness seen, the wait is 300 seconds from the restore. Once one is seen, it is
        // 60 seconds from the later of sighting and restore: restored at 0 and seen at 290, the
        // card is withdrawn from 350 on, not at 300.
        if (!codexTrialWitnessSince) {
            if (waited < unwitnessedTrialSeconds) continue;
        } else if (secondsBetween(std::max(*codexTrialWitnessSince, restoredAt), now) < witnessedTrialSeconds) {
            continue;
        }
        // The entry goes before the card is removed, so the removal no longer finds it on trial.
        restores.erase(sessionId);
        host.log("🧹 unproven codex restore withdrawn session=" + sessionId +
                 " waited=" + std::to_string(static_cast<long long>(waited)) + "s");
        host.removeEnded(sessionId);
    }
}

bool CodexRestoreSettling::codexRetentionMayRemove(const std::string& sessionId, const Rows* rows, TimePoint now) {
    const SessionSnapshot* card = host.card(sessionId);
    if (!card || !CodexTerminalRule::isLocalCodexTerminalCard(*card, sessionId)) return true;
    if (codexTerminalCardProvenLive(sessionId, rows, now)) return false;
    if (!CodexTerminalRule::isDaemonHostedCard(*card, sessionId)) return true;
    if (host.witnessUsable()) {
        // The first sighting starts the wait, so this call answers no and a later one, 60 seconds
        // on, may answer yes.
        if (!codexTrialWitnessSince) codexTrialWitnessSince = now;
        return secondsBetween(*codexTrialWitnessSince, now) >= witnessedTrialSeconds;
    }
    // The witness was usable once and is gone: nothing will prove the card again.
    if (codexTrialWitnessSince) return true;
    // One wait is shared by all cards: if the first question came at 0, a different card asked
    // about at 310 may go at once.
    if (!codexRetentionWaitSince) codexRetentionWaitSince = now;
    return secondsBetween(*codexRetentionWaitSince, now) >= unwitnessedTrialSeconds;
}

bool CodexRestoreSettling::restoreKeepsByExemption(const PersistedSession& record) {
    return record.failureReason || record.parked || record.manualRestPhase || record.manuallyDone ||
           record.limitStall || record.archived || record.reminderDueAt;
}

} // namespace torvel
