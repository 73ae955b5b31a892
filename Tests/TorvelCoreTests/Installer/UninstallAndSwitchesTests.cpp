/*
 * Installs into fixture homes filled with users' files, uninstalls again and compares the files
 * with what was there before. Uninstalling goes by what the files contain and by a record of
 * created paths, not by the agents' switches. The app's programs are deleted only when no file is
 * left that names them; otherwise the file is reported and the programs stay. Later tests turn
 * single agents on and off and install the ZCode entries directly, where a repeated install must
 * not write again.
 */
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+Install.h"
#include "TorvelCore/Installer/ConfigInstaller+Switches.h"
#include "TorvelCore/Installer/ConfigInstaller+Uninstall.h"
#include "TorvelCore/Installer/Dialects/ConfigInstaller+ZCode.h"
#include "TorvelCore/Installer/ConfigInstaller+JSON.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCoreTests/Installer/InstallerFixtureHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace torvel {

using testing::InstallerFixtureHome;

namespace {

// These texts are compared byte for byte after an uninstall. The comments and the compact spacing
// are deliberate, since reading a file and printing it anew would change them.
const std::string claudeSettings = "{\n  // mine\n  \"model\": \"opus\"\n}\n";
const std::string codexConfig = "model = \"o3\"\n";
const std::string geminiSettings = "{\"theme\": \"dark\"}";
const std::string zcodeSettings = "{\n  // z\n  \"theme\": 1\n}\n";
const std::string hermesSettings = "# mine\nmodel: big\n";
const std::string traecliSettings = "# mine\nhooks:\n  - type: command\n    command: ./audit.sh\n";

// Has to run before the install, which takes the bridge from bundledBridgePath and finds the
// agents by the files written here.
void configure(InstallerFixtureHome& home) {
    home.write(".claude/settings.json", claudeSettings);
    home.write(".codex/config.toml", codexConfig);
    home.write(".gemini/settings.json", geminiSettings);
    home.write(".zcode/cli/config.json", zcodeSettings);
    home.write(".hermes/config.yaml", hermesSettings);
    home.write(".trae/traecli.yaml", traecliSettings);
    home.host.defaults->set(true, "cli_enabled_codex");
    home.host.bundledBridgePath = home.write("bundle/torvel-bridge", "#!/bin/sh\n");
}

} // namespace

TEST(ConfigInstaller, uninstallGivesEveryUserFileBackAndRemovesTheAppsPrograms) {
    InstallerFixtureHome home;
    configure(home);
    ASSERT_EQ(ConfigInstaller::install(home.host), std::vector<InstallFailure>{});
    // The two YAML agents are checked as installed first; otherwise unchanged files at the end
    // could simply mean nothing was ever written.
    EXPECT_TRUE(ConfigInstaller::isInstalled("hermes", home.host));
    EXPECT_TRUE(ConfigInstaller::isInstalled("traecli", home.host));
    EXPECT_TRUE(ConfigInstaller::uninstall(home.host).empty());
    EXPECT_EQ(home.read(".hermes/config.yaml"), hermesSettings);
    EXPECT_EQ(home.read(".trae/traecli.yaml"), traecliSettings);
    EXPECT_EQ(home.read(".claude/settings.json"), claudeSettings);
    EXPECT_EQ(home.read(".gemini/settings.json"), geminiSettings);
    EXPECT_EQ(home.read(".zcode/cli/config.json"), zcodeSettings);
    // The hooks line is gone, but the [features] heading the install added stays behind, so this
    // file is the one that does not come back exactly.
    EXPECT_EQ(home.read(".codex/config.toml"), "model = \"o3\"\n\n[features]\n") << "the feature line the app wrote goes";
    // Either outcome is fine: no file at all, or one that no longer mentions torvel. The optional
    // is tested before it is read.
    EXPECT_FALSE(home.read(".codex/hooks.json") && Text::contains(*home.read(".codex/hooks.json"), "torvel"));
    EXPECT_FALSE(home.read(".torvel/torvel-bridge"));
    EXPECT_FALSE(home.read(".torvel/torvel-hook.sh"));
    EXPECT_FALSE(ConfigInstaller::isEnabled("gemini", home.host));
    // The installer's own records go too, so a later install starts with no memory of folders or
    // created paths.
    EXPECT_FALSE(home.read(".torvel/claude-hook-dirs.json"));
    EXPECT_FALSE(home.read(".torvel/created-paths.json"));
    EXPECT_TRUE(ConfigInstaller::uninstall(home.host).empty()) << "a second uninstall finds nothing";
}

