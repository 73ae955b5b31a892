// The spawned Codex usage ask over a scripted stand-in app-server (FakeCodexAppServer), whose
// rules its arguments give and which logs every line it reads.
#include "Torvel/Usage/Codex/SystemCodexUsageAsk.h"

#include "Torvel/Usage/UsageAskDirectory.h"
#include "TorvelCore/CodexRPC/CodexAppServerClient.h"
#include "TorvelCore/Support/JSON.h"

#include "Support/TemporaryFolder.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>

namespace torvel {
namespace {

using Failure = CodexUsageAskResult::Failure;

const TimePoint answeredAt = TimePoint(std::chrono::seconds(1'800'000'000));
// The windows are told by their length: 300 minutes are five hours and 10080 are seven days, so 42
// percent belongs to fiveHour and 7 percent to sevenDay.
const std::string limitsReply =
    R"({"accountId":"11111111-2222-3333-4444-55555555555a","rateLimits":{"planType":"plus","primary":{"windowDurationMins":300,"usedPercent":42,"resetsAt":1800010000},)"
    R"("secondary":{"windowDurationMins":10080,"usedPercent":7,"resetsAt":1800500000}}})";

// SetUp leaves an ask that succeeds, and each test then changes only what it is about. The
// registry is declared before the ask, so it outlives the ask that points to it.
struct CodexUsageAskTest : ::testing::Test {
    torvel::testing::TemporaryFolder home{"torvel-codex-usage-ask"};
    CodexUsageAskClients clients;
    SystemCodexUsageAsk ask;
    std::string log = home.file("log");

    void SetUp() override {
        ask.executable = [] { return std::optional<std::string>(TORVEL_FAKE_CODEX_APP_SERVER); };
        ask.environment = {{"PATH", "/usr/bin:/bin"}};
        ask.homeDir = home.path();
        ask.currentDirectory = [this] { return UsageAskDirectory::prepared(home.path()); };
        ask.clientVersion = "9.8.7";
        ask.now = [] { return answeredAt; };
        ask.clients = &clients;
        rules({"--result", "account/rateLimits/read=" + limitsReply});
    }
    // Replaces the whole list, so the good reply from SetUp is gone unless a test gives it again.
    // The log option is added every time because received() depends on it.
    void rules(std::vector<std::string> fakeRules) {
        fakeRules.insert(fakeRules.end(), {"--log", log});
        ask.arguments = std::move(fakeRules);
    }
    std::vector<JSON> received() const {
        std::ifstream in(log);
        std::vector<JSON> lines;
        // Parsing is told not to throw: a line caught half written, while the child still runs,
        // becomes a discarded value and still counts as a line.
        for (std::string line; std::getline(in, line);) lines.push_back(JSON::parse(line, nullptr, false));
        return lines;
    }
};

TEST_F(CodexUsageAskTest, introducesTheAppThenReadsTheRateLimits) {
    const CodexUsageAskResult result = ask.ask(home.file(".codex2"), nullptr);
    ASSERT_EQ(result.kind, CodexUsageAskResult::Kind::reading);
    ASSERT_TRUE(result.windows.fiveHour && result.windows.sevenDay);
    EXPECT_EQ(result.windows.fiveHour->usedPercentage, 42);
    EXPECT_EQ(result.windows.sevenDay->usedPercentage, 7);
    EXPECT_EQ(result.planRaw, "plus");
    EXPECT_EQ(result.accountId, "11111111-2222-3333-4444-55555555555a");
    EXPECT_EQ(result.answeredAt, answeredAt);

    const std::vector<JSON> lines = received();
    // The handshake takes two lines, the request and the notification that follows it, and the
    // read is the third. An exact count shows that the ask sends nothing else.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["method"], "initialize");
    EXPECT_EQ(lines[0]["params"]["clientInfo"]["name"], "Torvel");
    EXPECT_EQ(lines[0]["params"]["clientInfo"]["version"], "9.8.7");
    EXPECT_EQ(lines[1]["method"], "initialized");
    EXPECT_EQ(lines[2]["method"], "account/rateLimits/read");
    EXPECT_EQ(lines[2]["params"], JSON::parse(R"({"excludeResetCreditDetails":true})"));
    EXPECT_TRUE(clients.clients().empty()) << "the client leaves the registry with its ask";
}

TEST_F(CodexUsageAskTest, repliesAndErrorsMapToFailures) {
    // Only the silent case has to run into this limit; a short one keeps the table quick.
    ask.timeout = 0.4;
    ask.reapGrace = 0.2;
    // The codes map as they do for the daemon's exchange. The row for initialize shows that an
    // error during the handshake is reported like one from the read itself, and the last row that
    // a child which exits instead of replying counts as disconnected.
    const std::vector<std::pair<std::vector<std::string>, CodexUsageAskResult>> cases = {
        {{"--error", "account/rateLimits/read=-32601"}, CodexUsageAskResult::failedWith(Failure::unsupported)},
        {{"--error", "account/rateLimits/read=-32600"}, CodexUsageAskResult::failedWith(Failure::unsupported)},
        {{"--error", "account/rateLimits/read=-32000"}, CodexUsageAskResult::failedWith(Failure::refused)},
        {{"--error", "initialize=-32600"}, CodexUsageAskResult::failedWith(Failure::unsupported)},
        {{"--result", R"(account/rateLimits/read={"rateLimits":{}})"}, CodexUsageAskResult::failedWith(Failure::malformed)},
        {{"--silent", "account/rateLimits/read"}, CodexUsageAskResult::failedWith(Failure::timeout)},
        {{"--exit", "account/rateLimits/read=1"}, CodexUsageAskResult::failedWith(Failure::disconnected)},
    };
    for (const auto& [fakeRules, expected] : cases) {
        rules(fakeRules);
        EXPECT_EQ(ask.ask(home.file(".codex2"), nullptr), expected) << ::testing::PrintToString(fakeRules);
        // Checked after every case, since a client left behind would otherwise be blamed on a
        // later one.
        EXPECT_TRUE(clients.clients().empty());
    }
}

TEST_F(CodexUsageAskTest, aChildThatNeverAnswersIsStoppedAtTheDeadline) {
    ask.timeout = 0.3;
    ask.reapGrace = 0.3;
    // The child is silent from the first request on, so the deadline has to cover the handshake as
    // well as the read. Ignoring the terminate signal makes the kill necessary.
    rules({"--silent", "initialize", "--ignore-term", "--pidfile", home.file("pid")});
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(ask.ask(home.file(".codex2"), nullptr), CodexUsageAskResult::failedWith(Failure::timeout));
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
    // Stays 0 if the child never wrote its file, and the assertion then stops the test before
    // kill, where 0 would mean the test's own process group.
    pid_t pid = 0;
    std::ifstream(home.file("pid")) >> pid;
    ASSERT_GT(pid, 0);
    EXPECT_NE(::kill(pid, 0), 0) << "killed after the grace and reaped";
}

TEST_F(CodexUsageAskTest, noProgramNoFolderOrAMissingFileStartNothing) {
    ask.executable = [] { return std::optional<std::string>(); };
    EXPECT_EQ(ask.ask(home.file(".codex2"), nullptr), CodexUsageAskResult::failedWith(Failure::unavailable));
    // Here a path is given but no file is there. That is a failed launch; unavailable is for when
    // no program was found at all.
    ask.executable = [this] { return std::optional<std::string>(home.file("no-codex")); };
    EXPECT_EQ(ask.ask(home.file(".codex2"), nullptr), CodexUsageAskResult::failedWith(Failure::launch));
    // The working program is put back so that the missing folder is the only reason left for the
    // failure.
    ask.executable = [] { return std::optional<std::string>(TORVEL_FAKE_CODEX_APP_SERVER); };
    ask.currentDirectory = [] { return std::optional<std::string>(); };
    EXPECT_EQ(ask.ask(home.file(".codex2"), nullptr), CodexUsageAskResult::failedWith(Failure::launch));
    EXPECT_FALSE(std::filesystem::exists(log));
    EXPECT_TRUE(clients.clients().empty());
}

TEST_F(CodexUsageAskTest, aSecondAskWhileOneRunsAndACancelledOneEndAsCancelled) {
    // The handshake is answered but the read is not, which keeps the first ask open for the steps
    // below.
    rules({"--silent", "account/rateLimits/read"});
    const auto cancel = std::make_shared<std::atomic<bool>>(false);
    std::future<CodexUsageAskResult> first =
        std::async(std::launch::async, [&] { return ask.ask(home.file(".codex2"), cancel); });
    // Three logged lines mean that the read has been sent, so the first ask is past its start and
    // waiting for a reply.
    ASSERT_TRUE(torvel::testing::waitFor([&] { return received().size() == 3; }, 10));
    EXPECT_EQ(clients.clients().size(), 1u);
    // A different home is turned away as well: the rule of one ask at a time holds for the ask
    // object, not for each home.
    EXPECT_EQ(ask.ask(home.file(".codex3"), nullptr), CodexUsageAskResult::cancelled());
    cancel->store(true);
    EXPECT_EQ(first.get(), CodexUsageAskResult::cancelled());
    EXPECT_EQ(received().size(), 3u) << "no second child";
    EXPECT_TRUE(clients.clients().empty());
    EXPECT_EQ(ask.ask(home.file(".codex2"), cancel), CodexUsageAskResult::cancelled()) << "cancelled before the start";
}

TEST(CodexUsageAskLocator, looksInTheStandaloneInstallTheUsersBinAndThenOnPath) {
    // The two fixed places come first, then the path's folders in their order. The path is split
    // at its colons, and "relative" and the empty piece between two colons are dropped, which
    // leaves /usr/bin and /opt/npm/bin.
    EXPECT_EQ(SystemCodexUsageAsk::executableCandidates("/home/u", "/usr/bin:relative::/opt/npm/bin"),
              (std::vector<std::string>{"/home/u/.codex/packages/standalone/current/bin/codex", "/home/u/.local/bin/codex",
                                        "/usr/bin/codex", "/opt/npm/bin/codex"}));

    torvel::testing::TemporaryFolder home("torvel-codex-locator");
    // The second argument takes the place of the search path, here a single folder in the test's
    // home. Nothing has been written yet, so no candidate exists.
    EXPECT_EQ(SystemCodexUsageAsk::locateExecutable(home.path(), home.file("path")), std::nullopt);
    home.write(".codex/packages/standalone/current/bin/codex", "#!/bin/sh\n", 0644);
    const std::string onPath = home.write("path/codex", "#!/bin/sh\n", 0755);
    EXPECT_EQ(SystemCodexUsageAsk::locateExecutable(home.path(), home.file("path")), onPath)
        << "a file that cannot be run is passed over";
    // This file and the one on the path can both be run now, so the result shows that the order of
    // the candidates decides.
    const std::string local = home.write(".local/bin/codex", "#!/bin/sh\n", 0755);
    EXPECT_EQ(SystemCodexUsageAsk::locateExecutable(home.path(), home.file("path")), local);
}

TEST(CodexUsageAskEligibility, aHomeNeedsItsAuthFileTheSwitchAndNoLiveCodexOfItsOwn) {
    // Takes the place of the disk. The second folder is spelled with the composed letter C3 A9, so
    // a home given as "e" and CC 81 is found only if its name is composed before the lookup.
    const std::set<std::string> authFiles = {"/home/u/.codex2/auth.json", "/home/u/caf\xC3\xA9/auth.json"};
    const auto hasAuthFile = [&](const std::string& path) { return authFiles.contains(path); };
    struct Case {
        std::string home;
        std::set<std::string> liveHomes;
        bool codexRowOn;
        bool expected;
    };
    // The live home "~/.codex2/" must be expanded against /home/u and lose its last slash before
    // it equals /home/u/.codex2 and rules that home out. A live Codex in /home/u/.codex is another
    // home and changes nothing. The last row needs both spellings of the accented letter to
    // compare as equal.
    const std::vector<Case> cases = {
        {"/home/u/.codex2", {}, true, true},
        {"/home/u/.codex2", {}, false, false},
        {"/home/u/.codex3", {}, true, false},
        {"/home/u/.codex2", {"~/.codex2/"}, true, false},
        {"/home/u/.codex2", {"/home/u/.codex"}, true, true},
        {"/home/u/cafe\xCC\x81", {}, true, true},
        {"/home/u/cafe\xCC\x81", {"/home/u/caf\xC3\xA9"}, true, false},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(SystemCodexUsageAsk::isEligible(item.home, hasAuthFile, item.liveHomes, item.codexRowOn, "/home/u"),
                  item.expected)
            << item.home << " " << ::testing::PrintToString(item.liveHomes) << " " << item.codexRowOn;
    }
}

} // namespace
} // namespace torvel
