#include "TorvelCore/Discovery/DiscoveryEventDebounce.h"

#include <gtest/gtest.h>

using namespace torvel;
using Decision = DiscoveryEventPolicy::Decision;

namespace {

TimePoint at(double seconds) { return timePointFromSecondsSince1970(1'800'000'000 + seconds); }

Decision decided(bool refreshUsage, bool requestScan, std::optional<TimePoint> trailingScanAt = std::nullopt) {
    Decision decision;
    decision.refreshUsage = refreshUsage;
    decision.requestScan = requestScan;
    decision.trailingScanAt = trailingScanAt;
    return decision;
}

} // namespace

TEST(DiscoveryEventPolicy, grantsUsageRefreshesAndScansByWhichFoldersChanged) {
    const std::string usage = "/home/ana/.torvel/usage/cache.json";
    const std::string herdr = "/home/ana/.claude/herdr-usagebar/x.json";
    const std::string session = "/home/ana/.claude/projects/-a/s.jsonl";
    struct Case {
        std::vector<std::string> paths;
        std::optional<double> lastScan;
        std::optional<double> lastUsage;
        Decision expected;
    };
    const Case cases[] = {
        {{usage}, std::nullopt, std::nullopt, decided(true, false)},
        {{herdr}, std::nullopt, std::nullopt, decided(true, false)},
        {{usage, session}, std::nullopt, std::nullopt, decided(true, true)},
        {{session}, 97.0, std::nullopt, decided(false, false, at(100))},  // 3 s since the last scan: not more than 3
        {{session}, 96.9, std::nullopt, decided(false, true)},
        {{usage}, std::nullopt, 99.0, decided(false, false)},
        {{usage}, std::nullopt, 98.9, decided(true, false)},
        {{}, std::nullopt, std::nullopt, decided(false, true)},   // the watcher lost the paths: scan
        {{}, 98.0, std::nullopt, decided(false, false, at(101))},
    };
    for (const Case& c : cases) {
        const auto time = [](std::optional<double> s) { return s ? std::optional<TimePoint>(at(*s)) : std::nullopt; };
        EXPECT_EQ(DiscoveryEventPolicy::decide(c.paths, at(100), time(c.lastScan), time(c.lastUsage)), c.expected)
            << (c.paths.empty() ? "(empty)" : c.paths.front());
    }
}

TEST(DiscoveryEventDebounce, holdsBackBatchesInsideTheIntervalAndOwesTheirScan) {
    DiscoveryEventDebounce debounce;
    const std::vector<std::string> session{"/home/ana/.codex/sessions/a.jsonl"};
    const std::vector<std::string> usage{"/home/ana/.torvel/usage/a.json"};
    EXPECT_EQ(debounce.decide(session, at(0)), decided(false, true));
    // Held back, and owed at the last scan plus 3 s.
    EXPECT_EQ(debounce.decide(session, at(2)), decided(false, false, at(3)));
    // A usage refresh is granted while scans are held back, and does not move the scan's stamp.
    EXPECT_EQ(debounce.decide(usage, at(2.5)), decided(true, false));
    EXPECT_EQ(debounce.decide(session, at(3.5)), decided(false, true));
    EXPECT_EQ(debounce.decide(usage, at(3.4)), decided(false, false));
    // The owed scan, once run, holds the next batch back as a granted one would.
    debounce.stampTrailingScan(at(10));
    EXPECT_EQ(debounce.decide(session, at(12)), decided(false, false, at(13)));
}
