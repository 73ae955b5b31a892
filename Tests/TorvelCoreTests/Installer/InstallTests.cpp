/*
 * Runs whole install, repair and uninstall passes over a throwaway home with several agents in it.
 * A test sets up agent folders, preference switches and a bundled bridge, calls a pass on
 * `home.host`, then compares file contents, stamps and the returned lists. `install` and
 * `uninstall` return what failed, so an empty list means success, while `verifyAndRepair` returns
 * the names of agents whose hooks it restored. Two rules run through the tests: a pass with
 * nothing to do writes nothing, and the user's text and choices are kept.
 */
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+BridgeFiles.h"
#include "TorvelCore/Installer/ConfigInstaller+ClaudeProfiles.h"
#include "TorvelCore/Installer/ConfigInstaller+Install.h"
#include "TorvelCore/Installer/ConfigInstaller+JSON.h"
#include "TorvelCore/Installer/ConfigInstaller+Uninstall.h"
#include "TorvelCoreTests/Installer/InstallerFixtureHome.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace torvel {

using testing::InstallerFixtureHome;

namespace {

// Cursor is not set up by `configureAgents`, but its file is listed so that the stamps would also
// show one being created for it.
const std::vector<std::string> agentFiles{".claude/settings.json", ".codex/hooks.json", ".codex/config.toml",
                                          ".gemini/settings.json", ".cursor/hooks.json"};

// Claude Code, Codex (switched on) and Gemini configured the way a user has them.
void configureAgents(InstallerFixtureHome& home) {
    home.write(".claude/settings.json", "{\n  // mine\n  \"model\": \"opus\"\n}\n");
    home.makeFolder(".claude/projects");
    // Has a `[features]` table without a `hooks` key, so install must add to the existing table
    // and not append a second one, which TOML does not allow.
    home.write(".codex/config.toml", "model = \"o3\"\n\n[features]\nweb = true\n");
    home.write(".gemini/settings.json", "{\"theme\": \"dark\"}");
    home.host.defaults->set(true, "cli_enabled_codex");
    // A tiny shell script takes the place of the bridge; install copies it into `.torvel` byte for
    // byte.
    home.host.bundledBridgePath = home.write("bundle/torvel-bridge", "#!/bin/sh\nexit 0\n");
}

// A file that does not exist is part of the snapshot as an empty value, so comparing two maps
// finds created and deleted files as well as rewritten ones.
std::map<std::string, std::optional<std::pair<ino_t, long long>>> stamps(const InstallerFixtureHome& home) {
    std::map<std::string, std::optional<std::pair<ino_t, long long>>> result;
    for (const std::string& file : agentFiles) result[file] = home.stamp(file);
    for (const char* file : {".torvel/torvel-bridge", ".torvel/torvel-hook.sh"}) result[file] = home.stamp(file);
    return result;
}

} // namespace

TEST(ConfigInstaller, installWritesEveryConfiguredAgentAndASecondInstallWritesNothing) {
    InstallerFixtureHome home;
    configureAgents(home);
    EXPECT_EQ(ConfigInstaller::install(home.host), std::vector<InstallFailure>{});
    EXPECT_TRUE(ConfigInstaller::claudeHooksRemovableInAnyDir(home.host, ConfigInstaller::claudeHookDirs(home.host), home.path(".torvel")));
    EXPECT_TRUE(ConfigInstaller::isInstalled("codex", home.host));
    EXPECT_TRUE(ConfigInstaller::isInstalled("gemini", home.host));
    EXPECT_FALSE(home.read(".cursor/hooks.json")) << "an agent that is not set up gets nothing";
    EXPECT_TRUE(home.read(".claude/settings.json")->starts_with("{\n  // mine\n  \"model\": \"opus\",\n  \"hooks\": {"));
    // The new key goes right under the table header and the user's `web` line moves down
    // unchanged.
    EXPECT_EQ(home.read(".codex/config.toml"), "model = \"o3\"\n\n[features]\nhooks = true\nweb = true\n");
    EXPECT_EQ(home.read(".torvel/torvel-bridge"), "#!/bin/sh\nexit 0\n");
    EXPECT_EQ(home.read(".torvel/torvel-hook.sh"), ConfigInstaller::hookScript());
    // The folders that received Claude hooks are written down under `.torvel`, in a record
    // separate from the settings files themselves.
    EXPECT_EQ(ConfigInstaller::recordedClaudeHookDirs(home.path(".torvel")), std::vector<std::string>{home.path(".claude")});

    const auto before = stamps(home);
    EXPECT_EQ(ConfigInstaller::install(home.host), std::vector<InstallFailure>{});
    EXPECT_EQ(stamps(home), before) << "nothing is rewritten, the bridge included";
    EXPECT_TRUE(ConfigInstaller::verifyAndRepair(home.host).empty());
    EXPECT_EQ(stamps(home), before);
}

