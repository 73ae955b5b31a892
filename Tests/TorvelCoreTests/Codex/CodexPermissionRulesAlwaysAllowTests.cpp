/*
 * Checks that a permission request can be turned into a lasting allow rule, using real files in a
 * temporary Codex home. The requests are built as JSON hook payloads and passed to
 * CodexPermissionRules, and the resulting files are then compared byte for byte or read back with
 * its own parser. Shell commands end up as prefix rules in rules/torvel.rules, while MCP tools end
 * up as a table in config.toml. In the refusal cases the question whether a rule can be stored and
 * the attempt to store it must give the same answer.
 */
#include "TorvelCore/Codex/CodexPermissionRules.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace torvel {

namespace {

using testing::TemporaryFolder;

// The payload is taken by value, so the fixed fields are added to a copy. The source becomes codex
// only when the caller named none. The result is dereferenced unchecked, so callers must pass a
// payload that HookEvent::make accepts.
HookEvent event(JSON payload) {
    payload["hook_event_name"] = "PermissionRequest";
    payload["session_id"] = "s1";
    if (!payload.contains("_source")) payload["_source"] = "codex";
    return *HookEvent::make(payload.dump());
}

HookEvent bash(const std::string& command) { return event({{"tool_name", "Bash"}, {"tool_input", {{"command", command}}}}); }

std::string read(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    std::stringstream buffer;
    buffer << stream.rdbuf();
    return buffer.str();
}

// The word struct is needed in the type because the function stat has the same name. The helper
// returns a value, which rules out ASSERT; after a failed stat the caller gets a zeroed struct and
// the test goes on, marked as failed.
struct stat statOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

// Tests compare this text with whole file contents, so its spacing, trailing comma and final line
// feed all count.
const std::string gitStatusBlock = "# Added by Skerrow when \"Always Allow\" is clicked for Codex.\n"
                                   "prefix_rule(\n"
                                   "    pattern = [\"git\", \"status\", \"--short\"],\n"
                                   "    decision = \"allow\",\n"
                                   "    justification = \"Allowed from Skerrow Always Allow\",\n"
                                   ")\n";

} // namespace

TEST(CodexPermissionRulesAlwaysAllow, writesTheRuleIntoANewRulesFileOnceAndThenLeavesItAlone) {
    TemporaryFolder home;
    const CodexPermissionRules rules{.codexHomePath = home.path()};
    const HookEvent ask = bash("git status --short");
    EXPECT_TRUE(rules.canPersistAlwaysAllowRule(ask)) << "no rules folder yet";
    ASSERT_TRUE(rules.persistAlwaysAllowRule(ask));

    const std::string path = home.file("rules/torvel.rules");
    EXPECT_EQ(rules.rulesFilePath(), path);
    EXPECT_EQ(read(path), gitStatusBlock);
    // Taken before the second call so the two states can be compared. A file replaced by another
    // would show a new inode, and one rewritten in place a new modification time, even if the text
    // came out the same.
    const struct stat first = statOf(path);
    // The mask drops the file type bits and leaves the permissions: a newly made rules file is
    // readable and writable by its owner alone.
    EXPECT_EQ(first.st_mode & 0777, 0600u);

    ASSERT_TRUE(rules.persistAlwaysAllowRule(ask)) << "already there";
    const struct stat second = statOf(path);
    EXPECT_EQ(read(path), gitStatusBlock);
    EXPECT_EQ(second.st_ino, first.st_ino);
    EXPECT_EQ(second.st_mtim.tv_sec, first.st_mtim.tv_sec);
    EXPECT_EQ(second.st_mtim.tv_nsec, first.st_mtim.tv_nsec);

    ASSERT_TRUE(rules.persistAlwaysAllowRule(bash("npm test")));
    EXPECT_EQ(CodexPermissionRules::parsedPrefixRules(read(path)),
              (std::vector<CodexPermissionRules::ParsedPrefixRule>{{{"git", "status", "--short"}, "allow"},
                                                                   {{"npm", "test"}, "allow"}}))
        << "no blank line is needed between blocks";
}