namespace {

// The switch as a user turns it off by hand: written into the settings file while the app is
// not running, and read afresh by the next run.
void switchOffByHand(InstallerFixtureHome& home, const std::string& source) {
    const std::string file = home.host.defaults->filePath();
    std::ifstream stream(file);
    // parse throws on a missing or empty file, so the settings must have been saved before this is
    // called. Both callers configure and install first.
    JSON settings = JSON::parse(stream);
    settings["cli_enabled_" + source] = false;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next line reads it. The defaults object is then replaced, because the old one still holds
    // the former value.
    std::ofstream(file, std::ios::trunc) << settings.dump(2);
    home.host.defaults = UserDefaults::atFilePath(file);
}

} // namespace

TEST(ConfigInstaller, uninstallTakesEveryEntryBackWhateverTheSwitchAndWhatItCreated) {
    InstallerFixtureHome home;
    configure(home);
    // The user's own hook shares the hooks member with the installer's entries, so the uninstall
    // has to pick out single entries and cannot drop the member.
    const std::string geminiOwn = "{\n  \"theme\": \"dark\",\n  \"hooks\": {\n    \"BeforeTool\": [\n      {\n        \"hooks\": [\n"
                                  "          {\n            \"type\": \"command\",\n            \"command\": \"~/bin/audit\"\n"
                                  "          }\n        ]\n      }\n    ]\n  }\n}\n";
    home.write(".gemini/settings.json", geminiOwn);
    home.makeFolder(".cursor");                      // Cursor's hooks.json is the installer's
    home.write(".trae/hooks.json", "{\"version\": 1}");  // Trae's was the user's
    home.write(".copilot/config.json", "{}");        // the installer makes Copilot's hooks/ folder
    home.makeFolder(".pi/agent");                    // and Pi's extensions/ folder
    home.write(".omp/agent/extensions/mine.ts", "// mine\n");  // Oh My Pi's was the user's
    home.makeFolder(".config/opencode");             // OpenCode's plugins/ and opencode.json are the installer's
    ASSERT_EQ(ConfigInstaller::install(home.host), std::vector<InstallFailure>{});
    // Each of these must exist now, or finding them gone at the end would prove nothing.
    for (const char* file : {".cursor/hooks.json", ".copilot/hooks/torvel.json", ".pi/agent/extensions/torvel.ts",
                             ".omp/agent/extensions/torvel.ts", ".config/opencode/plugins/torvel.js", ".config/opencode/opencode.json"}) {
        ASSERT_TRUE(home.read(file)) << file;
    }
    ASSERT_TRUE(Text::contains(*home.read(".trae/hooks.json"), "torvel-bridge"));

    // The switches go off while the entries are still in the files. An uninstall that visited only
    // enabled agents would leave all of these behind.
    for (const char* source : {"gemini", "cursor", "trae", "copilot", "pi", "omp", "opencode", "codex"}) switchOffByHand(home, source);
    // This file cannot be parsed, but it names none of the app's programs, so the uninstall passes
    // over it without a failure. The test on unparseable files shows the opposite case.
    home.write(".qwen/settings.json", "{\"model\": \"q\",}");  // the user's broken file, never ours

    EXPECT_EQ(ConfigInstaller::uninstall(home.host), std::vector<UninstallFailure>{});
    // The hooks member the install wrote its entries into comes back in the editor's layout.
    EXPECT_EQ(ConfigInstaller::parseJSONFile(home.path(".gemini/settings.json")), ConfigInstaller::parseJSONText(geminiOwn))
        << "the user's own entry stays";
    EXPECT_EQ(home.read(".claude/settings.json"), claudeSettings);
    // The file existed before the install, so it gets its former text back, while Cursor's, which
    // the install created, is deleted.
    EXPECT_EQ(home.read(".trae/hooks.json"), "{\"version\": 1}");
    EXPECT_EQ(home.read(".qwen/settings.json"), "{\"model\": \"q\",}");
    EXPECT_EQ(home.read(".omp/agent/extensions/mine.ts"), "// mine\n");
    EXPECT_EQ(home.read(".copilot/config.json"), "{}");
    // Folders the install made are removed along with their files: Copilot's hooks, Pi's
    // extensions and OpenCode's plugins.
    for (const char* gone : {".cursor/hooks.json", ".copilot/hooks", ".pi/agent/extensions", ".omp/agent/extensions/torvel.ts",
                             ".config/opencode/plugins", ".config/opencode/opencode.json", ".codex/hooks.json",
                             ".torvel/torvel-bridge", ".torvel/torvel-hook.sh", ".torvel/created-paths.json"}) {
        EXPECT_FALSE(std::filesystem::exists(home.path(gone))) << gone;
    }
    // Folders that were there before stay, even when they end up empty. Oh My Pi's extensions
    // folder also still holds the user's mine.ts.
    for (const char* kept : {".cursor", ".pi/agent", ".config/opencode", ".omp/agent/extensions"}) {
        EXPECT_TRUE(std::filesystem::is_directory(home.path(kept))) << kept;
    }
    EXPECT_EQ(ConfigInstaller::uninstall(home.host), std::vector<UninstallFailure>{}) << "a second uninstall finds nothing";
}