// The folder holds the cards' prompts and the accounts' addresses beside the hook files.
TEST(ConfigInstaller, installMakesTheAppsFolderOwnerOnlyAndLeavesAnExistingOnesMode) {
    // The mask 07777 keeps the set-id and sticky bits beside the permissions, so an extra bit
    // would make the comparison fail. A path that cannot be read gives 0, which matches neither
    // expected mode.
    const auto modeOf = [](const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0u;
    };
    for (const bool existing : {false, true}) {
        InstallerFixtureHome home;
        configureAgents(home);
        if (existing) {
            // The mode is set explicitly after the folder is made, because a mode given at
            // creation is subject to the umask.
            home.makeFolder(".torvel");
            ::chmod(home.path(".torvel").c_str(), 0755);
        }
        EXPECT_EQ(ConfigInstaller::install(home.host), std::vector<InstallFailure>{});
        EXPECT_EQ(modeOf(home.path(".torvel")), existing ? 0755u : 0700u) << "existing " << existing;
        EXPECT_EQ(home.read(".torvel/torvel-hook.sh"), ConfigInstaller::hookScript());
    }
}

TEST(ConfigInstaller, repairRestoresAWhollyRemovedSetAndKeepsAThinnedOne) {
    InstallerFixtureHome home;
    configureAgents(home);
    ASSERT_EQ(ConfigInstaller::install(home.host), std::vector<InstallFailure>{});
    const std::string installedGemini = *home.read(".gemini/settings.json");

    // Gemini loses all of its hooks, while Claude keeps one event out of its set. The first looks
    // like a file that was overwritten, the second like a choice, and only the first is repaired.
    home.write(".gemini/settings.json", "{\"theme\": \"dark\"}");
    home.write(".claude/settings.json", "{\"hooks\": {\"Stop\": [{\"matcher\": \"\", \"hooks\": [{\"type\": \"command\", "
                                        "\"command\": \"~/.torvel/torvel-hook.sh\", \"timeout\": 5}]}]}}");
    const std::string thinnedClaude = *home.read(".claude/settings.json");
    // The list names Gemini alone: leaving the thinned Claude set as it is does not count as a
    // repair.
    EXPECT_EQ(ConfigInstaller::verifyAndRepair(home.host), std::vector<std::string>{"Gemini"});
    EXPECT_EQ(home.read(".gemini/settings.json"), installedGemini);
    EXPECT_EQ(home.read(".claude/settings.json"), thinnedClaude) << "hooks the user removed from some events stay removed";
    EXPECT_EQ(ConfigInstaller::install(home.host), std::vector<InstallFailure>{});
    EXPECT_EQ(home.read(".claude/settings.json"), thinnedClaude) << "and do not come back at launch either";
}