TEST(CodexPermissionRulesAlwaysAllow, appendsToTheUsersOwnRulesAsTheyStand) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    // Only an active rule that allows the command counts as already stored. A rule with no
    // decision counts as allowing, so that file stays untouched, whereas a forbidding or
    // commented-out one gets the block added after it. Text without a final line feed gets one
    // first, or the block would run on from the last line.
    const std::vector<Case> cases{
        {"an empty file", "", gitStatusBlock},
        {"no final line feed", "# mine", "# mine\n" + gitStatusBlock},
        {"the same rule without a decision", "prefix_rule(pattern = ['git', 'status', '--short'])",
         "prefix_rule(pattern = ['git', 'status', '--short'])"},
        {"the same rule denied", "prefix_rule(pattern = [\"git\", \"status\", \"--short\"], decision = \"forbidden\")\n",
         "prefix_rule(pattern = [\"git\", \"status\", \"--short\"], decision = \"forbidden\")\n" + gitStatusBlock},
        {"only commented out", "# prefix_rule(pattern = [\"git\", \"status\", \"--short\"])\n",
         "# prefix_rule(pattern = [\"git\", \"status\", \"--short\"])\n" + gitStatusBlock},
    };
    for (const Case& c : cases) {
        TemporaryFolder home;
        const std::string path = home.write("rules/torvel.rules", c.before);
        ::chmod(path.c_str(), 0640);
        // The mode set just before, 0640, differs from the 0600 of a new file, so the mode check
        // below can tell a kept mode from a default one.
        EXPECT_TRUE(CodexPermissionRules{.codexHomePath = home.path()}.persistAlwaysAllowRule(bash("git status --short")))
            << c.name;
        EXPECT_EQ(read(path), c.after) << c.name;
        EXPECT_EQ(statOf(path).st_mode & 0777, 0640u) << c.name << ": the user's file keeps its mode";
    }
}

TEST(CodexPermissionRulesAlwaysAllow, offersNothingItCouldNotStore) {
    struct Case {
        const char* name;
        std::function<void(const TemporaryFolder&)> prepare;
    };
    // The oversized file holds nothing but comment signs and is one byte over the limit, so size
    // is its only fault. The bytes 0xff and 0xfe cannot occur in UTF-8.
    const std::vector<Case> cases{
        {"a rules file that is not UTF-8", [](const TemporaryFolder& home) { home.write("rules/torvel.rules", "\xff\xfe"); }},
        {"a rules file over 1 MiB",
         [](const TemporaryFolder& home) { home.write("rules/torvel.rules", std::string(1024 * 1024 + 1, '#')); }},
        {"a rules file that is a folder",
         [](const TemporaryFolder& home) { std::filesystem::create_directories(home.file("rules/torvel.rules")); }},
        {"a file where the rules folder goes", [](const TemporaryFolder& home) { home.write("rules", "x"); }},
    };
    for (const Case& c : cases) {
        TemporaryFolder home;
        c.prepare(home);
        const CodexPermissionRules rules{.codexHomePath = home.path()};
        EXPECT_FALSE(rules.canPersistAlwaysAllowRule(bash("git status"))) << c.name;
        EXPECT_FALSE(rules.persistAlwaysAllowRule(bash("git status"))) << c.name;
    }

    TemporaryFolder home;
    const CodexPermissionRules rules{.codexHomePath = home.path()};
    // None of these gives a prefix to store: an operator alone, a leading variable assignment, an
    // empty command and a command substitution.
    for (const char* command : {"|", "FOO=1 npm test", "", "$(rm -rf /)"}) {
        EXPECT_FALSE(rules.canPersistAlwaysAllowRule(bash(command))) << command;
        EXPECT_FALSE(rules.persistAlwaysAllowRule(bash(command))) << command;
    }
    EXPECT_FALSE(std::filesystem::exists(home.file("rules"))) << "nothing was made for them";

    // The command is the same lone operator that was refused for Codex above, so the source alone
    // makes the difference.
    const HookEvent claude = *HookEvent::make(
        R"({"hook_event_name":"PermissionRequest","_source":"claude","tool_name":"Bash","tool_input":{"command":"|"}})");
    EXPECT_TRUE(rules.canPersistAlwaysAllowRule(claude)) << "other agents keep Always Allow in their own reply";
}

