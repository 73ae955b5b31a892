// The trust grant against the real codex program, offline, when the test agents are installed;
// otherwise the test says why it skipped.

#include "TorvelCore/CodexTrust/CodexHookTrustGrant.h"

#include "TorvelCore/CodexRPC/CodexAppServerClient.h"
#include "TorvelCore/CodexTrust/CodexHookTrustDetector.h"
#include "TorvelCore/Support/ManualExecutor.h"
#include "TorvelCore/Support/TorvelHome.h"
#include "TorvelCoreTests/CodexRPC/CodexTestAgent.h"

#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <fstream>

namespace torvel {

using testing::CodexTestAgent;

TEST(CodexHookTrustGrantRealPeer, grantsTheAppsHookAndCodexWritesWhatTheDetectorReads) {
    if (const auto reason = CodexTestAgent::missingReason()) GTEST_SKIP() << *reason;
    CodexTestAgent agent;
    const TorvelHome saved = TorvelHome::current();
    TorvelHome::setCurrent(TorvelHome(agent.home.file("user")));
    std::ofstream(agent.codexHome() + "/hooks.json")
        << R"({"hooks":{"PreToolUse":[{"hooks":[{"type":"command","command":")" << CodexHookTrustDetector::expectedCommand()
        << R"("}]}]}})";
    const CodexHookTrustDetection before = CodexHookTrustDetector::detect(agent.codexHome(), false);
    ASSERT_EQ(before.state, CodexHookTrustState::needsTrust(1));

    ManualExecutor main;
    const auto client = CodexAppServerClient::make(CodexTestAgent::program(), {"app-server", "--listen", "stdio://"}, main,
                                                   agent.environment(), agent.home.path());
    ASSERT_EQ(client->start(), std::nullopt);
    std::optional<CodexRequestResult> introduced;
    client->initializeHandshake("Torvel", "1.0", 30, [&](CodexRequestResult result) { introduced = std::move(result); });
    const auto settle = [&](const std::function<bool()>& condition) {
        return testing::waitFor(
            [&] {
                main.drain();
                return condition();
            },
            60);
    };
    ASSERT_TRUE(settle([&] { return introduced.has_value(); }));

    std::optional<CodexHookTrustGrantOutcome> outcome;
    CodexHookTrustGrant::run(client, before, main, [&](CodexHookTrustGrantOutcome result) { outcome = result; });
    ASSERT_TRUE(settle([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome, CodexHookTrustGrantOutcome::granted({agent.codexHome() + "/hooks.json:pre_tool_use:0:0"}));

    const CodexHookTrustDetection after = CodexHookTrustDetector::detect(agent.codexHome(), false);
    EXPECT_EQ(after.state, CodexHookTrustState::trusted()) << "config.toml as Codex wrote it";

    // Codex's own listing agrees when the detection is refined with it.
    std::optional<CodexRequestResult> listed;
    CodexHookTrustGrant::request(client, "hooks/list", CodexHookTrustGrant::listParams(), main,
                                 [&](CodexRequestResult result) { listed = std::move(result); });
    ASSERT_TRUE(settle([&] { return listed.has_value(); }));
    ASSERT_TRUE(std::holds_alternative<AnyCodableLike>(*listed));
    const CodexHookTrustDetection refined =
        CodexHookTrustDetector::refine(before, CodexHookTrustDetector::listedHooks(std::get<AnyCodableLike>(*listed)));
    EXPECT_EQ(refined.state, CodexHookTrustState::trusted());
    EXPECT_TRUE(refined.verifiedByCodex);

    client->stopAndReap(5);
    EXPECT_TRUE(testing::waitFor([&] { return agent.processes().empty(); }, 10));
    TorvelHome::setCurrent(saved);
}

} // namespace torvel