// Every agent set up but none configured yet: each gets what it needs, nothing fails, and a
// second launch writes nothing.
TEST(ConfigInstaller, aHomeWithEveryAgentInstallsWithoutAFailure) {
    InstallerFixtureHome home;
    // The folders are empty; their presence is what makes an agent count as set up.
    for (const char* folder : {".claude/projects", ".codex", ".gemini", ".cursor", ".trae", ".trae-cn", ".qoder", ".qoderwork",
                               ".factory", ".codebuddy", ".codybuddycn", ".stepfun", ".antigravity", ".workbuddy", ".hermes",
                               ".qwen", ".copilot", ".kiro", "Documents/Cline/Hooks", ".pi/agent", ".omp/agent", ".openclaw",
                               ".zcode/cli", ".kimi", ".config/opencode"}) {
        home.makeFolder(folder);
    }
    // These agents are switched on explicitly through their own preference.
    for (const char* source : {"codex", "cline", "kimi"}) home.host.defaults->set(true, std::string("cli_enabled_") + source);
    home.host.bundledBridgePath = home.write("bundle/torvel-bridge", "#!/bin/sh\nexit 0\n");
    ASSERT_EQ(ConfigInstaller::install(home.host), std::vector<InstallFailure>{});
    std::map<std::string, std::optional<std::pair<ino_t, long long>>> before;
    // Takes the stamp of the files the first install left behind. The map is keyed by full path,
    // while `stamp` wants a path under the home folder, so the length of the home prefix is cut
    // off.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path(""))) {
        if (entry.is_regular_file()) before[entry.path().string()] = home.stamp(entry.path().string().substr(home.path("").size()));
    }
    // Guards the loop below: with few or no files recorded it would pass without having checked
    // anything.
    EXPECT_GT(before.size(), 20u);
    ASSERT_EQ(ConfigInstaller::install(home.host), std::vector<InstallFailure>{});
    for (const auto& [file, stamp] : before) EXPECT_EQ(home.stamp(file.substr(home.path("").size())), stamp) << file;
    EXPECT_TRUE(ConfigInstaller::verifyAndRepair(home.host).empty());
}

// An approval block the app appended for a server the user has since removed goes at launch and
// in the repair pass; one whose server is still there stays.
TEST(ConfigInstaller, installAndRepairTakeTheAppsOrphanedCodexApprovalsOut) {
    // Starts with a blank line, which belongs to the text before it. The approval is for a tool of
    // the server `gone`, and no table for that server exists in the files below, which makes the
    // block an orphan.
    const std::string block = "\n# Added by Skerrow when \"Always Allow\" is clicked for a Codex MCP tool.\n"
                              "[mcp_servers.gone.tools.search]\napproval_mode = \"approve\"\n";
    InstallerFixtureHome home;
    configureAgents(home);
    home.write(".codex/config.toml", "model = \"o3\"\n" + block);
    ASSERT_EQ(ConfigInstaller::install(home.host), std::vector<InstallFailure>{});
    // The first blank line is the one that stood in front of the removed block, and the second is
    // the separator install puts before the table it appends.
    const std::string repaired = "model = \"o3\"\n\n\n[features]\nhooks = true\n";
    EXPECT_EQ(home.read(".codex/config.toml"), repaired);

    home.write(".codex/config.toml", repaired + block);
    // The list is empty although the file was edited: it reports restored hooks, and taking out an
    // approval is not one of those.
    EXPECT_TRUE(ConfigInstaller::verifyAndRepair(home.host).empty());
    // Again the block's leading newline remains, so the result is the earlier text plus one blank
    // line.
    EXPECT_EQ(home.read(".codex/config.toml"), repaired + "\n");
}

