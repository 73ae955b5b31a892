#pragma once

#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <optional>

namespace torvel {

// When the two usage readings may start and what their landings owe: the full scan (transcripts
// too, at most every 120 s) and the limits refresh (every 30 s while usage shows, or forced at
// once). At most one of each runs, a limits refresh never beside a scan, and a limits refresh that
// another landing overtook is dropped. Main thread only; keeps no timer.
class UsageRefreshSchedule {
public:
    static constexpr double scanSpacing = 120;
    static constexpr double limitsSpacing = 30;

    struct LimitsStart {
        bool force = false;
        bool rereadCodex = false;
        std::uint64_t generation = 0;

        bool operator==(const LimitsStart&) const = default;
    };

    // What a landing leaves to do.
    enum class Then {
        askNext,            // offer the next idle environment its ask
        forcedRefresh,      // run the owed forced limits refresh, then ask if none runs
        waitForScan,        // a stale limits landing while a scan runs: the scan's landing takes over
    };

    // Starts a scan when usage shows and the last scan landed at least 120 s ago by the system
    // clock (a clock set back waits); clears the owed refresh and Codex re-read.
    bool startScan(bool showUsageStats, TimePoint systemNow, bool& codexRereadOwed);
    // Starts a limits refresh, or remembers a forced one while a reading runs. Only after a scan
    // has landed; unforced only while usage is visible and 30 s after the last one that re-read
    // Codex (a clock set back lets it run). A forced one re-reads Codex only when it is owed.
    std::optional<LimitsStart> startLimits(bool force, bool showUsageStats, bool visible, TimePoint limitsNow,
                                           bool& codexRereadOwed);

    // Before a scan's fold lands: the generation moves.
    void advanceGeneration() { ++foldGeneration; }
    Then landScan(TimePoint systemNow, TimePoint limitsNow);
    // Whether the limits fold is to land: not when a scan runs or another fold landed meanwhile.
    bool limitsLandingIsFresh(const LimitsStart& started) const;
    Then landLimits(const LimitsStart& started, bool fresh, TimePoint limitsNow, bool& codexRereadOwed);

    bool scanInFlight() const { return scanRunning; }
    bool limitsRefreshInFlight() const { return limitsRunning; }
    bool pendingForcedLimitsRefresh() const { return pendingForced; }
    std::optional<TimePoint> accountMetersScannedAt() const { return scannedAt; }
    std::optional<TimePoint> lastLimitsRefreshAt() const { return lastLimits; }
    std::uint64_t usageFoldGeneration() const { return foldGeneration; }
    // At quit: nothing is owed any more.
    void clearPendingForced() { pendingForced = false; }

private:
    bool scanRunning = false;
    bool limitsRunning = false;
    bool pendingForced = false;
    std::optional<TimePoint> scannedAt;
    std::optional<TimePoint> lastLimits;
    std::uint64_t foldGeneration = 0;
};

} // namespace torvel
