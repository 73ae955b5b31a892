/*
 * Pins down which tool calls count as running without a question under Gemini's policy files.
 * fromPolicyText turns one text into a policy or gives nothing, ofInstall combines the .toml files
 * of a folder or falls back to builtIn, and runsWithoutAsking answers for a tool's name and, for a
 * hand-off, its input. A false answer means that Gemini may ask, so a rule whose effect is
 * uncertain leads to false. The last test holds the built-in policy against the files of an
 * installed Gemini CLI, and is skipped where there is none.
 */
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

std::optional<GeminiToolPolicy> policy(std::string_view text) { return GeminiToolPolicy::fromPolicyText(text); }

// The input of an invoke_agent call. The subagent is named by agent_name; the prompt has no part
// in the decision.
JSON handOff(std::string_view agent) { return {{"agent_name", agent}, {"prompt", "Map the folder"}}; }

// Refused outright is decided too: Gemini refuses such a call itself, with no dialog.
TEST(GeminiToolPolicy, runsOnlyTheToolsAPolicyDecidesInEveryModeWithoutCondition) {
    const std::optional<GeminiToolPolicy> read = policy(policyOfEveryKind);
    ASSERT_TRUE(read);
    // The first three are allowed by a list and by a single name, and the last two are denied,
    // which also means that no dialog appears.
    for (std::string_view tool : {"glob", "list_directory", "read_file", "activate_skill", "enter_plan_mode"}) {
        EXPECT_TRUE(read->runsWithoutAsking(tool)) << tool;
    }
    // Each name fails for its own reason. write_file is allowed in one mode, run_shell_command for
    // one command prefix and web_fetch under an interactive condition, while replace asks. The
    // list with "search" also holds the number 7, so that rule is not used, and grep_search
    // appears in a safety checker and not in a rule. "mcp_*" in the list allows neither a tool of
    // that very name nor mcp_files_read, though its neighbours in the list still count.
    // "Read_File" shows that case matters.
    for (std::string_view tool : {"write_file", "run_shell_command", "web_fetch", "replace", "search",
                                  "grep_search", "mcp_*", "mcp_files_read", "", "Read_File"}) {
        EXPECT_FALSE(read->runsWithoutAsking(tool)) << tool;
    }
}

// Nothing is returned here instead of a policy without rules, which lets a caller tell an unusable
// text from one that decides little.
TEST(GeminiToolPolicy, givesNoneForATextWithoutARuleGeminiReads) {
    // Each text misses in one way: it is empty, has a broken table header, or has a rule that is
    // no table, an empty tool name, a decision that is no string or an unknown word, a priority
    // out of range or with a fraction, an unknown mode, or no tool name. 1000 is too high for a
    // priority, while 999 is accepted in the test below.
    for (std::string_view text : {
             std::string_view(""),
             std::string_view("[[rule]\ntoolName = \"read_file\""),
             std::string_view("rule = \"read_file\""),
             std::string_view("[[rule]]\ntoolName = \"\"\ndecision = \"allow\"\npriority = 50\n"),
             std::string_view("[[rule]]\ntoolName = \"read_file\"\ndecision = true\npriority = 50\n"),
             std::string_view("[[rule]]\ntoolName = \"read_file\"\ndecision = \"maybe\"\npriority = 50\n"),
             std::string_view("[[rule]]\ntoolName = \"read_file\"\ndecision = \"allow\"\npriority = 1000\n"),
             std::string_view("[[rule]]\ntoolName = \"read_file\"\ndecision = \"allow\"\npriority = 5.5\n"),
             std::string_view("[[rule]]\ntoolName = \"read_file\"\ndecision = \"allow\"\npriority = 50\nmodes = [\"fast\"]\n"),
             std::string_view("[[rule]]\ndecision = \"allow\"\npriority = 50\n"),
         }) {
        EXPECT_FALSE(GeminiToolPolicy::fromPolicyText(text)) << text;
    }
}

