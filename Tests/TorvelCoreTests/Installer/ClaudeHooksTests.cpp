#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+ClaudeHooks.h"
#include "TorvelCore/Installer/ConfigInstaller+ClaudeProfiles.h"
#include "TorvelCore/Installer/ConfigInstaller+ExternalHooks.h"
#include "TorvelCore/Installer/ConfigInstaller+JSON.h"
#include "TorvelCoreTests/Installer/InstallerFixtureHome.h"

#include <gtest/gtest.h>

namespace torvel {

using testing::InstallerFixtureHome;

namespace {

CLIConfig claudeRow(const InstallerFixtureHome& home) { return *ConfigInstaller::claudeCLI(home.path(".claude"), home.host); }

std::vector<std::string> eventsWithOurCommand(const OrderedJSON& hooks) {
    std::vector<std::string> names;
    for (const auto& [event, array] : hooks.items()) {
        for (const OrderedJSON& group : array) {
            if (ConfigInstaller::containsOurHook(group)) names.push_back(event);
        }
    }
    return names;
}

} // namespace

TEST(ConfigInstaller, claudeHooksGoIntoAMissingFileAndASecondInstallWritesNothing) {
    InstallerFixtureHome home;
    ASSERT_TRUE(ConfigInstaller::installClaudeHooks(claudeRow(home), home.host));
    const std::optional<std::string> written = home.read(".claude/settings.json");
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->starts_with("{\n  \"hooks\": {\n    \"UserPromptSubmit\" : [\n      {\n        \"matcher\" : \"\",\n"
                                     "        \"hooks\" : [\n          {\n            \"type\" : \"command\",\n"
                                     "            \"command\" : \"~/.torvel/torvel-hook.sh\",\n            \"timeout\" : 5\n"))
        << *written;
    EXPECT_TRUE(written->ends_with("    ]\n  }\n}\n")) << *written;
    const auto stamp = home.stamp(".claude/settings.json");
    ASSERT_TRUE(ConfigInstaller::installClaudeHooks(claudeRow(home), home.host));
    EXPECT_EQ(home.read(".claude/settings.json"), written);
    EXPECT_EQ(home.stamp(".claude/settings.json"), stamp) << "an equal file is not rewritten";
}

TEST(ConfigInstaller, claudeHooksKeepTheUsersGroupsAndTheRestOfTheFile) {
    InstallerFixtureHome home;
    const std::string original = "{\n  // my settings\n  \"model\": \"opus\",\n  \"hooks\": {\n    \"PreToolUse\": [\n"
                                 "      {\"matcher\": \"Bash\", \"hooks\": [{\"type\": \"command\", \"command\": \"mine.sh\"}]},\n"
                                 "      {\"matcher\": \"\", \"hooks\": [{\"type\": \"command\", \"command\": \"/x/.torvel/torvel-hook.sh\", \"async\": true}]}\n"
                                 "    ]\n  }\n}\n";
    home.write(".claude/settings.json", original);
    ASSERT_TRUE(ConfigInstaller::installClaudeHooks(claudeRow(home), home.host));
    const std::string text = *home.read(".claude/settings.json");
    EXPECT_TRUE(text.starts_with("{\n  // my settings\n  \"model\": \"opus\",\n  \"hooks\": ")) << text;
    const OrderedJSON hooks = (*ConfigInstaller::parseJSONText(text))["hooks"];
    EXPECT_EQ(hooks["PreToolUse"][0]["hooks"][0]["command"], "mine.sh") << "the user's group stays first";
    EXPECT_EQ(hooks["PreToolUse"].size(), 2u) << "the old absolute-path group is replaced, not kept beside ours";
    EXPECT_EQ(hooks["PreToolUse"][1]["hooks"][0]["command"], "~/.torvel/torvel-hook.sh");
    EXPECT_FALSE(ConfigInstaller::hasStaleAsyncKey(hooks));
}

TEST(ConfigInstaller, claudeSettingsThatCannotBeReadAreLeftAlone) {
    for (const std::string& original : {std::string("{\"hooks\": {},}"), std::string("{\"a\": \"\xff\"}"), std::string("[1]")}) {
        InstallerFixtureHome home;
        home.write(".claude/settings.json", original);
        EXPECT_FALSE(ConfigInstaller::installClaudeHooks(claudeRow(home), home.host)) << original;
        EXPECT_EQ(home.read(".claude/settings.json"), original);
    }
}

TEST(ConfigInstaller, versionGatedEventsFollowTheInstalledClaudeCode) {
    struct Case {
        std::optional<std::string> version;
        bool elicitation;
        bool permissionDenied;
    };
    for (const Case& c : {Case{"2.1.80", true, false}, Case{std::nullopt, false, false}, Case{"2.1.89", true, true}}) {
        InstallerFixtureHome home;
        home.host.claudeVersion = [c] { return c.version; };
        ASSERT_TRUE(ConfigInstaller::installClaudeHooks(claudeRow(home), home.host));
        const std::vector<std::string> names =
            eventsWithOurCommand((*ConfigInstaller::parseJSONFile(home.path(".claude/settings.json")))["hooks"]);
        const auto has = [&](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
        EXPECT_EQ(has("Elicitation"), c.elicitation) << c.version.value_or("none");
        EXPECT_EQ(has("ElicitationResult"), c.elicitation);
        EXPECT_EQ(has("PermissionDenied"), c.permissionDenied);
        EXPECT_EQ(has("PostToolUseFailure"), c.permissionDenied);
        EXPECT_TRUE(has("PreToolUse"));
        EXPECT_TRUE(ConfigInstaller::isHooksInstalled(claudeRow(home), home.host))
            << c.version.value_or("none") << ": what was written for this version counts as installed";
    }
}

TEST(ConfigInstaller, versionAtLeastComparesNumericPieces) {
    struct Case {
        const char* installed;
        const char* required;
        bool atLeast;
    };
    for (const Case& c : {Case{"2.1", "2.1.0", true}, Case{"2.1.76-beta", "2.1.76", false}, Case{"2.1.80", "2.1.76", true},
                          Case{"2.0.99", "2.1", false}, Case{"10.0", "9.9.9", true}}) {
        EXPECT_EQ(ConfigInstaller::versionAtLeast(c.installed, c.required), c.atLeast) << c.installed << " vs " << c.required;
    }
}

TEST(ConfigInstaller, ourElementsAreFoundByTheirCommandsOnly) {
    struct Case {
        const char* element;
        bool ours;
    };
    for (const Case& c : {Case{R"({"hooks": [{"command": "~/.torvel/torvel-hook.sh"}]})", true},
                          Case{R"({"hooks": [], "command": "~/.torvel/torvel-hook.sh"})", false},
                          Case{R"({"command": "/h/.torvel/torvel-bridge --source cursor"})", true},
                          Case{R"({"bash": "~/.torvel/torvel-bridge --source copilot"})", true},
                          Case{R"({"hooks": [{"command": "mine.sh"}]})", false}}) {
        EXPECT_EQ(ConfigInstaller::containsOurHook(OrderedJSON::parse(c.element)), c.ours) << c.element;
    }
}

TEST(ConfigInstaller, stripJSONCommentsKeepsStrings) {
    EXPECT_EQ(ConfigInstaller::stripJSONComments("{\"a\": \"//x\" // c\n, /* b */ \"\\\"/*\"}"), "{\"a\": \"//x\" \n,  \"\\\"/*\"}");
    EXPECT_EQ(ConfigInstaller::stripJSONComments("1 /* open"), "1 ");
}

} // namespace torvel
