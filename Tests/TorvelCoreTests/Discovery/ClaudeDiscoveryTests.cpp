#include "TorvelCore/Discovery/ClaudeDiscovery.h"

#include "TorvelCoreTests/Discovery/DiscoveryFixture.h"

#include <gtest/gtest.h>

using namespace torvel;
using torvel::testing::DiscoveryFixture;

namespace {

const std::string line = R"({"type":"user","entrypoint":"cli","message":{"role":"user","content":"hello"}})" "\n";

struct ClaudeFixture : DiscoveryFixture {
    std::string projects() const { return home.path() + "/.claude/projects"; }
    void run(std::int32_t pid, const std::string& cwd, std::optional<double> startedAgo) {
        processes.add(pid, {"/claude", {}, cwd, startedAgo ? std::optional(ago(*startedAgo)) : std::nullopt});
    }
    std::vector<DiscoveredSession> find(std::vector<std::int32_t> pids) const {
        return ClaudeDiscovery::findActiveClaudeSessions(pids, projects(), host());
    }
};

} // namespace

TEST(ClaudeDiscovery, takesTheNewestTranscriptWithinTheHorizonOfTheProcesssStart) {
    struct Case {
        const char* name;
        std::optional<double> startedAgo;
        double writtenAgo;
        bool found;
    };
    const Case cases[] = {
        {"start known, 299 s", 1000, 299, true},
        {"start known, 301 s", 1000, 301, false},
        {"start known, exactly 300 s", 1000, 300, true},
        {"start unknown, 29 s", std::nullopt, 29, true},
        {"start unknown, 31 s", std::nullopt, 31, false},
        {"10 s before the start", 100, 110, true},
        {"11 s before the start", 100, 111, false},
    };
    for (const Case& c : cases) {
        ClaudeFixture fixture;
        fixture.run(5, "/work/app", c.startedAgo);
        fixture.write(".claude/projects/-work-app/3f2a.jsonl", line, c.writtenAgo);
        const std::vector<DiscoveredSession> found = fixture.find({5});
        ASSERT_EQ(found.size(), c.found ? 1u : 0u) << c.name;
        if (!c.found) continue;
        EXPECT_EQ(found[0].sessionId, "3f2a");
        EXPECT_EQ(found[0].cwd, "/work/app");
        EXPECT_EQ(found[0].pid, 5);
        EXPECT_EQ(found[0].source, "claude");
        EXPECT_EQ(found[0].transcriptPath, fixture.projects() + "/-work-app/3f2a.jsonl");
        EXPECT_EQ(found[0].entrypoint, "cli");
        ASSERT_EQ(found[0].recentMessages.size(), 1u);
        EXPECT_EQ(found[0].recentMessages[0].text, "hello");
    }
}

TEST(ClaudeDiscovery, picksTheNewestFileAndPassesOverOlderOnesBeforeTheStart) {
    ClaudeFixture fixture;
    fixture.run(5, "/work/app", 60);
    fixture.write(".claude/projects/-work-app/a.jsonl", line, 20);
    fixture.write(".claude/projects/-work-app/b.jsonl", line, 5);
    fixture.write(".claude/projects/-work-app/c.json", line, 1);
    EXPECT_EQ(DiscoveryFixture::ids(fixture.find({5})), std::vector<std::string>{"b"});

    // The newest file predates the start by 11 s: an older one does not stand in for it.
    ClaudeFixture late;
    late.run(6, "/work/app", 10);
    late.write(".claude/projects/-work-app/old.jsonl", line, 200);
    late.write(".claude/projects/-work-app/new.jsonl", line, 21);
    EXPECT_TRUE(late.find({6}).empty());
}

TEST(ClaudeDiscovery, dropsProcessesThatShareAProjectFolderButNotThoseInSubagentWorktrees) {
    ClaudeFixture fixture;
    fixture.run(1, "/tmp/x y", 100);
    fixture.run(2, "/tmp/x/y", 100);  // encodes to the same folder name as the one above
    fixture.run(3, "/work/app", 100);
    fixture.run(4, "/work/app/.claude/worktrees/agent-1", 100);
    fixture.run(5, "/work/other", 100);  // no project folder at all
    fixture.write(".claude/projects/-tmp-x-y/s1.jsonl", line, 5);
    fixture.write(".claude/projects/-work-app/s3.jsonl", line, 5);
    fixture.write(".claude/projects/-work-app-.claude-worktrees-agent-1/s4.jsonl", line, 5);
    EXPECT_EQ(DiscoveryFixture::ids(fixture.find({1, 2, 3, 4, 5})), std::vector<std::string>{"s3"});
    // Once one of the two is gone the other is found.
    EXPECT_EQ(DiscoveryFixture::ids(fixture.find({2})), std::vector<std::string>{"s1"});
}

// Claude Code names a folder with "_" or "." otherwise than its older releases did; either may
// hold a running process's transcript, and a process takes no folder another one may write to.
TEST(ClaudeDiscovery, findsTheTranscriptUnderEitherNameOfItsFolderAndLeavesFoldersTwoProcessesMayShare) {
    ClaudeFixture fixture;
    fixture.run(1, "/work/my_app.v2", 100);
    fixture.run(2, "/work/old.one", 100);
    fixture.run(3, "/srv/a_b", 100);  // Claude Code today names its folder as the next one's
    fixture.run(4, "/srv/a-b", 100);
    fixture.write(".claude/projects/-work-my-app-v2/s1.jsonl", line, 5);
    fixture.write(".claude/projects/-work-old.one/s2.jsonl", line, 5);
    fixture.write(".claude/projects/-srv-a-b/s4.jsonl", line, 5);
    const std::vector<DiscoveredSession> found = fixture.find({1, 2, 3, 4});
    EXPECT_EQ(DiscoveryFixture::ids(found), (std::vector<std::string>{"s1", "s2"}));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].transcriptPath, fixture.projects() + "/-work-my-app-v2/s1.jsonl");
    EXPECT_EQ(found[1].transcriptPath, fixture.projects() + "/-work-old.one/s2.jsonl");
    // The folder only the older name gives is the first process's own.
    fixture.write(".claude/projects/-srv-a_b/s3.jsonl", line, 5);
    EXPECT_EQ(DiscoveryFixture::ids(fixture.find({1, 2, 3, 4})), (std::vector<std::string>{"s1", "s2", "s3"}));
    EXPECT_EQ(DiscoveryFixture::ids(fixture.find({4})), std::vector<std::string>{"s4"});
}

TEST(ClaudeDiscovery, readsTheEntryPointFromTheTailOnlyAndLeavesItUnsetWithoutOne) {
    ClaudeFixture fixture;
    fixture.run(5, "/work/app", 100);
    // The tail's cut first line must not be parsed; the entry point lies beyond 64 KiB from the end.
    std::string text = line + std::string(70'000, ' ') + "\n" +
                       R"({"type":"user","message":{"role":"user","content":"later"}})" "\n";
    fixture.write(".claude/projects/-work-app/s.jsonl", text, 5);
    const std::vector<DiscoveredSession> found = fixture.find({5});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].entrypoint, std::nullopt);
    EXPECT_TRUE(fixture.find({}).empty());
}
