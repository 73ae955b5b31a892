/*
 * Covers installing, detecting, repairing and removing the agent plugins. The reference tests call
 * the text functions directly, where an empty optional means there is nothing to write. The other
 * tests run the installer on a temporary home: they write a user's configuration, install, compare
 * the files, install again and then uninstall. File stamps prove that a repeated run wrote
 * nothing, and the expected texts are exact because the user's own content has to survive the
 * edits.
 */
#include "TorvelCore/Installer/ConfigInstaller+Install.h"
#include "TorvelCore/Installer/ConfigInstaller+JSON.h"
#include "TorvelCore/Installer/ConfigInstaller+Plugins.h"
#include "TorvelCore/Installer/ConfigInstaller+Switches.h"
#include "TorvelCore/Installer/ConfigInstaller+Uninstall.h"
#include "TorvelCore/Installer/HookId.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCoreTests/Installer/InstallerFixtureHome.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace torvel {

using testing::InstallerFixtureHome;

namespace {

// Merge and removal recognise our elements by this part of the path, not by the full reference, so
// an entry written for another home folder is still found. The merge cases also show that letter
// case does not matter.
constexpr std::string_view segment = HookId::opencodePluginPathSegment;
const std::string ref = "file:///home/u/.config/opencode/plugins/torvel.js";

// Gives bare file names in no particular order, so callers put the folder in front again before
// reading one. The folder has to exist, as the directory iterator throws otherwise.
std::vector<std::string> backupsOf(const InstallerFixtureHome& home, const std::string& folder, const std::string& name) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(home.path(folder))) {
        const std::string file = entry.path().filename().string();
        if (file.starts_with(name + ".torvel.bak.")) found.push_back(file);
    }
    return found;
}

} // namespace

TEST(OpencodePluginRef, mergeKeepsTheUsersElementsAndLayout) {
    struct Case {
        const char* name;
        // An empty optional stands for a configuration file that does not exist, which merges like
        // an empty file: both yield a new object with our reference alone.
        std::optional<std::string> text;
        std::optional<std::string> merged;
    };
    // A changed array is written out again with one element to a line, while the text around it
    // keeps its comments and spacing. In the third case "a" stays first, the old reference in
    // mixed case is dropped and the new one goes to the end. When our reference is already in
    // place the text comes back unchanged, even with its trailing comment.
    const std::vector<Case> cases{
        {"no file", std::nullopt, "{\n  \"plugin\": [\n    \"" + ref + "\"\n  ]\n}\n"},
        {"empty file", "", "{\n  \"plugin\": [\n    \"" + ref + "\"\n  ]\n}\n"},
        {"the user's plugin first, an older reference of ours in other letters gone",
         "{\n  // mine\n  \"plugin\": [\"a\", \"FILE:///old/.Config/OpenCode/Plugins/Torvel.js\"]\n}\n",
         "{\n  // mine\n  \"plugin\": [\n    \"a\",\n    \"" + ref + "\"\n  ]\n}\n"},
        {"a non-string element stays",
         "{\"plugin\": [[\"x\", {\"k\": 1}]]}",
         "{\"plugin\": [\n    [\n      \"x\",\n      {\n        \"k\" : 1\n      }\n    ],\n    \"" + ref + "\"\n  ]}"},
        {"already in place: the same text", "{ \"plugin\": [\"" + ref + "\"] } // end\n",
         "{ \"plugin\": [\"" + ref + "\"] } // end\n"},
        {"no plugin key", "{\n  \"theme\": \"x\"\n}\n", std::nullopt},
        {"plugin is not an array", "{\"plugin\": \"a\"}", std::nullopt},
        {"not an object", "[1]", std::nullopt},
        {"a syntax error", "{\"plugin\": [", std::nullopt},
    };
    for (const Case& testCase : cases) {
        const std::optional<std::string> merged = ConfigInstaller::mergeOpencodePluginRef(testCase.text, ref, segment);
        // This case is chosen by its name and its expected value in the table is not used.
        // Renaming it in the table alone would send it to the plain comparison below, which then
        // fails because the merge does return a text.
        if (std::string(testCase.name) == "no plugin key") {
            ASSERT_TRUE(merged) << testCase.name;
            EXPECT_TRUE(merged->starts_with("{\n  \"theme\": \"x\",\n  \"plugin\": [")) << *merged;
            EXPECT_EQ(ConfigInstaller::mergeOpencodePluginRef(merged, ref, segment), merged) << "a second merge changes nothing";
            continue;
        }
        EXPECT_EQ(merged, testCase.merged) << testCase.name;
    }
}