// Gemini takes the first rule of the highest priority that holds in its approval mode, and asks
// where none holds (yolo mode allows then). A call runs without asking only where no mode asks.
TEST(GeminiToolPolicy, aCallRunsWithoutAskingOnlyWhereEveryModeDecidesItWithoutAsking) {
    // One policy text and one question to it; runs is true for a refusal too, since a refused call
    // brings up no dialog.
    struct Case {
        const char* label;
        std::string_view text;
        std::string_view tool;
        bool runs;
    };
    // The modes in play are default, autoEdit, plan and yolo, and each is decided by itself. An
    // ask at 60 for plan beats the allowance at 50 there, so the answer is false although the
    // other three modes allow. At equal priority the ask counts. A conditional allowance may not
    // hold, so the search goes on to the denial at 10; a conditional ask may hold, so it is enough
    // for false. A rule with mcpName is skipped for glob but counts for mcp_files_read.
    const std::vector<Case> cases{
        {"allowed in every mode", "[[rule]]\ntoolName = \"glob\"\ndecision = \"allow\"\npriority = 50\n", "glob", true},
        {"refused in every mode", "[[rule]]\ntoolName = \"glob\"\ndecision = \"deny\"\npriority = 50\n", "glob", true},
        {"asked about", "[[rule]]\ntoolName = \"glob\"\ndecision = \"ask_user\"\npriority = 50\n", "glob", false},
        {"every tool allowed", "[[rule]]\ntoolName = \"*\"\ndecision = \"allow\"\npriority = 999\n", "anything", true},
        {"allowed outside plan mode only, where nothing decides it",
         "[[rule]]\ntoolName = \"glob\"\ndecision = \"allow\"\npriority = 50\nmodes = [\"default\", \"autoEdit\", \"yolo\"]\n",
         "glob", false},
        {"allowed outside plan mode, refused with everything else in it",
         "[[rule]]\ntoolName = \"glob\"\ndecision = \"allow\"\npriority = 50\nmodes = [\"default\", \"autoEdit\", \"yolo\"]\n"
         "[[rule]]\ntoolName = \"*\"\ndecision = \"deny\"\npriority = 40\nmodes = [\"plan\"]\n",
         "glob", true},
        {"allowed in every mode but yolo, where nothing decides and yolo allows",
         "[[rule]]\ntoolName = \"glob\"\ndecision = \"allow\"\npriority = 50\nmodes = [\"default\", \"autoEdit\", \"plan\"]\n",
         "glob", true},
        {"an ask in one mode outranks an allowance",
         "[[rule]]\ntoolName = \"glob\"\ndecision = \"allow\"\npriority = 50\n"
         "[[rule]]\ntoolName = \"glob\"\ndecision = \"ask_user\"\npriority = 60\nmodes = [\"plan\"]\n",
         "glob", false},
        {"an allowance outranks an ask",
         "[[rule]]\ntoolName = \"glob\"\ndecision = \"ask_user\"\npriority = 10\n"
         "[[rule]]\ntoolName = \"glob\"\ndecision = \"allow\"\npriority = 15\n",
         "glob", true},
        {"an ask and an allowance of one priority, whichever Gemini read first",
         "[[rule]]\ntoolName = \"glob\"\ndecision = \"allow\"\npriority = 50\n"
         "[[rule]]\ntoolName = \"*\"\ndecision = \"ask_user\"\npriority = 50\n",
         "glob", false},
        {"a conditional allowance leaves it to the rules below",
         "[[rule]]\ntoolName = \"glob\"\ndecision = \"allow\"\npriority = 50\nargsPattern = \"x\"\n"
         "[[rule]]\ntoolName = \"glob\"\ndecision = \"deny\"\npriority = 10\n",
         "glob", true},
        {"a conditional ask may ask",
         "[[rule]]\ntoolName = \"glob\"\ndecision = \"ask_user\"\npriority = 60\ninteractive = true\n"
         "[[rule]]\ntoolName = \"glob\"\ndecision = \"allow\"\npriority = 50\n",
         "glob", false},
        {"a rule of MCP servers' tools is none of a built-in tool's",
         "[[rule]]\ntoolName = \"*\"\nmcpName = \"*\"\ndecision = \"ask_user\"\npriority = 60\n"
         "[[rule]]\ntoolName = \"glob\"\ndecision = \"allow\"\npriority = 50\n",
         "glob", true},
        {"but may be an MCP tool's",
         "[[rule]]\ntoolName = \"*\"\nmcpName = \"*\"\ndecision = \"ask_user\"\npriority = 60\n"
         "[[rule]]\ntoolName = \"*\"\ndecision = \"allow\"\npriority = 50\n",
         "mcp_files_read", false},
    };
    for (const Case& c : cases) {
        const std::optional<GeminiToolPolicy> read = policy(c.text);
        // Every text here has to give a policy; an empty result is reported under the case's label
        // before it would be dereferenced.
        ASSERT_TRUE(read) << c.label;
        EXPECT_EQ(read->runsWithoutAsking(c.tool), c.runs) << c.label;
    }
}

