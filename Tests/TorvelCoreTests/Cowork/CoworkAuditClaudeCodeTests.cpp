// The audit fold over what Claude Code itself prints in its stream-json print mode, run against a
// loopback stand-in of its model API in a home of its own.
#include "TorvelCore/Cowork/CoworkAuditState.h"
#include "TorvelCore/Process/CommandRunner.h"

#include "Support/ClaudeAPIStandIn.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

using namespace torvel;

namespace {

std::string claudeProgram() {
    if (const char* folder = std::getenv("TORVEL_TEST_AGENTS_DIR"); folder && *folder) {
        return std::string(folder) + "/node_modules/.bin/claude";
    }
    const passwd* user = ::getpwuid(::getuid());
    return std::string(user && user->pw_dir ? user->pw_dir : "") + "/.cache/torvel-test-agents/node_modules/.bin/claude";
}

} // namespace

TEST(CoworkAuditState, foldsClaudeCodesStreamJSONIntoAFinishedTurnWithItsModel) {
    const std::string claude = claudeProgram();
    if (::access(claude.c_str(), X_OK) != 0) GTEST_SKIP() << "Claude Code is not installed (scripts/install-test-agents)";
    const torvel::testing::ClaudeAPIStandIn api;
    ASSERT_TRUE(api.listening());
    const torvel::testing::TemporaryFolder home("torvel-claude-stream");
    CommandRequest request;
    request.executable = claude;
    request.arguments = {"-p", "Say done.", "--output-format", "stream-json", "--verbose", "--model", "claude-sonnet-4-5"};
    request.environment = std::map<std::string, std::string>{{"HOME", home.path()},
                                                             {"PATH", "/usr/bin:/bin"},
                                                             {"ANTHROPIC_BASE_URL", api.baseURL()},
                                                             {"ANTHROPIC_API_KEY", "sk-test-stand-in"},
                                                             {"CLAUDE_CODE_DISABLE_NONESSENTIAL_TRAFFIC", "1"},
                                                             {"DISABLE_AUTOUPDATER", "1"}};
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
