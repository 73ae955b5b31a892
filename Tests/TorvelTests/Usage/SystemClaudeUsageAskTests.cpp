// The Claude usage ask over a stand-in for Claude Code (FakeClaudeUsage), which its environment
// drives and which logs what it was started with.
#include "Torvel/Usage/SystemClaudeUsageAsk.h"

#include "Torvel/Process/ProcessQueries.h"
#include "Torvel/Usage/UsageAskDirectory.h"
#include "TorvelCore/Support/FileContents.h"

#include "Support/TemporaryFolder.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

namespace torvel {
namespace {

using Failure = UsageAskOutcome::Failure;
using Kind = UsageAskOutcome::Kind;

const std::string usageAnswer = R"({"type":"result","is_error":false,"num_turns":0,"total_cost_usd":0,"local_command":"usage"})";

std::string realPath(const std::string& path) { return std::filesystem::canonical(path).string(); }

// The identity file of an account whose usage was cached just now.
std::string freshIdentity() {
    // Taken from the clock at each call, because a fixed time would grow old and the reading would
    // no longer count as fresh. The account id is the same in both parts of the file, so the
    // cached usage belongs to the signed-in account.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(WallClock::now().time_since_epoch()).count();
    return R"({"oauthAccount":{"emailAddress":"dev@corp.com","accountUuid":"acc-1"},)"
           R"("cachedUsageUtilization":{"accountUuid":"acc-1","fetchedAtMs":)" + std::to_string(ms) +
           R"(,"utilization":{"five_hour":{"utilization":42,"resets_at":"2099-01-01T00:00:00Z"}}}})";
}

// Each test gets its own home, registry and ask, and learns from the log what the child saw. The
// order of the members matters: log is built from home, and children is declared before ask so
// that it outlives the ask that points to it.
struct ClaudeUsageAskTest : ::testing::Test {
    torvel::testing::TemporaryFolder home{"torvel-claude-usage-ask"};
    ClaudeUsageAskChildren children;
    SystemClaudeUsageAsk ask;
    std::string log = home.file("log");

    void SetUp() override {
        // Starts from the real ask and then replaces what ties it to the machine: the program, the
        // environment, the home, the working folder and the registry of children.
        ask = SystemClaudeUsageAsk::live();
        ask.executable = [] { return std::optional<std::string>(TORVEL_FAKE_CLAUDE_USAGE); };
        // The map is replaced as a whole, so the ask begins with these three variables and not
        // with those of whoever runs the tests.
        ask.environment = {{"PATH", "/usr/bin:/bin"}, {"FAKE_CLAUDE_LOG", log}, {"FAKE_CLAUDE_STDOUT", usageAnswer}};
        ask.homeDir = home.path();
        ask.currentDirectory = [this] { return UsageAskDirectory::prepared(home.path()); };
        ask.children = &children;
    }

    ClaudeUsageAskResult run(const ClaudeAskTarget& target = ClaudeAskTarget::unset(),
                             ClaudeUsageAsk::Cancellation cancellation = nullptr) {
        return ask.ask(target, cancellation);
    }

    // The lines the child logged under a prefix ("arg ", "env ", ...), without it.
    std::vector<std::string> logged(std::string_view prefix) const {
        std::ifstream in(log);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with(prefix)) lines.push_back(line.substr(prefix.size()));
        }
        return lines;
    }
    pid_t loggedPid() const {
        // The first child of the test, or 0 while nothing is logged; callers check for 0 before
        // they use the pid.
        const std::vector<std::string> pids = logged("pid ");
        return pids.empty() ? 0 : std::stoi(pids.front());
    }
};