TEST(OpencodePluginRef, removalTakesOnlyOurElements) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        // Empty both when the text holds nothing of ours and when it cannot be edited, so the
        // caller has no text to write in either case.
        std::optional<std::string> removed;
    };
    // When our reference was the only element, the whole key goes instead of leaving an empty
    // array behind. The key after it then carries both indents, two and two spaces, as in the
    // editor's own deletion. In the second case the number 3 is kept between "a" and "b", since
    // only strings of ours are taken out.
    const std::vector<Case> cases{
        {"ours alone: the key goes", "{\n  \"plugin\": [\"" + ref + "\"],\n  \"theme\": \"x\"\n}\n", "{\n    \"theme\": \"x\"\n}\n"},
        {"others stay in order", "{\"plugin\": [\"a\", \"" + ref + "\", 3, \"b\"]}", "{\"plugin\": [\n    \"a\",\n    3,\n    \"b\"\n  ]}"},
        {"nothing of ours", "{\"plugin\": [\"a\"]}", std::nullopt},
        {"no file", std::nullopt, std::nullopt},
        {"unparseable", "{\"plugin\": [\"" + ref + "\"", std::nullopt},
        {"plugin is not an array", "{\"plugin\": \"" + ref + "\"}", std::nullopt},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(ConfigInstaller::removeOpencodePluginRef(testCase.text, segment), testCase.removed) << testCase.name;
    }
}

