/*
 * Decides when scans and limits refreshes may start and what follows when they land. A scan and a
 * refresh never start while a scan runs, but a scan may overtake a running refresh. A forced
 * request that cannot start is remembered in pendingForced and answered at the next landing. Each
 * successful start must be followed by its landing call, or the running flag blocks later work.
 */
#include "Torvel/Usage/UsageRefreshSchedule.h"

namespace torvel {

bool UsageRefreshSchedule::startScan(bool showUsageStats, TimePoint systemNow, bool& codexRereadOwed) {
    if (!showUsageStats || scanRunning) return false;
    if (scannedAt && secondsBetween(*scannedAt, systemNow) < scanSpacing) return false;
    scanRunning = true;
    pendingForced = false;
    // A full scan always reads the Codex homes again.
    codexRereadOwed = false;
    return true;
}

std::optional<UsageRefreshSchedule::LimitsStart> UsageRefreshSchedule::startLimits(bool force, bool showUsageStats,
                                                                                   bool visible, TimePoint limitsNow,
                                                                                   bool& codexRereadOwed) {
    // The first scan must have landed before any limits refresh, even a forced one.
    if (!showUsageStats || !scannedAt) return std::nullopt;
    if (scanRunning || limitsRunning) {
        if (force) pendingForced = true;
        return std::nullopt;
    }
    if (!force) {
        if (!visible) return std::nullopt;
        if (lastLimits) {
            const double since = secondsBetween(*lastLimits, limitsNow);
            // A negative gap means the clock went back, so the refresh runs instead of waiting for
            // the old time to come round.
            if (since >= 0 && since < limitsSpacing) return std::nullopt;
        }
    }
    limitsRunning = true;
    pendingForced = false;
    // An unforced refresh always re-reads Codex; a forced one does so only when a re-read is owed.
    const bool reread = !force || codexRereadOwed;
    codexRereadOwed = false;
    return LimitsStart{force, reread, foldGeneration};
}

UsageRefreshSchedule::Then UsageRefreshSchedule::landScan(TimePoint systemNow, TimePoint limitsNow) {
    scannedAt = systemNow;
    // A scan reads the limits too, so the refresh timer restarts with it.
    lastLimits = limitsNow;
    scanRunning = false;
    return pendingForced ? Then::forcedRefresh : Then::askNext;
}

bool UsageRefreshSchedule::limitsLandingIsFresh(const LimitsStart& started) const {
    return !scanRunning && foldGeneration == started.generation;
}

UsageRefreshSchedule::Then UsageRefreshSchedule::landLimits(const LimitsStart& started, bool fresh,
                                                            TimePoint limitsNow, bool& codexRereadOwed) {
    limitsRunning = false;
    if (fresh) {
        // A forced refresh without Codex leaves the timer alone, so it cannot put off the next
        // regular Codex read.
        if (started.rereadCodex) lastLimits = limitsNow;
    } else {
        // An overtaken forced refresh is owed again, with its Codex re-read; an unforced one waits
        // for the timer.
        if (started.force) {
            pendingForced = true;
            if (started.rereadCodex) codexRereadOwed = true;
        }
        if (scanRunning) return Then::waitForScan;
    }
    // pendingForced stays set here; the next start clears it.
    return pendingForced ? Then::forcedRefresh : Then::askNext;
}

} // namespace torvel