TEST(ConfigInstaller, uninstallNamesAFileItCouldNotCleanAndKeepsTheProgramsItRuns) {
    InstallerFixtureHome home;
    configure(home);
    ASSERT_EQ(ConfigInstaller::install(home.host), std::vector<InstallFailure>{});
    // An entry in a layout the line editor cannot prove its removal on, in an agent switched off.
    const std::string hermes = "hooks: {pre_tool_call: [{command: \"~/.torvel/torvel-bridge --source hermes\"}]}\n";
    // Replaces the installed file with one where the whole hooks value sits on a single line in
    // braces, so there is no separate line that could be cut out.
    home.write(".hermes/config.yaml", hermes);
    switchOffByHand(home, "hermes");
    const std::vector<UninstallFailure> failures = ConfigInstaller::uninstall(home.host);
    // Stops on any other count, since the checks below index the first failure.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].cliName, "Hermes");
    // Only the start of the message is fixed here: the file, written with ~, and the fact that it
    // still names the programs.
    EXPECT_TRUE(failures[0].reason.starts_with("~/.hermes/config.yaml still names Skerrow's programs")) << failures[0].reason;
    // The file is left whole and not half edited, and the bridge stays because deleting it would
    // leave this entry calling a program that is gone.
    EXPECT_EQ(home.read(".hermes/config.yaml"), hermes);
    EXPECT_TRUE(home.read(".torvel/torvel-bridge")) << "Hermes's entry still runs it";
    EXPECT_TRUE(home.read(".torvel/torvel-hook.sh"));
    EXPECT_FALSE(ConfigInstaller::isEnabled("gemini", home.host)) << "the switches go off all the same";
}

TEST(ConfigInstaller, uninstallReportsAFileItCannotParseAndSortsByName) {
    InstallerFixtureHome home;
    configure(home);
    ASSERT_EQ(ConfigInstaller::install(home.host), std::vector<InstallFailure>{});
    // The trailing comma makes both files unreadable as JSON, yet their text still names the
    // ~/.torvel folder, which is what turns them into failures.
    home.write(".claude/settings.json", "{\"hooks\": {\"Stop\": [{\"hooks\": [{\"command\": \"~/.torvel/torvel-hook.sh\"}]}]},}");
    home.write(".gemini/settings.json", "{\"hooks\": {\"BeforeTool\": [{\"hooks\": [{\"command\": \"~/.torvel/x\"}]}]},}");
    const std::vector<UninstallFailure> failures = ConfigInstaller::uninstall(home.host);
    ASSERT_EQ(failures.size(), 3u) << "Claude Code's hooks and its status line, then Gemini";
    EXPECT_EQ(failures[0].cliName, "Claude Code");
    EXPECT_EQ(failures[1].cliName, "Claude Code");
    // Failures with the same name are ordered by their reason. The strict comparison also shows
    // that the two reasons differ.
    EXPECT_LT(failures[0].reason, failures[1].reason);
    EXPECT_EQ(failures[2].cliName, "Gemini");
    // The unreadable Claude Code file still calls this script, so it has to survive.
    EXPECT_TRUE(home.read(".torvel/torvel-hook.sh"));
}

