// The audit fold over what Claude Code itself prints in its stream-json print mode, run against a
// loopback stand-in of its model API in a home of its own.
#include "TorvelCore/Cowork/CoworkAuditState.h"
#include "TorvelCore/Process/CommandRunner.h"

#include "Support/ClaudeAPIStandIn.h"
#include "Support/ClaudeTestAgent.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace torvel;

TEST(CoworkAuditState, foldsClaudeCodesStreamJSONIntoAFinishedTurnWithItsModel) {
    if (const auto missing = torvel::testing::ClaudeTestAgent::missingReason()) GTEST_SKIP() << *missing;
    const torvel::testing::ClaudeAPIStandIn api;
    ASSERT_TRUE(api.listening());
    const torvel::testing::TemporaryFolder home("torvel-claude-stream");
    CommandRequest request;
    request.executable = torvel::testing::ClaudeTestAgent::program();
    request.arguments = {"-p", "Say done.", "--output-format", "stream-json", "--verbose", "--model", "claude-sonnet-4-5"};
    request.environment = torvel::testing::ClaudeTestAgent::environment(home.path(), api.baseURL());
    request.workingDirectory = home.path();
    request.timeLimit = 120;
    const CommandResult result = CommandRunner().run(request);
    ASSERT_TRUE(result.succeeded()) << result.standardError;
    EXPECT_GE(api.messagesServed(), 1);
    ASSERT_NE(result.standardOutput.find("\"subtype\":\"init\""), std::string::npos) << result.standardOutput;
    EXPECT_EQ(CoworkAuditState::deriveFromTail(bytesOf(result.standardOutput)),
              (CoworkAuditDerivedState{CoworkAuditActivity::idle(false), "claude-sonnet-4-5", false, std::nullopt}))
        << result.standardOutput;
}