TEST(OpencodePlugin, installEditsTheConfigurationOnceAndUninstallRestoresIt) {
    InstallerFixtureHome home;
    // Without an OpenCode folder the install counts as a success with nothing to do, and it must
    // not create the folder, which would make the agent look set up.
    EXPECT_TRUE(ConfigInstaller::installOpencodePlugin(home.host)) << "OpenCode is not set up";
    EXPECT_FALSE(std::filesystem::exists(home.path(".config")));

    const std::string user = "{\n  \"model\": \"m\",\n  \"plugin\": [\"mine\"]\n}\n";
    home.write(".config/opencode/opencode.json", user);
    // The older file refers to a plugin in another folder. Installing takes that reference out,
    // and since it was the only element its key goes too, leaving the theme. The file is edited,
    // so it gets a backup of its own.
    const std::string legacy = "{\"plugin\": [\"file:///x/.config/opencode/plugins/torvel.js\"], \"theme\": 1}";
    home.write(".config/opencode/config.json", legacy);
    EXPECT_FALSE(ConfigInstaller::isOpencodePluginInstalled(home.host));
    ASSERT_TRUE(ConfigInstaller::installOpencodePlugin(home.host));
    const std::string ourRef = "file://" + home.path(".config/opencode/plugins/torvel.js");
    EXPECT_EQ(home.read(".config/opencode/opencode.json"),
              "{\n  \"model\": \"m\",\n  \"plugin\": [\n    \"mine\",\n    \"" + ourRef + "\"\n  ]\n}\n");
    EXPECT_EQ(home.read(".config/opencode/config.json"), "{\"theme\": 1}");
    EXPECT_EQ(home.read(".config/opencode/plugins/torvel.js"), InstallerFixtureHome::bundledPluginSource("torvel-opencode.js"));
    EXPECT_TRUE(ConfigInstaller::isOpencodePluginInstalled(home.host));
    const std::vector<std::string> backups = backupsOf(home, ".config/opencode", "opencode.json");
    ASSERT_EQ(backups.size(), 1u);
    // The time in the name differs from run to run, so only the length is compared: the fixed part
    // followed by eight digits, a T and six digits.
    EXPECT_EQ(backups[0].size(), std::string("opencode.json.torvel.bak.20260115T143012").size());
    // The backup has to hold the text from before the edit, so it must be taken before the
    // configuration is written.
    EXPECT_EQ(home.read(".config/opencode/" + backups[0]), user);
    EXPECT_EQ(backupsOf(home, ".config/opencode", "config.json").size(), 1u);

    const auto pluginStamp = home.stamp(".config/opencode/plugins/torvel.js");
    // Putting the user's text back makes the next install edit the file again, which is what shows
    // that a second edit adds no second backup.
    home.write(".config/opencode/opencode.json", user);
    ASSERT_TRUE(ConfigInstaller::installOpencodePlugin(home.host));
    EXPECT_EQ(backupsOf(home, ".config/opencode", "opencode.json").size(), 1u) << "only the first backup is kept";
    // Taken only after the second install, because that run had to rewrite the configuration. The
    // plugin file's stamp dates from before it, so the last comparison covers both later runs.
    const auto second = home.stamp(".config/opencode/opencode.json");
    ASSERT_TRUE(ConfigInstaller::installOpencodePlugin(home.host));
    EXPECT_EQ(home.stamp(".config/opencode/opencode.json"), second) << "an installed plugin writes nothing";
    EXPECT_EQ(home.stamp(".config/opencode/plugins/torvel.js"), pluginStamp);

    ConfigInstaller::uninstallOpencodePlugin(home.host);
    // The user's element and the other keys are back, but not the original bytes: the array was on
    // one line before the install and keeps the layout of one element to a line.
    EXPECT_EQ(home.read(".config/opencode/opencode.json"), "{\n  \"model\": \"m\",\n  \"plugin\": [\n    \"mine\"\n  ]\n}\n");
    EXPECT_FALSE(home.read(".config/opencode/plugins/torvel.js"));
}

TEST(OpencodePlugin, configurationsItCannotEditAreLeftAloneAndDoNotCountAsInstalled) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The byte 0xff cannot occur in UTF-8, so the second text is refused although its brackets and
    // quotes are in order. The third one parses but has an object where the array belongs.
    for (const Case& testCase : std::vector<Case>{{"syntax error", "{\"plugin\": [\n"},
                                                 {"not UTF-8", std::string("{\"plugin\": [\"\xff\"]}")},
                                                 {"plugin is an object", "{\"plugin\": {\"a\": 1}}"}}) {
        InstallerFixtureHome home;
        home.write(".config/opencode/opencode.json", testCase.text);
        EXPECT_FALSE(ConfigInstaller::installOpencodePlugin(home.host)) << testCase.name;
        EXPECT_EQ(home.read(".config/opencode/opencode.json"), testCase.text) << testCase.name;
        EXPECT_FALSE(ConfigInstaller::isOpencodePluginInstalled(home.host)) << testCase.name;
        // A refused edit must not leave a backup either, so the text has to be checked before
        // anything is saved beside it.
        EXPECT_TRUE(backupsOf(home, ".config/opencode", "opencode.json").empty()) << testCase.name;
    }
}