// The app's own files behind a link become regular files with the target left as it was; another
// program's file that the installer cannot read as TOML is left as it was, and a program the
// entries would run that cannot be installed fails the agents that need it.
TEST(ConfigInstaller, linksAndFilesOfTheWrongKindKeepTheirBytesAndFailHonestly) {
    const std::string passwd = "root:x:0:0:root:/root:/bin/bash\n";
    struct Case {
        const char* name;
        const char* path;     // under the home folder
        const char* outside;  // the file a link there points at, or the text written there
        bool link;
        std::string outsideAfter;
        std::vector<InstallFailure> failures;
    };
    const InstallFailure notTOML{"Codex", "~/.codex/config.toml", "is not TOML; left as it was"};
    // Links are treated by whose file it is. The app's own files replace the link and leave its
    // target alone, but `config.toml` belongs to the user, so the edit goes through the link into
    // the target. In the last row `.torvel` is a plain file, so neither program can be placed
    // there: Claude fails for the script it runs and Codex for the bridge.
    const std::vector<Case> cases = {
        {"hook script as a link", ".torvel/torvel-hook.sh", "my notes\n", true, "my notes\n", {}},
        {"plugin file as a link", ".pi/agent/extensions/torvel.ts", "my notes\n", true, "my notes\n", {}},
        {"config.toml as a link to other text", ".codex/config.toml", passwd.c_str(), true, passwd, {notTOML}},
        {"config.toml that is not TOML", ".codex/config.toml", "model = \n[features\n", false, "model = \n[features\n", {notTOML}},
        {"config.toml as a link to TOML is edited there", ".codex/config.toml", "model = \"o3\"", true,
         "model = \"o3\"\n\n[features]\nhooks = true\n", {}},
        {"the app folder as a file", ".torvel", "my notes\n", false, "my notes\n",
         {{"Claude Code", "~/.torvel/torvel-hook.sh", "could not be installed, so its hooks cannot run"},
          {"Codex", "~/.torvel/torvel-bridge", "could not be installed, so its hooks cannot run"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstallerFixtureHome home;
        // Link targets live in a second folder outside the home, so a write through a link can be
        // told from a write in its place.
        testing::TemporaryFolder elsewhere;
        configureAgents(home);
        home.makeFolder(".pi/agent");
        // Gemini also runs the bridge, so left on it would add a third failure to the row where
        // `.torvel` is a file.
        home.host.defaults->set(false, "cli_enabled_gemini");
        // `configureAgents` has already written a `config.toml`, and a link cannot be created over
        // an existing file. For a path that does not exist the removal does nothing.
        std::filesystem::remove(home.path(c.path));
        const std::string outside = c.link ? elsewhere.write("target", c.outside) : home.write(c.path, c.outside);
        if (c.link) {
            std::filesystem::create_directories(std::filesystem::path(home.path(c.path)).parent_path());
            std::filesystem::create_symlink(outside, home.path(c.path));
        }

        EXPECT_EQ(ConfigInstaller::install(home.host), c.failures);
        // Reads the target by its own path, because the path in the home may no longer lead to it.
        std::ifstream stream(outside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), {}), c.outsideAfter);
        // A link to a TOML file is excluded here, since the installer is meant to keep it and edit
        // what it points to.
        if (c.link && !std::string_view(c.path).ends_with(".toml")) {
            EXPECT_FALSE(std::filesystem::is_symlink(home.path(c.path))) << "the link is replaced by the app's own file";
            EXPECT_TRUE(std::filesystem::is_regular_file(home.path(c.path)));
        }
    }
}

// Gemini's list gained its notification hook after installs of the rest were made: a launch or a
// repair pass completes such an install, a set the user thinned stays as it is, and uninstall takes
// the hook out with the rest.
TEST(ConfigInstaller, geminisNotificationHookReachesNewAndEarlierInstallsAndLeavesWithTheRest) {
    const std::string original = "{\"theme\": \"dark\"}";
    const auto hooks = [](const InstallerFixtureHome& home) {
        return (*ConfigInstaller::parseJSONFile(home.path(".gemini/settings.json")))["hooks"];
    };
    // Builds the file from the user's original settings plus the given hooks, so the starting
    // states below differ in their hook entries only.
    const auto writeHooks = [&original](InstallerFixtureHome& home, const OrderedJSON& entries) {
        OrderedJSON document = *ConfigInstaller::parseJSONText(original);
        document["hooks"] = entries;
        home.write(".gemini/settings.json", document.dump(2));
    };

    InstallerFixtureHome home;
    configureAgents(home);
    ASSERT_EQ(ConfigInstaller::install(home.host), std::vector<InstallFailure>{});
    const OrderedJSON installed = hooks(home);
    ASSERT_TRUE(installed.contains("Notification")) << installed.dump(2);
    EXPECT_EQ(installed["Notification"][0]["hooks"][0]["command"],
              home.path(".torvel/torvel-bridge") + " --source gemini --event Notification");
    EXPECT_EQ(installed["Notification"][0]["hooks"][0]["timeout"], 10000);

    // The set as it stood before the notification hook joined the list: complete except for that
    // one event.
    OrderedJSON earlier = installed;
    earlier.erase("Notification");
    for (const bool atLaunch : {true, false}) {
        SCOPED_TRACE(atLaunch ? "at launch" : "at the repair pass");
        writeHooks(home, earlier);
        if (atLaunch) {
            EXPECT_EQ(ConfigInstaller::install(home.host), std::vector<InstallFailure>{});
        } else {
            // Unlike an untouched thinned set, a completed one is reported as repaired.
            EXPECT_EQ(ConfigInstaller::verifyAndRepair(home.host), std::vector<std::string>{"Gemini"});
        }
        // Compares parsed hooks, so the completed set must equal a fresh install in content
        // whatever the spacing of the file.
        EXPECT_EQ(hooks(home), installed);
    }

    OrderedJSON thinned = earlier;
    // Now two events are missing, `Notification` and `AfterTool`. Lacking the first alone means an
    // earlier install, but lacking the second as well means the user removed something, and then
    // the notification hook is not added either.
    thinned.erase("AfterTool");
    writeHooks(home, thinned);
    const std::string asThinned = *home.read(".gemini/settings.json");
    EXPECT_EQ(ConfigInstaller::install(home.host), std::vector<InstallFailure>{});
    EXPECT_TRUE(ConfigInstaller::verifyAndRepair(home.host).empty());
    EXPECT_EQ(home.read(".gemini/settings.json"), asThinned) << "a set the user thinned stays thinned";

    writeHooks(home, installed);
    EXPECT_EQ(ConfigInstaller::uninstall(home.host), std::vector<UninstallFailure>{});
    // The file was written with `dump(2)`, so its layout differs from the original text and only
    // the parsed values can be compared. Being equal, they also show that no empty `hooks` key is
    // left.
    EXPECT_EQ(ConfigInstaller::parseJSONFile(home.path(".gemini/settings.json")), ConfigInstaller::parseJSONText(original));
}

// The log line of an agent left without hooks says what stood in the way, read off the file.
TEST(ConfigInstaller, installSaysWhyItLeftAFileAsItWas) {
    struct Case {
        const char* name;
        const char* path;  // under the home folder
        std::string text;
        InstallFailure failure;
    };
    const std::vector<Case> cases = {
        {"a settings file with a trailing comma", ".qwen/settings.json", "{\"model\": \"q\",}",
         {"Qwen Code", "~/.qwen/settings.json", "could not be read: not JSON (line 1); left as it was"}},
        {"a configuration with comments and a trailing comma", ".config/opencode/opencode.jsonc",
         "{\n  /* mine,\n     all of it */\n  \"plugin\": [\"a\"],\n}\n",
         {"OpenCode", "~/.config/opencode/opencode.jsonc", "could not be read: not JSON (line 5); left as it was"}},
        {"bytes that are not UTF-8", ".gemini/settings.json", "{\"a\": \"\xff\"}",
         {"Gemini", "~/.gemini/settings.json", "could not be read: not UTF-8 text; left as it was"}},
        {"JSON that is not an object", ".cursor/hooks.json", "[1]",
         {"Cursor", "~/.cursor/hooks.json", "could not be read: not a JSON object; left as it was"}},
        {"an event whose value is the user's own shape", ".cursor/hooks.json", "{\"hooks\": {\"stop\": \"mine\"}}",
         {"Cursor", "~/.cursor/hooks.json", "holds its hooks in a form the installer does not edit; left as it was"}},
        {"YAML with an alias", ".hermes/config.yaml", "base: &b 1\nother: *b\n",
         {"Hermes", "~/.hermes/config.yaml",
          "could not be read: not YAML the installer can check (one document, no anchors, no key twice); left as it was"}},
        {"an OpenClaw registration with a comment", ".openclaw/openclaw.json", "{\n  // mine\n}\n",
         {"OpenClaw", "~/.openclaw/openclaw.json", "could not be read: not JSON (line 2); left as it was"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstallerFixtureHome home;
        // With a bridge available to install, the expected failure concerns the agent's file and
        // not a program its hooks could not run.
        home.host.bundledBridgePath = home.write("bundle/torvel-bridge", "#!/bin/sh\nexit 0\n");
        home.write(c.path, c.text);
        // Exactly one failure is expected, so agents that are not set up must not add entries of
        // their own.
        EXPECT_EQ(ConfigInstaller::install(home.host), std::vector<InstallFailure>{c.failure});
        EXPECT_EQ(home.read(c.path), c.text);
    }
}

TEST(ConfigInstaller, nothingEnabledMeansTheRepairPassTouchesNothing) {
    InstallerFixtureHome home;
    home.host.defaults->set(false, "cli_enabled_claude");
    home.host.bundledBridgePath = home.write("bundle/torvel-bridge", "x");
    EXPECT_TRUE(ConfigInstaller::verifyAndRepair(home.host).empty());
    // Even the shared bridge is not put in place when no agent would run it.
    EXPECT_FALSE(home.read(".torvel/torvel-bridge"));
}

TEST(ConfigInstaller, claudeHooksSwitchedOffAreNotTouched) {
    InstallerFixtureHome home;
    home.write(".claude/settings.json", "{}");
    home.host.defaults->set(false, ConfigInstaller::claudeHooksEnabledKey);
    // Hooks that are switched off do not count as a failure, so the list stays empty.
    EXPECT_EQ(ConfigInstaller::install(home.host), std::vector<InstallFailure>{});
    EXPECT_EQ(home.read(".claude/settings.json"), "{}");
}

TEST(ConfigInstaller, hookScriptIsReplacedOnlyWhenItsVersionMarkerIsMissing) {
    InstallerFixtureHome home;
    // Shares only the marker with the real script. That is enough for it to be kept, so a user's
    // own changes survive until the version in the marker moves on.
    home.write(".torvel/torvel-hook.sh", "# Torvel hook v9 edited by me");
    ConfigInstaller::installHookScript(home.host);
    EXPECT_EQ(home.read(".torvel/torvel-hook.sh"), "# Torvel hook v9 edited by me");
    // An older number does not match the marker, so the whole file is replaced, the user's text in
    // it included.
    home.write(".torvel/torvel-hook.sh", "# Torvel hook v8 \xE2\x80\x94 old");
    ConfigInstaller::installHookScript(home.host);
    EXPECT_EQ(home.read(".torvel/torvel-hook.sh"), ConfigInstaller::hookScript());
    struct stat info {};
    ASSERT_EQ(::stat(home.path(".torvel/torvel-hook.sh").c_str(), &info), 0);
    // The replacement has to be executable as well, whatever mode the old file had.
    EXPECT_EQ(info.st_mode & 0777, 0755u);
}

TEST(ConfigInstaller, copyNamedProfilesGetNoHooks) {
    struct Case {
        const char* name;
        bool copy;
    };
    // A copy is a `.claude` folder followed by a separator and a copy word, or by a tilde. Case is
    // ignored and digits may follow the word, as in `copy2`, but letters may not, so `-oldtimer`
    // is an ordinary profile. A bare `backup` does not start with `.claude` and is not one either.
    for (const Case& c : {Case{".claude-backup", true}, Case{".claude.old", true}, Case{".claude_copy2", true}, Case{".Claude-BAK", true},
                          Case{".claude~", true}, Case{".claude-work", false}, Case{".claude2", false},
                          Case{".claude-oldtimer", false}, Case{"backup", false}}) {
        EXPECT_EQ(ConfigInstaller::isCopyNamedProfile(std::string("/h/") + c.name), c.copy) << c.name;
    }
    const auto exists = [](const std::string&) { return true; };
    // The prefix `/h/.claude-link` is 15 characters long, so `/h/.claude-link/x` becomes
    // `/h/.claude/x`, just as a real link to the primary folder would resolve.
    const auto resolve = [](const std::string& path) { return path.starts_with("/h/.claude-link") ? "/h/.claude" + path.substr(15) : path; };
    // Of the three candidates, `.claude-backup` falls out by its name and `.claude-link` because
    // it resolves to the primary folder, which would otherwise get its hooks twice.
    EXPECT_EQ(ConfigInstaller::claudeHookDirs("/h/.claude", "/h", {".claude-work", ".claude-backup", ".claude-link"}, exists, resolve),
              (std::vector<std::string>{"/h/.claude", "/h/.claude-work"}));
    EXPECT_EQ(ConfigInstaller::claudeHookDirs("/h/.claude-old", "/h", {}, exists, resolve), std::vector<std::string>{"/h/.claude-old"})
        << "the primary folder gets hooks whatever its name";
}

} // namespace torvel