TEST_F(ClaudeUsageAskTest, runsTheUsageCommandInThePrivateFolderWithTheTargetsEnvironment) {
    // One variable for each rule: the config folder must give way to the target's, the key and the
    // CLAUDECODE mark must not reach the child, and KEPT shows that other variables pass through.
    ask.environment.insert({{"CLAUDE_CONFIG_DIR", "/elsewhere"},
                            {"ANTHROPIC_API_KEY", "secret"},
                            {"CLAUDECODE", "1"},
                            {"KEPT", "yes"}});
    const std::string folder = home.file("profile");
    std::filesystem::create_directories(folder);

    const ClaudeUsageAskResult result = run(ClaudeAskTarget::explicitFolder(folder));
    EXPECT_EQ(result, (ClaudeUsageAskResult{UsageAskOutcome::of(Kind::notWritten), realPath(TORVEL_FAKE_CLAUDE_USAGE)}))
        << "no identity file in the target folder";
    // The whole list is compared, so an added, dropped or reordered argument fails here. The first
    // entry is the program path as the child received it.
    EXPECT_EQ(logged("arg "), (std::vector<std::string>{TORVEL_FAKE_CLAUDE_USAGE, "-p", "/usage", "--output-format",
                                                         "json", "--no-session-persistence", "--safe-mode",
                                                         "--strict-mcp-config", "--settings",
                                                         R"({"disableAllHooks":true})"}));
    EXPECT_EQ(logged("cwd "), std::vector<std::string>{home.file(".torvel/usage-ask")});
    struct stat info {};
    ASSERT_EQ(::stat(home.file(".torvel/usage-ask").c_str(), &info), 0);
    // The mask keeps the nine permission bits, and 0700 leaves the folder to its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const std::vector<std::string> environment = logged("env ");
    const auto has = [&](const std::string& entry) {
        return std::find(environment.begin(), environment.end(), entry) != environment.end();
    };
    EXPECT_TRUE(has("CLAUDE_CONFIG_DIR=" + folder));
    EXPECT_TRUE(has("KEPT=yes"));
    EXPECT_FALSE(has("ANTHROPIC_API_KEY=secret"));
    EXPECT_FALSE(has("CLAUDECODE=1"));

    // Registered from its start, and remembered as collected once the ask is over.
    const pid_t pid = loggedPid();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(children.livePids().empty());
    // The lookup passed in finds nothing for any pid, so the registry has to recognise the child
    // from what it remembers itself.
    EXPECT_TRUE(children.contains(pid, WallClock::now(), [](std::int32_t) { return std::nullopt; }));
}

TEST_F(ClaudeUsageAskTest, readsTheIdentityFileOfTheTargetFolderOrOfTheHome) {
    // With an unset target this inherited value must be removed, or the child would work in
    // another folder than the one whose identity file is read.
    ask.environment["CLAUDE_CONFIG_DIR"] = "/elsewhere";
    home.write(".claude.json", freshIdentity());
    EXPECT_EQ(run().outcome, UsageAskOutcome::of(Kind::fresh));
    for (const std::string& entry : logged("env ")) EXPECT_FALSE(entry.starts_with("CLAUDE_CONFIG_DIR=")) << entry;

    // A decomposed folder name is composed before the file is named.
    home.write("caf\xC3\xA9/.claude.json", freshIdentity());
    // The file was written under the composed letter, bytes C3 A9, while the target spells it as
    // "e" and the combining accent CC 81. Where the file system compares names byte by byte, the
    // two meet only if the ask composes the path.
    EXPECT_EQ(run(ClaudeAskTarget::explicitFolder(home.file("cafe\xCC\x81"))).outcome, UsageAskOutcome::of(Kind::fresh));
    EXPECT_EQ(run(ClaudeAskTarget::explicitFolder(home.file("missing"))).outcome, UsageAskOutcome::of(Kind::notWritten));
}

TEST_F(ClaudeUsageAskTest, bothStreamsTogetherMayReachTheLimitButNotPassIt) {
    struct Case {
        std::size_t errorBytes;
        std::string exitStatus;
        UsageAskOutcome expected;
    };
    // 256 KiB for both streams together. The error stream is filled with what the answer leaves
    // over, so the first case totals exactly 262,144 bytes and passes, and the second totals
    // 262,145 and is oversized. The third has a good answer and fails by its exit status alone.
    const std::size_t limit = 262'144;
    const std::vector<Case> cases = {
        {limit - usageAnswer.size(), "0", UsageAskOutcome::of(Kind::notWritten)},
        {limit - usageAnswer.size() + 1, "0", UsageAskOutcome::failedWith(Failure::oversized)},
        {0, "1", UsageAskOutcome::failedWith(Failure::exit)},
    };
    for (const Case& item : cases) {
        // The cases share one ask, so both variables are set on every pass to overwrite those of
        // the case before.
        ask.environment["FAKE_CLAUDE_STDERR_BYTES"] = std::to_string(item.errorBytes);
        ask.environment["FAKE_CLAUDE_EXIT"] = item.exitStatus;
        const ClaudeUsageAskResult result = run();
        EXPECT_EQ(result.outcome, item.expected) << item.errorBytes << " bytes, exit " << item.exitStatus;
        EXPECT_EQ(result.executable, realPath(TORVEL_FAKE_CLAUDE_USAGE));
    }
}

