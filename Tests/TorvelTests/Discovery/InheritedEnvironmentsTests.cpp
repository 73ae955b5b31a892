/*
 * Checks which finds are given the environment of their process, and how a memo of misses spares
 * later scans the same walk. The fake host counts environment reads per pid, so a repeated walk
 * shows up as a higher count. Passing one memo through several calls plays the part of successive
 * scans. Finds listed as guesses follow their own rule: their misses are not recorded, yet a miss
 * already recorded still applies to them.
 */
#include "Torvel/Discovery/InheritedEnvironments.h"

#include <gtest/gtest.h>

#include <map>

namespace torvel {
namespace {

using Environment = InheritedEnvironments::Environment;

// The source is a parameter, so this also builds the find that is not from codex.
DiscoveredSession codexFind(std::string id, std::string source, std::optional<std::int32_t> pid) {
    DiscoveredSession session;
    session.sessionId = std::move(id);
    session.source = std::move(source);
    session.pid = pid;
    return session;
}

// Processes that are their own roots: each environment is read directly, and counted.
struct Walks {
    std::map<std::int32_t, Environment> environments;
    std::map<std::int32_t, int> reads;

    // The environment callback holds a pointer to this object, which must outlive the host it
    // returns.
    InheritedEnvironmentWalk::Host host() {
        InheritedEnvironmentWalk::Host host;
        host.executablePath = [](std::int32_t) { return std::optional<std::string>("/usr/bin/node"); };
        host.environment = [this](std::int32_t pid) -> std::optional<Environment> {
            // Counted before the lookup, so a read that finds nothing is counted as well.
            ++reads[pid];
            const auto found = environments.find(pid);
            return found == environments.end() ? std::nullopt : std::optional(found->second);
        };
        // Without a parent the walk has nowhere to climb.
        host.parentPid = [](std::int32_t) { return std::optional<std::int32_t>(); };
        host.isOwnAppServerChild = [](std::int32_t) { return false; };
        return host;
    }
};

TEST(InheritedEnvironments, walksOnlyCodexFindsWithAProcessAndRemembersMisses) {
    Walks walks;
    walks.environments[10] = {{"TMUX", "/t,1,0"}, {"TMUX_PANE", "%1"}};
    InheritedEnvironmentWalkMemo memo;
    // Derived from the pid alone, so pid 11 has the same start time in both scans.
    const auto startTime = [](std::int32_t pid) { return std::optional(timePointFromSecondsSince1970(pid)); };
    // Three finds that must stay untouched or be skipped share a source or pid with the first one:
    // pid 10 has an environment, so a wrong walk would show in their result.
    const std::vector<DiscoveredSession> finds = {codexFind("pane", "codex", 10), codexFind("miss", "codex", 11),
                                                  codexFind("claude", "claude", 10), codexFind("skipped", "codex", 10),
                                                  codexFind("nopid", "codex", std::nullopt), codexFind("zero", "codex", 0)};
    const auto walked = InheritedEnvironments::withInheritedEnvironments(finds, {"skipped"}, {}, memo, walks.host(), startTime);
    // Finds that are not walked are still returned, in their old places, which is what lets the
    // checks below go by index.
    ASSERT_EQ(walked.size(), finds.size());
    EXPECT_EQ(walked[0].inheritedEnvironment, walks.environments[10]);
    EXPECT_FALSE(walked[1].inheritedEnvironment);
    for (std::size_t index = 2; index < finds.size(); ++index) {
        EXPECT_FALSE(walked[index].inheritedEnvironment) << walked[index].sessionId << " went through untouched";
    }
    EXPECT_EQ(walks.reads[11], 1);
    // Only the miss of pid 11 is held; the successful read of pid 10 adds no entry.
    EXPECT_EQ(memo.count(), 1u);

    // The next scan does not walk the memoised miss again; a process of pid 1 is a miss too.
    InheritedEnvironments::withInheritedEnvironments({codexFind("miss", "codex", 11), codexFind("init", "codex", 1)}, {}, {},
                                                     memo, walks.host(), startTime);
    EXPECT_EQ(walks.reads[11], 1);
    EXPECT_EQ(memo.count(), 2u);
}

TEST(InheritedEnvironments, aGuessIsWalkedAgainWithoutRecordingItsMiss) {
    Walks walks;
    InheritedEnvironmentWalkMemo memo;
    // No start time is known here, and the memo must still work with the pid it has.
    const auto startTime = [](std::int32_t) { return std::optional<TimePoint>(); };
    InheritedEnvironments::withInheritedEnvironments({codexFind("guess", "codex", 20)}, {}, {"guess"}, memo, walks.host(),
                                                     startTime);
    InheritedEnvironments::withInheritedEnvironments({codexFind("guess", "codex", 20)}, {}, {"guess"}, memo, walks.host(),
                                                     startTime);
    EXPECT_EQ(walks.reads[20], 2);
    EXPECT_EQ(memo.count(), 0u);
    // A miss memoised before the card held a guess keeps it from being walked.
    InheritedEnvironments::withInheritedEnvironments({codexFind("plain", "codex", 20)}, {}, {}, memo, walks.host(),
                                                     startTime);
    InheritedEnvironments::withInheritedEnvironments({codexFind("guess", "codex", 20)}, {}, {"guess"}, memo, walks.host(),
                                                     startTime);
    // The plain find made the third read and recorded its miss; the guess after it added none.
    EXPECT_EQ(walks.reads[20], 3);
}

} // namespace
} // namespace torvel