TEST(OpencodePlugin, theJsoncFileWinsAndAForeignPluginFileSurvivesUninstall) {
    InstallerFixtureHome home;
    home.write(".config/opencode/opencode.jsonc", "{\n  /* c */\n}\n");
    // With both files present only the .jsonc one is edited. The .json file must keep its two
    // characters, or the reference would end up in both configurations.
    home.write(".config/opencode/opencode.json", "{}");
    ASSERT_TRUE(ConfigInstaller::installOpencodePlugin(home.host));
    EXPECT_EQ(home.read(".config/opencode/opencode.json"), "{}");
    EXPECT_TRUE(Text::contains(*home.read(".config/opencode/opencode.jsonc"), "/* c */"));
    EXPECT_TRUE(ConfigInstaller::isOpencodePluginInstalled(home.host));

    // The reference in the configuration is still there, so this shows that being installed also
    // depends on the content of the plugin file.
    home.write(".config/opencode/plugins/torvel.js", "export const Mine = async () => ({});\n");
    EXPECT_FALSE(ConfigInstaller::isOpencodePluginInstalled(home.host)) << "not our current version";
    ConfigInstaller::uninstallOpencodePlugin(home.host);
    EXPECT_EQ(home.read(".config/opencode/plugins/torvel.js"), "export const Mine = async () => ({});\n");
    // File and reference are judged separately: the foreign file stays, yet our reference is
    // removed. The plugin key was inserted below the comment on a line of its own, and it goes
    // with that line, which gives back the exact starting text.
    EXPECT_EQ(home.read(".config/opencode/opencode.jsonc"), "{\n  /* c */\n}\n");
}

TEST(PiExtension, installReplacesAnOutdatedCopyAndUninstallTakesOnlyOurs) {
    // Both agents use the same file name and the same code path and differ only in folder and
    // resource name. The fixture serves the same source file for the two resources.
    for (const auto& [agent, resource] : std::vector<std::pair<std::string, std::string>>{{".pi", "torvel-pi.ts"},
                                                                                        {".omp", "torvel-omp.ts"}}) {
        InstallerFixtureHome home;
        const std::string agentDir = home.path(agent + "/agent");
        const std::string extension = agentDir + "/extensions/torvel.ts";
        // As with OpenCode, a missing agent folder means success without creating anything.
        EXPECT_TRUE(ConfigInstaller::installPiExtension(agentDir, extension, resource, home.host)) << agent;
        EXPECT_FALSE(std::filesystem::exists(home.path(agent))) << agent;

        // An outdated copy does not count as installed but is recognised as ours, so the install
        // overwrites it.
        home.write(agent + "/agent/extensions/torvel.ts", "// Torvel pi extension\n// version: v5\n");
        EXPECT_FALSE(ConfigInstaller::isPiExtensionInstalled(extension)) << agent;
        ASSERT_TRUE(ConfigInstaller::installPiExtension(agentDir, extension, resource, home.host)) << agent;
        EXPECT_TRUE(ConfigInstaller::isPiExtensionInstalled(extension)) << agent;

        ConfigInstaller::uninstallPiExtension(extension);
        EXPECT_FALSE(std::filesystem::exists(extension)) << agent;
        // The path is the same as before but the text is not ours, so uninstalling has to look at
        // the content before it deletes the file.
        home.write(agent + "/agent/extensions/torvel.ts", "// someone else's\n");
        ConfigInstaller::uninstallPiExtension(extension);
        EXPECT_EQ(home.read(agent + "/agent/extensions/torvel.ts"), "// someone else's\n") << agent;
    }
    InstallerFixtureHome missing;
    missing.host.pluginSource = nullptr;
    // The agent folder has to exist here. Without it the install would report success for an agent
    // that is not set up, and the missing resource would never come into play.
    missing.makeFolder(".pi/agent");
    EXPECT_FALSE(ConfigInstaller::installPiExtension(missing.path(".pi/agent"), missing.path(".pi/agent/extensions/torvel.ts"),
                                                     "torvel-pi.ts", missing.host))
        << "without its resource the install fails, for the repair pass to retry";
}

