/*
 * Checks the environment built for a Claude or Codex child process: inherited settings are
 * dropped, then the configuration folder is set only when the ask has to name it. PATH and HOME
 * pass through unchanged.
 */
#include "TorvelCore/AccountUsage/Asks/UsageAskEnvironment.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(UsageAskEnvironment, theClaudeChildInheritsNoneOfTheStrippedVariables) {
    UsageAskEnvironment::Environment base{{"PATH", "/usr/bin"}, {"HOME", "/home/u"}};
    // The list comes from the class itself, so a name added there is covered here without editing
    // the test.
    for (const std::string_view name : UsageAskEnvironment::claudeStripped) base[std::string(name)] = "inherited";
    const auto unset = UsageAskEnvironment::claude(base, ClaudeAskTarget::unset());
    EXPECT_EQ(unset, (UsageAskEnvironment::Environment{{"HOME", "/home/u"}, {"PATH", "/usr/bin"}}));
    const auto explicitFolder = UsageAskEnvironment::claude(base, ClaudeAskTarget::explicitFolder("/home/u/.claude-b"));
    EXPECT_EQ(explicitFolder, (UsageAskEnvironment::Environment{
                                  {"CLAUDE_CONFIG_DIR", "/home/u/.claude-b"}, {"HOME", "/home/u"}, {"PATH", "/usr/bin"}}));
}

TEST(UsageAskEnvironment, aCodexAskOfTheDefaultHomeRunsWithoutCodexHome) {
    const UsageAskEnvironment::Environment base{{"CODEX_HOME", "/inherited"}, {"PATH", "/usr/bin"}};
    // The default is the home plus /.codex; for it the inherited CODEX_HOME must go, or the child
    // would be pointed at /inherited.
    EXPECT_EQ(UsageAskEnvironment::codex(base, "/home/u/.codex", "/home/u"),
              (UsageAskEnvironment::Environment{{"PATH", "/usr/bin"}}));
    EXPECT_EQ(UsageAskEnvironment::codex(base, "/home/\u00e9/.codex", "/home/e\u0301"),
              (UsageAskEnvironment::Environment{{"PATH", "/usr/bin"}}))
        << "compared in canonical composition";
    EXPECT_EQ(UsageAskEnvironment::codex(base, "/home/u/.codex2", "/home/u"),
              (UsageAskEnvironment::Environment{{"CODEX_HOME", "/home/u/.codex2"}, {"PATH", "/usr/bin"}}));
    // The trailing slash makes it differ from the default, so the variable is set, with the
    // spelling as given.
    EXPECT_EQ(UsageAskEnvironment::codex(base, "/home/u/.codex/", "/home/u").at("CODEX_HOME"), "/home/u/.codex/");
}

} // namespace
} // namespace torvel