// Gemini's engine matches a hand-off to a subagent under the subagent's name as well.
TEST(GeminiToolPolicy, aHandOffToASubagentIsDecidedUnderTheSubagentsNameToo) {
    // invoke_agent itself is left undecided in plan mode, so the answers below turn on what the
    // subagent's own rule adds there.
    const std::optional<GeminiToolPolicy> read = policy(R"(
[[rule]]
toolName = "invoke_agent"
decision = "allow"
priority = 50
modes = ["default", "autoEdit", "yolo"]

[[rule]]
toolName = "codebase_investigator"
decision = "allow"
priority = 50

[[rule]]
toolName = "reviewer"
decision = "ask_user"
priority = 60
)");
    ASSERT_TRUE(read);
    // Kept in named variables because runsWithoutAsking takes the input by pointer.
    const JSON investigator = handOff("codebase_investigator");
    const JSON reviewer = handOff("reviewer");
    const JSON other = handOff("generalist");
    // In plan mode the investigator's own rule, which has no modes and so holds in each, fills the
    // gap that invoke_agent's rule leaves.
    EXPECT_TRUE(read->runsWithoutAsking("invoke_agent", &investigator)) << "allowed in plan mode under its name";
    // The ask at 60 under the subagent's name outranks the allowance at 50 under invoke_agent.
    EXPECT_FALSE(read->runsWithoutAsking("invoke_agent", &reviewer)) << "asked about under its name";
    EXPECT_FALSE(read->runsWithoutAsking("invoke_agent", &other)) << "nothing decides it in plan mode";
    // Without an input no subagent is known, so invoke_agent's rule stands alone and plan mode
    // stays undecided.
    EXPECT_FALSE(read->runsWithoutAsking("invoke_agent"));
    // No rule names list_directory, and the agent_name in its input must not lend it the
    // investigator's allowance.
    EXPECT_FALSE(read->runsWithoutAsking("list_directory", &investigator)) << "only a hand-off has a subagent's name";
}

// The steps build on one another in the same folder: first it is missing, then it holds a broken
// file, then a good one in its place, then further files beside it. Their order therefore matters.
TEST(GeminiToolPolicy, readsEveryPolicyFileOfAnInstallBesideItsScriptAndFallsBackToTheBuiltInOne) {
    const TemporaryFolder install("torvel-gemini-policy");
    const std::string script = install.file("lib/node_modules/@google/gemini-cli/bundle/gemini.js");
    // The folder is worked out from the script's path alone: the script's name is replaced by
    // "policies", so bundle/gemini.js gives bundle/policies.
    const std::string folder = GeminiToolPolicy::policyFolder(script);
    EXPECT_EQ(folder, install.file("lib/node_modules/@google/gemini-cli/bundle/policies"));

    EXPECT_EQ(GeminiToolPolicy::ofInstall(folder), GeminiToolPolicy::builtIn()) << "no folder";
    // A folder whose one policy file cannot be parsed counts like no folder at all.
    install.write("lib/node_modules/@google/gemini-cli/bundle/policies/read-only.toml", "[[rule]\nbroken");
    EXPECT_EQ(GeminiToolPolicy::ofInstall(folder), GeminiToolPolicy::builtIn()) << "not TOML";
    // Replaces the broken file under the same name. A folder with one good file has to equal the
    // policy of that file's text, with nothing of the built-in one mixed in.
    install.write("lib/node_modules/@google/gemini-cli/bundle/policies/read-only.toml", policyOfEveryKind);
    EXPECT_EQ(GeminiToolPolicy::ofInstall(folder), GeminiToolPolicy::fromPolicyText(policyOfEveryKind));

    // The files' rules stand together, in their priorities: the later file's ask outranks the
    // earlier one's allowance. A file of another kind is not read.
    install.write("lib/node_modules/@google/gemini-cli/bundle/policies/write.toml",
                  "[[rule]]\ntoolName = \"glob\"\ndecision = \"ask_user\"\npriority = 60\nmodes = [\"plan\"]\n");
    // If this file were read, its ask at 60 would outrank the allowance of read_file at 50, and
    // the check of read_file below would fail.
    install.write("lib/node_modules/@google/gemini-cli/bundle/policies/notes.txt",
                  "[[rule]]\ntoolName = \"read_file\"\ndecision = \"ask_user\"\npriority = 60\n");
    const GeminiToolPolicy both = GeminiToolPolicy::ofInstall(folder);
    // read-only.toml allows glob at 50, and write.toml asks at 60 in plan mode. One asking mode is
    // enough for false.
    EXPECT_FALSE(both.runsWithoutAsking("glob"));
    EXPECT_TRUE(both.runsWithoutAsking("read_file"));
    // No rule of the second file names this tool, so the first file's allowance stands unchanged.
    EXPECT_TRUE(both.runsWithoutAsking("list_directory"));

    EXPECT_EQ(GeminiToolPolicy::ofInstall(script), GeminiToolPolicy::builtIn()) << "a file, not a folder";
}