TEST(OpenclawPlugin, registrationEditsOnlyThePluginsMember) {
    InstallerFixtureHome home;
    EXPECT_TRUE(ConfigInstaller::installOpenclawPlugin(home.host)) << "OpenClaw is not set up";
    EXPECT_FALSE(std::filesystem::exists(home.path(".openclaw")));

    const std::string pluginDir = home.path(".openclaw/torvel-plugin");
    // The plugin folder is already listed and its entry holds a setting of the user's, so
    // registration has to complete what is there instead of adding it anew.
    const std::string user = "{\n  \"zeta\": 1,\n  \"plugins\": {\n    \"load\": {\"paths\": [\"/other\", \"" + pluginDir +
                             "\"]},\n    \"entries\": {\"torvel\": {\"config\": {\"a\": 1}}}\n  },\n  \"alpha\": [1,2]\n}\n";
    home.write(".openclaw/openclaw.json", user);
    ASSERT_TRUE(ConfigInstaller::installOpenclawPlugin(home.host));
    for (const char* file : {"index.ts", "openclaw.plugin.json", "package.json"}) {
        EXPECT_EQ(home.read(std::string(".openclaw/torvel-plugin/") + file),
                  InstallerFixtureHome::bundledPluginSource(std::string("torvel-openclaw/") + file))
            << file;
    }
    // Only the plugins member is printed again, with a space before the colons inside it. The
    // members around it keep their bytes, as "alpha" with its [1,2] on one line shows. The user's
    // "config" stays first in the entry, and "enabled" and "hooks" follow it.
    const std::string registered = "{\n  \"zeta\": 1,\n  \"plugins\": {\n    \"load\" : {\n      \"paths\" : [\n        \"/other\",\n"
                                   "        \"" + pluginDir + "\"\n      ]\n    },\n    \"entries\" : {\n      \"torvel\" : {\n"
                                   "        \"config\" : {\n          \"a\" : 1\n        },\n        \"enabled\" : true,\n"
                                   "        \"hooks\" : {\n          \"allowConversationAccess\" : true\n        }\n      }\n    }\n  },\n"
                                   "  \"alpha\": [1,2]\n}\n";
    EXPECT_EQ(home.read(".openclaw/openclaw.json"), registered) << "the path is not added twice, keys keep their order";
    EXPECT_TRUE(ConfigInstaller::isOpenclawPluginInstalled(pluginDir));
    const auto stamp = home.stamp(".openclaw/openclaw.json");
    ASSERT_TRUE(ConfigInstaller::installOpenclawPlugin(home.host));
    EXPECT_EQ(home.stamp(".openclaw/openclaw.json"), stamp);

    // Our folder is listed twice around the user's path, and uninstalling must take out both. The
    // entry "x" stays because only the one named torvel is ours.
    home.write(".openclaw/openclaw.json", "{\"plugins\": {\"load\": {\"paths\": [\"" + pluginDir + "\", \"/other\", \"" +
                                              pluginDir + "\"]}, \"entries\": {\"torvel\": {}, \"x\": {}}}}");
    ConfigInstaller::uninstallOpenclawPlugin(pluginDir, home.path(".openclaw/openclaw.json"), home.host);
    EXPECT_FALSE(std::filesystem::exists(pluginDir));
    EXPECT_EQ(home.read(".openclaw/openclaw.json"),
              "{\"plugins\": {\n    \"load\" : {\n      \"paths\" : [\n        \"/other\"\n      ]\n    },\n    \"entries\" : {\n      \"x\" : {}\n    }\n  }}");
}

