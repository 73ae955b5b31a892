// The usage asks against the real claude and codex programs of the test agents
// (scripts/install-test-agents), offline, in homes of their own; otherwise the tests say why
// they skipped.
#include "Torvel/Usage/SystemClaudeUsageAsk.h"
#include "Torvel/Usage/Codex/SystemCodexUsageAsk.h"
#include "Torvel/Usage/UsageAskDirectory.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCoreTests/CodexRPC/CodexTestAgent.h"

#include "Support/ClaudeTestAgent.h"
#include "Support/TemporaryFolder.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace torvel {
namespace {

using testing::CodexTestAgent;

// The home is new and empty, so the real program runs and answers but has no account whose usage
// it could write. That makes the outcome notWritten with a retry, not a failure.
TEST(UsageAsksRealPeer, claudeCodesUsageCommandAnswersWithoutWritingANewHomesUsage) {
    if (const auto reason = testing::ClaudeTestAgent::missingReason()) GTEST_SKIP() << *reason;
    torvel::testing::TemporaryFolder home("torvel-claude-usage-peer");
    ClaudeUsageAskChildren children;
    SystemClaudeUsageAsk ask = SystemClaudeUsageAsk::live();
    // Replaces the search for an installed program, so that the test agent is what runs, whatever
    // the machine has.
    ask.executable = [] { return std::optional<std::string>(testing::ClaudeTestAgent::program()); };
    ask.environment = {{"HOME", home.path()},
                       {"PATH", "/usr/local/bin:/usr/bin:/bin"},
                       {"DISABLE_TELEMETRY", "1"},
                       {"DISABLE_AUTOUPDATER", "1"}};
    ask.homeDir = home.path();
    ask.currentDirectory = [&] { return UsageAskDirectory::prepared(home.path()); };
    ask.timeout = 60;
    // The ask gets a pointer to this registry, which is declared first and so outlives it. After
    // the ask returns, the registry must list no live child.
    ask.children = &children;

    const ClaudeUsageAskResult result = ask.ask(ClaudeAskTarget::unset(), nullptr);
    EXPECT_EQ(result.outcome, UsageAskOutcome::of(UsageAskOutcome::Kind::notWritten))
        << "exit 0 and the usage command's answer, but no account in a new home";
    EXPECT_EQ(result.outcome.verdict(), UsageAskPolicy::Verdict::retry);
    // The result names the file with links resolved, so the expected path is made canonical as
    // well.
    EXPECT_EQ(result.executable, std::filesystem::canonical(testing::ClaudeTestAgent::program()).string());
    EXPECT_TRUE(children.livePids().empty());
}

TEST(UsageAsksRealPeer, codexWithoutALoginRefusesTheRateLimitsAsUnsupported) {
    if (const auto reason = CodexTestAgent::missingReason()) GTEST_SKIP() << *reason;
    CodexTestAgent agent;
    const std::string userHome = agent.home.file("user");
    // Installed where a user's own bin folder keeps it; the wrapper keeps a copy of what Codex says.
    const std::string said = agent.home.file("said.jsonl");
    // The wrapper passes its arguments on unchanged and tee copies standard output to said.jsonl
    // while still handing it to the ask. Mode 0755 makes it executable.
    agent.home.write("user/.local/bin/codex",
                     "#!/bin/sh\n\"" + CodexTestAgent::program() + "\" \"$@\" | tee -a \"" + said + "\"\n", 0755);
    CodexUsageAskClients clients;
    SystemCodexUsageAsk ask = SystemCodexUsageAsk::live();
    ask.executable = [userHome] { return SystemCodexUsageAsk::locateExecutable(userHome, ""); };
    ask.environment = agent.environment();
    // Deliberately another folder than agent.codexHome(), which is asked below. If the ask merely
    // passed this value on, the last check would see the wrong home.
    ask.environment["CODEX_HOME"] = userHome + "/.codex";
    ask.environment["DISABLE_TELEMETRY"] = "1";
    ask.homeDir = userHome;
    ask.currentDirectory = [&] { return UsageAskDirectory::prepared(userHome); };
    ask.timeout = 60;
    ask.clients = &clients;

    EXPECT_EQ(ask.ask(agent.codexHome(), nullptr),
              CodexUsageAskResult::failedWith(CodexUsageAskResult::Failure::unsupported));
    EXPECT_TRUE(clients.clients().empty());
    // Processes may take a moment to disappear after the ask returns, so this polls instead of
    // looking once.
    EXPECT_TRUE(torvel::testing::waitFor([&] { return agent.processes().empty(); }, 10)) << "the app-server was reaped";

    std::ifstream in(said);
    std::optional<std::string> answeredHome;
    for (std::string line; std::getline(in, line);) {
        // With exceptions turned off, a line that is no JSON gives a discarded value, which
        // is_object() rejects, so such output is skipped.
        const JSON message = JSON::parse(line, nullptr, false);
        if (message.is_object() && message.contains("result") && message["result"].is_object() &&
            message["result"].contains("codexHome")) {
            answeredHome = message["result"]["codexHome"].get<std::string>();
        }
    }
    // If no answer named a home, answeredHome is still empty and the comparison fails; with
    // several, the last one counts.
    EXPECT_EQ(answeredHome, agent.codexHome()) << "CODEX_HOME names the home asked, not the app's own";
}

} // namespace
} // namespace torvel