TEST(ConfigInstaller, switchesInstallAndRemoveOneAgent) {
    InstallerFixtureHome home;
    configure(home);
    home.makeFolder(".cursor");
    // Nothing was installed beforehand, so the switch alone has to write the agent's entries and
    // bring the programs they call.
    EXPECT_TRUE(ConfigInstaller::setEnabled("cursor", true, home.host));
    EXPECT_TRUE(ConfigInstaller::isInstalled("cursor", home.host));
    EXPECT_TRUE(home.read(".torvel/torvel-bridge")) << "switching on brings the bridge";
    EXPECT_TRUE(ConfigInstaller::setEnabled("cursor", false, home.host));
    EXPECT_FALSE(home.read(".cursor/hooks.json")) << "the file the app created goes with its entries";
    // The folder was the user's; only the file inside it was created by the switch.
    EXPECT_TRUE(std::filesystem::is_directory(home.path(".cursor")));
    EXPECT_FALSE(ConfigInstaller::isEnabled("cursor", home.host));
    // An unknown name returns false and is not quietly stored as a switch that worked.
    EXPECT_FALSE(ConfigInstaller::setEnabled("no-such-agent", true, home.host));
    EXPECT_TRUE(ConfigInstaller::setEnabled("cowork", true, home.host));

    // Claude Code was never switched on in this home, so switching it off must not touch its file.
    // Its state is kept under a key of its own.
    EXPECT_TRUE(ConfigInstaller::setEnabled("claude", false, home.host));
    EXPECT_EQ(home.read(".claude/settings.json"), claudeSettings);
    EXPECT_FALSE(home.host.defaults->boolForKey(ConfigInstaller::claudeHooksEnabledKey));
}

TEST(ConfigInstaller, claudeSessionsSwitchPinsTheHooksSwitchFirst) {
    InstallerFixtureHome home;
    // Turning the sessions off must not take the hooks along: hooksEnabled stays true while
    // isEnabled already says false.
    ConfigInstaller::setClaudeSessionsEnabled(false, home.host);
    EXPECT_TRUE(ConfigInstaller::hooksEnabled("claude", home.host));
    EXPECT_FALSE(ConfigInstaller::isEnabled("claude", home.host));
    // Starts as true so that the false expected below can only come from the callback, which
    // receives the new value and returns true to report success.
    bool applied = true;
    EXPECT_TRUE(ConfigInstaller::setClaudeHooksEnabled(false, home.host, [&](bool value) {
        applied = value;
        return true;
    }));
    EXPECT_FALSE(applied);
}

TEST(ConfigInstaller, zcodeEntriesAreAppendedAfterTheUsersAndKeepTheirSwitch) {
    InstallerFixtureHome home;
    home.write(".zcode/cli/config.json", "{\n  // z\n  \"hooks\": {\"enabled\": false, \"events\": {\"PreToolUse\": [{\"hooks\": [{\"command\": \"mine\"}]}]}}\n}\n");
    CLIConfig zcode;
    // Picks ZCode's entry out of the built-in table, so the test installs with the same
    // configuration the app uses.
    for (const CLIConfig& cli : ConfigInstaller::builtInCLIs(home.host)) {
        if (cli.source == "zcode") zcode = cli;
    }
    ASSERT_TRUE(ConfigInstaller::installZcodeHooks(zcode, home.host));
    const OrderedJSON hooks = (*ConfigInstaller::parseJSONFile(home.path(".zcode/cli/config.json")))["hooks"];
    // The user had turned hooks off, and the install adds its entries without turning them on.
    EXPECT_EQ(hooks["enabled"], false);
    EXPECT_EQ(hooks["events"]["PreToolUse"][0]["hooks"][0]["command"], "mine");
    // Index 0 is still the user's entry and ours follows at index 1, so the user's hook keeps its
    // place in the order.
    EXPECT_EQ(hooks["events"]["PreToolUse"][1]["hooks"][0]["command"], ConfigInstaller::zcodeInjectedCommand(home.host));
    // The permission event carries a very long timeout, while the Stop entry has no timeout member
    // at all.
    EXPECT_EQ(hooks["events"]["PermissionRequest"][0]["hooks"][0]["timeout"], 86400);
    EXPECT_FALSE(hooks["events"]["Stop"][0]["hooks"][0].contains("timeout"));
    const auto stamp = home.stamp(".zcode/cli/config.json");
    ASSERT_TRUE(ConfigInstaller::installZcodeHooks(zcode, home.host));
    // An equal stamp means the second install recognised its own entries. Appending them again
    // would have rewritten the file.
    EXPECT_EQ(home.stamp(".zcode/cli/config.json"), stamp);
    home.write(".zcode/cli/config.json", "{\"hooks\": {\"events\": {\"Stop\": \"x\"}}}");
    EXPECT_FALSE(ConfigInstaller::installZcodeHooks(zcode, home.host)) << "an event value we do not know is left alone";
}

} // namespace torvel