TEST(OpenclawPlugin, unknownStructuresAreLeftUntouched) {
    // The wrong type sits one level deeper from text to text: plugins, then load or entries, then
    // paths or the entry, then its hooks. Each must be refused as a whole, since replacing the
    // unexpected value would lose what the user had there. The text with a comment and a trailing
    // comma is refused too, unlike the comments accepted in OpenCode's configuration.
    for (const std::string text : {"{\"plugins\": []}", "{\"plugins\": {\"load\": 1}}", "{\"plugins\": {\"load\": {\"paths\": {}}}}",
                                   "{\"plugins\": {\"entries\": {\"torvel\": true}}}", "{\"plugins\": {\"entries\": {\"torvel\": {\"hooks\": 1}}}}",
                                   "{\"plugins\": {}, /* json5 */}", "[]"}) {
        InstallerFixtureHome home;
        home.write(".openclaw/openclaw.json", text);
        EXPECT_FALSE(ConfigInstaller::installOpenclawPlugin(home.host)) << text;
        EXPECT_EQ(home.read(".openclaw/openclaw.json"), text);
    }
    InstallerFixtureHome home;
    // With the folder but no configuration file, registration creates the file. A text written
    // from nothing has no space before its colons, unlike a member that is edited into an existing
    // text.
    home.makeFolder(".openclaw");
    ASSERT_TRUE(ConfigInstaller::installOpenclawPlugin(home.host));
    const std::string pluginDir = home.path(".openclaw/torvel-plugin");
    EXPECT_EQ(home.read(".openclaw/openclaw.json"), "{\n  \"plugins\": {\n    \"load\": {\n      \"paths\": [\n        \"" + pluginDir +
                                                        "\"\n      ]\n    },\n    \"entries\": {\n      \"torvel\": {\n"
                                                        "        \"enabled\": true,\n        \"hooks\": {\n"
                                                        "          \"allowConversationAccess\": true\n        }\n      }\n    }\n  }\n}\n");
    // Overwriting index.ts alone is enough for uninstalling to keep it, although the other two
    // files in the folder came from the install.
    home.write(".openclaw/torvel-plugin/index.ts", "// mine\n");
    ConfigInstaller::uninstallOpenclawPlugin(pluginDir, home.path(".openclaw/openclaw.json"), home.host);
    EXPECT_EQ(home.read(".openclaw/torvel-plugin/index.ts"), "// mine\n") << "a folder without our marker stays";
}

// Uninstalling takes back what the registration added to openclaw.json and nothing else: the
// user's own settings keep their bytes, a file the registration made goes.
TEST(OpenclawPlugin, uninstallTakesBackWhatTheRegistrationAdded) {
    struct Case {
        const char* name;
        std::optional<std::string> before;
        // When set, the text must come back byte for byte, and for a missing file that means no
        // file is left. Otherwise only the parsed values have to match, because registration
        // prints an existing plugins member again in its own layout.
        bool sameBytes;
    };
    // The last case is the strict one for leftovers: registration adds both "load" and "entries"
    // to the user's member, and uninstalling has to remove the emptied containers while keeping
    // "enabled".
    const std::vector<Case> cases{
        {"no file", std::nullopt, true},
        {"the user's settings without plugins", "{\n  \"models\": {\"providers\": {}},\n  \"agents\": {}\n}\n", true},
        {"the user's own plugins", "{\n  \"plugins\": {\"load\": {\"paths\": [\"/other\"]}, \"entries\": {\"x\": {}}}\n}\n", false},
        {"the user's plugin settings without paths or entries", "{\"plugins\": {\"enabled\": true}}", false},
    };
    for (const Case& testCase : cases) {
        InstallerFixtureHome home;
        home.makeFolder(".openclaw");
        if (testCase.before) home.write(".openclaw/openclaw.json", *testCase.before);
        const std::string pluginDir = home.path(".openclaw/torvel-plugin");
        ASSERT_TRUE(ConfigInstaller::installOpenclawPlugin(home.host)) << testCase.name;
        const std::optional<OrderedJSON> registered = ConfigInstaller::parseJSONText(home.read(".openclaw/openclaw.json").value_or(""));
        ASSERT_TRUE(registered) << testCase.name;
        // Reading through a pointer with a default turns a missing member into false, so the test
        // fails with the name of the case instead of throwing.
        EXPECT_EQ(registered->value(OrderedJSON::json_pointer("/plugins/entries/torvel/hooks/allowConversationAccess"), false), true)
            << testCase.name;
        // The result is held in a variable because begin and end must come from the same array,
        // and each call returns a new copy.
        const OrderedJSON paths = registered->value(OrderedJSON::json_pointer("/plugins/load/paths"), OrderedJSON::array());
        EXPECT_NE(std::find(paths.begin(), paths.end(), OrderedJSON(pluginDir)), paths.end()) << testCase.name;

        ConfigInstaller::uninstallOpenclawPlugin(pluginDir, home.path(".openclaw/openclaw.json"), home.host);
        const std::optional<std::string> after = home.read(".openclaw/openclaw.json");
        EXPECT_FALSE(std::filesystem::exists(pluginDir)) << testCase.name;
        if (testCase.sameBytes) {
            EXPECT_EQ(after, testCase.before) << testCase.name;
        } else {
            ASSERT_TRUE(after) << testCase.name;
            EXPECT_EQ(ConfigInstaller::parseJSONText(*after), ConfigInstaller::parseJSONText(*testCase.before)) << testCase.name << ":\n" << *after;
        }
    }
}

