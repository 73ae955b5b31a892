// The judge over what Claude Code itself answers to the usage ask, run in a home of its own.
#include "TorvelCore/AccountUsage/Asks/UsageAskOutcome.h"
#include "TorvelCore/Process/CommandRunner.h"
#include "TorvelCore/Support/FileContents.h"

#include "Support/ClaudeTestAgent.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>

namespace torvel {
namespace {

using Kind = UsageAskOutcome::Kind;

struct Ask {
    CommandResult result;
    TimePoint start;
    std::optional<Bytes> identity;
};

// The usage ask's own arguments, in a home whose identity file may be written first.
Ask ask(const testing::TemporaryFolder& home) {
    CommandRequest request;
    request.executable = testing::ClaudeTestAgent::program();
    request.arguments = {"-p", "/usage", "--output-format", "json", "--no-session-persistence",
                         "--safe-mode", "--strict-mcp-config", "--settings", R"({"disableAllHooks":true})"};
    // HOME points at the temporary folder, so Claude Code looks for its account file there and not
    // in the home of whoever runs the test.
    request.environment = std::map<std::string, std::string>{
        {"HOME", home.path()}, {"PATH", "/usr/bin:/bin"}, {"DISABLE_TELEMETRY", "1"}, {"DISABLE_AUTOUPDATER", "1"}};
    request.workingDirectory = home.path();
    request.timeLimit = 60;
    Ask ask;
    // Taken before the run, since the judge measures the cache's fetch time against it.
    ask.start = WallClock::now();
    ask.result = CommandRunner().run(request);
    // Read only after the run, so that it holds whatever the command wrote.
    ask.identity = FileContents::read(home.file(".claude.json"));
    return ask;
}

// A run without an exit status is judged as -1, a non-zero exit, so it cannot pass as a success.
UsageAskOutcome judged(const Ask& ask) {
    return UsageAskOutcome::judge(ask.result.exitStatus.value_or(-1), bytesOf(ask.result.standardOutput), ask.identity,
                                  ask.start, WallClock::now());
}

// The signed-in account is fixed at acc-1, so the argument alone decides whether the cache belongs
// to it.
std::string identityFile(const std::string& cachedAccount) {
    // One second in the past puts the fetch before the ask starts, yet within the 60 s that the
    // judge still accepts.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(WallClock::now().time_since_epoch()).count() - 1000;
    return R"({"oauthAccount":{"emailAddress":"dev@corp.com","accountUuid":"acc-1"},)"
           R"("cachedUsageUtilization":{"accountUuid":")" + cachedAccount + R"(","fetchedAtMs":)" + std::to_string(ms) +
           R"(,"utilization":{"five_hour":{"utilization":42,"resets_at":"2099-01-01T00:00:00.123456Z"}}}})";
}

TEST(UsageAskOutcomeWithClaudeCode, judgesClaudeCodesOwnAnswerToTheUsageAsk) {
    // Without a usable Claude Code program the test is skipped, not failed.
    if (const auto missing = testing::ClaudeTestAgent::missingReason()) GTEST_SKIP() << *missing;

    const testing::TemporaryFolder fresh("torvel-usage-ask");
    const Ask first = ask(fresh);
    // Asserted, as the checks that follow mean little if the command itself failed; its error text
    // goes into the message.
    ASSERT_EQ(first.result.exitStatus, 0) << first.result.standardError;
    EXPECT_NE(first.result.standardOutput.find(R"("local_command":"usage")"), std::string::npos)
        << first.result.standardOutput;
    EXPECT_EQ(judged(first), UsageAskOutcome::of(Kind::notWritten)) << "a new home names no account";

    const testing::TemporaryFolder signedIn("torvel-usage-ask");
    signedIn.write(".claude.json", identityFile("acc-1"));
    EXPECT_EQ(judged(ask(signedIn)), UsageAskOutcome::of(Kind::fresh)) << "Claude Code keeps both keys";

    // An account of acc-1 with a cache of acc-2 gives a mismatch even though the fetch time is
    // recent.
    const testing::TemporaryFolder mismatched("torvel-usage-ask");
    mismatched.write(".claude.json", identityFile("acc-2"));
    EXPECT_EQ(judged(ask(mismatched)), UsageAskOutcome::of(Kind::accountMismatch));
}

} // namespace
} // namespace torvel
