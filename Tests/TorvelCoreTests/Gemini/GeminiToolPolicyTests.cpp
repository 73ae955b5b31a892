#include "TorvelCore/Gemini/GeminiToolPolicy.h"
#include "TorvelCore/Support/FileContents.h"

#include "Support/TemporaryFolder.h"
#include "Support/TestAgents.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace torvel {
namespace {

using testing::TemporaryFolder;

// Gemini's policy form, with one rule of each kind the reader must tell apart.
constexpr std::string_view policyOfEveryKind = R"(
# Read-only tools, listed.
[[rule]]
toolName = [
  "glob",
  # a comment inside the list, as Gemini writes its own
  "read_file",
  "mcp_*",
]
decision = "allow"
priority = 50

[[rule]]
name = "one tool, labelled"
toolName = "list_directory"
decision = "allow"
priority = 50

[[rule]]
toolName = "write_file"
decision = "allow"
priority = 15
modes = ["autoEdit"]

[[rule]]
toolName = "run_shell_command"
commandPrefix = "git status"
decision = "allow"
priority = 20

[[rule]]
toolName = "web_fetch"
decision = "allow"
priority = 20
interactive = false

[[rule]]
toolName = "replace"
decision = "ask_user"
priority = 10

[[rule]]
toolName = ["activate_skill", "enter_plan_mode"]
decision = "deny"
priority = 10

[[rule]]
toolName = ["search", 7]
decision = "allow"
priority = 50

[[safety_checker]]
toolName = "grep_search"
priority = 15
[safety_checker.checker]
type = "in-process"
name = "allowed-path"
)";

TEST(GeminiToolPolicy, takesOnlyTheToolsAPolicyAllowsInEveryModeWithoutCondition) {
    const std::optional<GeminiToolPolicy> policy = GeminiToolPolicy::fromPolicyText(policyOfEveryKind);
    ASSERT_TRUE(policy);
    EXPECT_EQ(policy->toolsRunWithoutAsking, (std::set<std::string, std::less<>>{"glob", "list_directory", "read_file"}));
    for (std::string_view tool : {"write_file", "run_shell_command", "web_fetch", "replace", "activate_skill",
                                  "search", "grep_search", "mcp_*", "mcp_files_read", "", "Read_File"}) {
        EXPECT_FALSE(policy->runsWithoutAsking(tool)) << tool;
    }
}

TEST(GeminiToolPolicy, givesNoneForATextThatAllowsNothingOutright) {
    for (std::string_view text : {
             std::string_view(""),
             std::string_view("[[rule]\ntoolName = \"read_file\""),
             std::string_view("rule = \"read_file\""),
             std::string_view("[[rule]]\ntoolName = \"read_file\"\ndecision = \"ask_user\"\npriority = 10\n"),
             std::string_view("[[rule]]\ntoolName = \"*\"\ndecision = \"allow\"\npriority = 999\n"),
             std::string_view("[[rule]]\ntoolName = \"\"\ndecision = \"allow\"\npriority = 50\n"),
             std::string_view("[[rule]]\ntoolName = \"read_file\"\ndecision = true\npriority = 50\n"),
             std::string_view("[[rule]]\ndecision = \"allow\"\npriority = 50\n"),
         }) {
        EXPECT_FALSE(GeminiToolPolicy::fromPolicyText(text)) << text;
    }
}

TEST(GeminiToolPolicy, readsAnInstallsPolicyBesideItsScriptAndFallsBackToTheBuiltInList) {
    const TemporaryFolder install("torvel-gemini-policy");
    const std::string script = install.file("lib/node_modules/@google/gemini-cli/bundle/gemini.js");
    const std::string policyFile = GeminiToolPolicy::policyFile(script);
    EXPECT_EQ(policyFile, install.file("lib/node_modules/@google/gemini-cli/bundle/policies/read-only.toml"));

    EXPECT_EQ(GeminiToolPolicy::ofInstall(policyFile), GeminiToolPolicy::builtIn()) << "no file";
    install.write("lib/node_modules/@google/gemini-cli/bundle/policies/read-only.toml", "[[rule]\nbroken");
    EXPECT_EQ(GeminiToolPolicy::ofInstall(policyFile), GeminiToolPolicy::builtIn()) << "not TOML";
    install.write("lib/node_modules/@google/gemini-cli/bundle/policies/read-only.toml", policyOfEveryKind);
    EXPECT_EQ(GeminiToolPolicy::ofInstall(policyFile), GeminiToolPolicy::fromPolicyText(policyOfEveryKind));
    std::filesystem::create_directories(install.file("folder.toml"));
    EXPECT_EQ(GeminiToolPolicy::ofInstall(install.file("folder.toml")), GeminiToolPolicy::builtIn()) << "a folder";
}

TEST(GeminiToolPolicy, builtInListIsGeminisOwnReadOnlyToolsAndNothingThatAsks) {
    for (std::string_view tool : {"glob", "grep_search", "list_directory", "read_file", "google_web_search"}) {
        EXPECT_TRUE(GeminiToolPolicy::builtInRunsWithoutAsking(tool)) << tool;
        EXPECT_TRUE(GeminiToolPolicy::builtIn().runsWithoutAsking(tool)) << tool;
    }
    for (std::string_view tool : {"run_shell_command", "write_file", "replace", "web_fetch", "activate_skill",
                                  "ask_user", "invoke_agent", "mcp_files_read_file", "ReadFile", ""}) {
        EXPECT_FALSE(GeminiToolPolicy::builtInRunsWithoutAsking(tool)) << tool;
        EXPECT_FALSE(GeminiToolPolicy::builtIn().runsWithoutAsking(tool)) << tool;
    }
    for (const std::string& tool : GeminiToolPolicy::builtIn().toolsRunWithoutAsking) {
        EXPECT_TRUE(GeminiToolPolicy::builtInRunsWithoutAsking(tool)) << tool;
    }
}

// The installed Gemini CLI's own file, as the app reads it for a Gemini it runs.
TEST(GeminiToolPolicy, readsTheInstalledGeminiCLIsReadOnlyPolicy) {
    if (const auto missing = testing::TestAgents::missingReason("gemini")) GTEST_SKIP() << *missing;
    const std::string script = std::filesystem::canonical(testing::TestAgents::program("gemini")).string();
    const std::optional<Bytes> text = FileContents::read(GeminiToolPolicy::policyFile(script));
    ASSERT_TRUE(text) << GeminiToolPolicy::policyFile(script);
    const std::optional<GeminiToolPolicy> policy = GeminiToolPolicy::fromPolicyText(asStringView(*text));
    ASSERT_TRUE(policy);
    for (std::string_view tool : {"glob", "grep_search", "list_directory", "read_file"}) {
        EXPECT_TRUE(policy->runsWithoutAsking(tool)) << tool;
    }
    for (std::string_view tool : {"run_shell_command", "write_file", "replace", "web_fetch"}) {
        EXPECT_FALSE(policy->runsWithoutAsking(tool)) << tool;
    }
}

} // namespace
} // namespace torvel