// The whole installer on a home with every plugin agent: installed, a second run writes nothing,
// the repair pass puts back a removed extension, and the switches and uninstall take them back.
TEST(AgentPlugins, installRepairAndUninstallAcrossTheAgents) {
    InstallerFixtureHome home;
    home.write(".config/opencode/opencode.json", "{\n  \"plugin\": []\n}\n");
    home.makeFolder(".pi/agent");
    home.makeFolder(".omp/agent");
    home.makeFolder(".openclaw");
    // The order matters only in that the stamps below are stored and compared by the same index.
    const std::vector<std::string> files{".config/opencode/opencode.json", ".config/opencode/plugins/torvel.js",
                                         ".pi/agent/extensions/torvel.ts", ".omp/agent/extensions/torvel.ts",
                                         ".openclaw/openclaw.json", ".openclaw/torvel-plugin/index.ts"};
    ASSERT_EQ(ConfigInstaller::install(home.host), std::vector<InstallFailure>{});
    for (const char* source : {"opencode", "pi", "omp", "openclaw"}) EXPECT_TRUE(ConfigInstaller::isInstalled(source, home.host)) << source;
    std::vector<std::optional<std::pair<ino_t, long long>>> before;
    for (const std::string& file : files) before.push_back(home.stamp(file));
    ASSERT_EQ(ConfigInstaller::install(home.host), std::vector<InstallFailure>{});
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(home.stamp(files[i]), before[i]) << files[i];

    std::filesystem::remove(home.path(".omp/agent/extensions/torvel.ts"));
    std::filesystem::remove(home.path(".config/opencode/plugins/torvel.js"));
    // The result holds display names, not the source names used above, and comparing vectors makes
    // their order part of the expectation. The second call returns nothing because the first one
    // already put both files back.
    EXPECT_EQ(ConfigInstaller::verifyAndRepair(home.host), (std::vector<std::string>{"Oh My Pi", "OpenCode"}));
    EXPECT_TRUE(ConfigInstaller::verifyAndRepair(home.host).empty());

    // Switching an agent off removes its extension file, and switching it on again installs it
    // without a full install.
    EXPECT_TRUE(ConfigInstaller::setEnabled("pi", false, home.host));
    EXPECT_FALSE(home.read(".pi/agent/extensions/torvel.ts"));
    EXPECT_TRUE(ConfigInstaller::setEnabled("pi", true, home.host));
    EXPECT_TRUE(ConfigInstaller::isInstalled("pi", home.host));

    (void)ConfigInstaller::uninstall(home.host);
    // The empty array from the start does not come back: once our reference is gone the array has
    // no elements, so the whole key is removed.
    EXPECT_EQ(home.read(".config/opencode/opencode.json"), "{}\n");
    for (const char* file : {".config/opencode/plugins/torvel.js", ".pi/agent/extensions/torvel.ts", ".omp/agent/extensions/torvel.ts",
                             ".openclaw/torvel-plugin/index.ts"}) {
        EXPECT_FALSE(home.read(file)) << file;
    }
}

} // namespace torvel