TEST(GeminiToolPolicy, builtInPolicyRunsGeminisReadOnlyToolsAndSubagentsAndHoldsWhatAsks) {
    const GeminiToolPolicy& builtIn = GeminiToolPolicy::builtIn();
    // The two subagents at the end are asked about here as tools of their own; the next loop
    // reaches them through invoke_agent.
    for (std::string_view tool : {"glob", "grep_search", "list_directory", "read_file", "google_web_search",
                                  "complete_task", "codebase_investigator", "cli_help"}) {
        EXPECT_TRUE(builtIn.runsWithoutAsking(tool)) << tool;
    }
    // "generalist" and "my_reviewer" are not in the list above; their hand-offs must pass all the
    // same.
    for (std::string_view agent : {"codebase_investigator", "cli_help", "generalist", "my_reviewer"}) {
        const JSON input = handOff(agent);
        EXPECT_TRUE(builtIn.runsWithoutAsking("invoke_agent", &input)) << agent;
    }
    // Unlike the policy written out in the subagent test, where the same call without an input is
    // undecided in plan mode.
    EXPECT_TRUE(builtIn.runsWithoutAsking("invoke_agent")) << "allowed or refused, whatever it names";
    // activate_skill and enter_plan_mode were denied in the sample policy and so counted as
    // running there, whereas the built-in policy holds them. "ReadFile" and the empty name are
    // here to show that a near miss gains nothing from read_file's allowance.
    for (std::string_view tool : {"run_shell_command", "write_file", "replace", "web_fetch", "activate_skill",
                                  "ask_user", "enter_plan_mode", "mcp_files_read_file", "ReadFile", ""}) {
        EXPECT_FALSE(builtIn.runsWithoutAsking(tool)) << tool;
    }
}

// The installed Gemini CLI's own files, as the app reads them for a Gemini it runs; the bridge's
// built-in policy says the same of every call.
TEST(GeminiToolPolicy, readsTheInstalledGeminiCLIsPolicyAsTheBuiltInOneDecides) {
    if (const auto missing = testing::TestAgents::missingReason("gemini")) GTEST_SKIP() << *missing;
    // The program may be a symbolic link, as npm makes them for its commands. The policies lie
    // beside the real script, so the link is resolved before the folder is derived.
    const std::string script = std::filesystem::canonical(testing::TestAgents::program("gemini")).string();
    const std::string folder = GeminiToolPolicy::policyFolder(script);
    // Checked first so that a changed layout of the install shows up as a missing file, with the
    // folder in the message.
    ASSERT_TRUE(std::filesystem::is_regular_file(folder + "/read-only.toml")) << folder;
    const GeminiToolPolicy installed = GeminiToolPolicy::ofInstall(folder);
    // ofInstall falls back to the built-in policy when it can read nothing, and the comparisons
    // below would then hold the built-in one against itself and pass. The two may differ as
    // objects and still give the same answers.
    ASSERT_NE(installed, GeminiToolPolicy::builtIn()) << "read from the install";
    // These fixed answers come before the comparison because two policies that were wrong in the
    // same way would still agree with each other.
    for (std::string_view tool : {"glob", "grep_search", "list_directory", "read_file"}) {
        EXPECT_TRUE(installed.runsWithoutAsking(tool)) << tool;
    }
    for (std::string_view tool : {"run_shell_command", "write_file", "replace", "web_fetch"}) {
        EXPECT_FALSE(installed.runsWithoutAsking(tool)) << tool;
    }
    // Goes beyond the tools with fixed answers, to an MCP tool, a discovered one and an unknown
    // name, so that the two policies also have to agree where no rule names the tool.
    const std::vector<std::string_view> tools{
        "glob", "grep_search", "list_directory", "read_file", "read_many_files", "google_web_search", "web_fetch",
        "run_shell_command", "write_file", "replace", "activate_skill", "ask_user", "save_memory", "write_todos",
        "enter_plan_mode", "exit_plan_mode", "complete_task", "update_topic", "tracker_create_task", "cli_help",
        "codebase_investigator", "get_internal_docs", "read_mcp_resource", "list_mcp_resources", "mcp_files_read",
        "discovered_tool_x", "something_new"};
    for (std::string_view tool : tools) {
        EXPECT_EQ(installed.runsWithoutAsking(tool), GeminiToolPolicy::builtIn().runsWithoutAsking(tool)) << tool;
    }
    // Hand-offs need their own loop because the subagent's name travels in the input and not in
    // the tool's name.
    for (std::string_view agent : {"codebase_investigator", "cli_help", "generalist", "browser_agent"}) {
        const JSON input = handOff(agent);
        EXPECT_TRUE(installed.runsWithoutAsking("invoke_agent", &input)) << agent;
    }
}

} // namespace
} // namespace torvel