TEST_F(ClaudeUsageAskTest, aChildPastItsTimeGetsTerminateThenKill) {
    ask.timeout = 0.3;
    ask.terminationGrace = 0.5;
    ask.environment["FAKE_CLAUDE_IGNORE_TERM"] = "1";
    // The child outlives the terminate signal and would sleep for 30 seconds, so an end within 10
    // can only come from the kill, due about 0.8 seconds after the start.
    ask.environment["FAKE_CLAUDE_SLEEP"] = "30";
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(run().outcome, UsageAskOutcome::failedWith(Failure::timeout));
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
    EXPECT_TRUE(std::filesystem::exists(log + ".term")) << "the terminate signal came first";
    const pid_t pid = loggedPid();
    // A pid of 0 must not reach kill, where it means the caller's own process group and would make
    // the next check meaningless.
    ASSERT_GT(pid, 0);
    // Signal 0 sends nothing and only asks whether the pid exists. A killed child that nobody has
    // waited for still exists, so this fails only once it has been collected.
    EXPECT_NE(::kill(pid, 0), 0) << "killed and collected";
    EXPECT_TRUE(children.livePids().empty());
}

TEST_F(ClaudeUsageAskTest, aLinkIsStartedAsItIsAndNamedByItsTarget) {
    const std::string link = home.file("bin/claude");
    std::filesystem::create_directories(home.file("bin"));
    std::filesystem::create_symlink(TORVEL_FAKE_CLAUDE_USAGE, link);
    // Two names are in play from here: the result reports the canonical path, while the child's
    // first argument stays the link.
    ask.executable = [link] { return std::optional<std::string>(link); };
    EXPECT_EQ(ask.resolvedExecutable(), realPath(TORVEL_FAKE_CLAUDE_USAGE));
    EXPECT_EQ(run().executable, realPath(TORVEL_FAKE_CLAUDE_USAGE));
    ASSERT_FALSE(logged("arg ").empty());
    EXPECT_EQ(logged("arg ").front(), link);
}

TEST_F(ClaudeUsageAskTest, withoutAProgramOrAFolderNoChildStarts) {
    // A plain file where the private folder belongs means no folder can be prepared. The program
    // was still found, so the failed result names it.
    home.write(".torvel/usage-ask", "a file in the way");
    EXPECT_EQ(run(), (ClaudeUsageAskResult{UsageAskOutcome::failedWith(Failure::launch), realPath(TORVEL_FAKE_CLAUDE_USAGE)}));
    ask.executable = [] { return std::optional<std::string>(); };
    EXPECT_EQ(ask.resolvedExecutable(), std::nullopt);
    EXPECT_EQ(run(), (ClaudeUsageAskResult{UsageAskOutcome::failedWith(Failure::launch), std::nullopt}));
    EXPECT_FALSE(std::filesystem::exists(log));
    EXPECT_TRUE(children.livePids().empty());
}

TEST_F(ClaudeUsageAskTest, aSecondAskWhileOneRunsAndACancelledOneEndAsCancelled) {
    // Keeps the first ask running while the second is made; the cancellation ends it long before
    // the 20 seconds are over.
    ask.environment["FAKE_CLAUDE_SLEEP"] = "20";
    const auto cancel = std::make_shared<std::atomic<bool>>(false);
    // The ask blocks its caller, so the first one gets its own thread. The flag is atomic because
    // this thread sets it while the other one reads it.
    std::future<ClaudeUsageAskResult> first = std::async(std::launch::async, [&] { return run(ClaudeAskTarget::unset(), cancel); });
    // The child may log its pid before the launch has recorded it.
    ASSERT_TRUE(torvel::testing::waitFor([&] { return loggedPid() > 0 && !children.livePids().empty(); }, 10));
    EXPECT_EQ(children.livePids(), std::vector<std::int32_t>{loggedPid()});

    // This ask has no cancellation flag, so it is cancelled only because the first is still
    // running. It names no program, unlike the first, which had started its child.
    EXPECT_EQ(run(), (ClaudeUsageAskResult{UsageAskOutcome::of(Kind::cancelled), std::nullopt}));
    EXPECT_EQ(logged("pid ").size(), 1u) << "no second child";

    cancel->store(true);
    EXPECT_EQ(first.get(), (ClaudeUsageAskResult{UsageAskOutcome::of(Kind::cancelled), realPath(TORVEL_FAKE_CLAUDE_USAGE)}));
    EXPECT_TRUE(children.livePids().empty());
    EXPECT_EQ(run(ClaudeAskTarget::unset(), cancel), (ClaudeUsageAskResult{UsageAskOutcome::of(Kind::cancelled), std::nullopt}))
        << "cancelled before the start";
}

} // namespace
} // namespace torvel