TEST(CodexPermissionRulesAlwaysAllow, storesExactlyTheRuleTheCardNames) {
    TemporaryFolder home;
    const CodexPermissionRules rules{.codexHomePath = home.path()};
    // Without the C++ escapes the command is printf "%s\n" 'a"b' x\\y z. The stored pattern keeps
    // the first three words, with quotes removed and the backslash before n dropped, giving
    // printf, %sn and a"b.
    const HookEvent ask = bash("printf \"%s\\n\" 'a\"b' x\\\\y z");
    ASSERT_TRUE(rules.persistAlwaysAllowRule(ask));
    const std::vector<CodexPermissionRules::ParsedPrefixRule> written =
        CodexPermissionRules::parsedPrefixRules(read(rules.rulesFilePath()));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].pattern, (std::vector<std::string>{"printf", "%sn", "a\"b"})) << "a backslash is not kept";
    EXPECT_EQ(CodexPermissionRules::alwaysAllowRule(ask), CodexPermissionRules::shownRule(written[0].pattern));
    // The shown rule quotes only the word that needs it, and escapes the double quote inside.
    EXPECT_EQ(CodexPermissionRules::alwaysAllowRule(ask), "printf %sn \"a\\\"b\"");
}

TEST(CodexPermissionRulesAlwaysAllow, approvesAnMCPToolInAnExistingConfigOnlyWhenItIsUnambiguous) {
    TemporaryFolder home;
    const CodexPermissionRules rules{.codexHomePath = home.path()};
    const HookEvent search = event({{"tool_name", "mcp__docs__search"}, {"tool_input", JSON::object()}});
    EXPECT_FALSE(rules.canPersistAlwaysAllowRule(search)) << "no config.toml";
    EXPECT_FALSE(rules.persistAlwaysAllowRule(search));
    EXPECT_FALSE(std::filesystem::exists(rules.configFilePath()));

    // The server must already be configured with the tool enabled. Approval then leaves this text
    // as it stands and adds a blank line, a comment and the tool's own table.
    const std::string config = "[mcp_servers.docs]\ncommand = \"docs-mcp\"\nenabled_tools = [\"search\"]\n";
    home.write("config.toml", config);
    EXPECT_TRUE(rules.canPersistAlwaysAllowRule(search));
    ASSERT_TRUE(rules.persistAlwaysAllowRule(search));
    const std::string approved = config + "\n# Added by Skerrow when \"Always Allow\" is clicked for a Codex MCP tool.\n"
                                          "[mcp_servers.docs.tools.search]\napproval_mode = \"approve\"\n";
    EXPECT_EQ(read(rules.configFilePath()), approved);
    EXPECT_FALSE(std::filesystem::exists(rules.rulesFilePath())) << "no prefix rule for an MCP tool";

    const struct stat before = statOf(rules.configFilePath());
    EXPECT_TRUE(rules.canPersistAlwaysAllowRule(search)) << "already approved";
    EXPECT_TRUE(rules.persistAlwaysAllowRule(search));
    const struct stat after = statOf(rules.configFilePath());
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

    // The name mcp__a__b__c can be split as server a with tool b__c, or as server a__b with tool
    // c. Both exist here, so approving either might approve the wrong tool, and the request is
    // refused.
    home.write("config.toml", "[mcp_servers.a]\ncommand = \"x\"\nenabled_tools = [\"b__c\"]\n"
                              "[mcp_servers.a__b]\ncommand = \"y\"\nenabled_tools = [\"c\"]\n");
    const HookEvent ambiguous = event({{"tool_name", "mcp__a__b__c"}, {"tool_input", JSON::object()}});
    EXPECT_FALSE(rules.canPersistAlwaysAllowRule(ambiguous));
    EXPECT_FALSE(rules.persistAlwaysAllowRule(ambiguous));
    EXPECT_EQ(CodexPermissionRules::alwaysAllowRule(search), std::nullopt) << "the card names no prefix rule for it";
}

} // namespace torvel
