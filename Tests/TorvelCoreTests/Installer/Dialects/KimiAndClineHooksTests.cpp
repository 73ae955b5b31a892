#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/Dialects/ConfigInstaller+Cline.h"
#include "TorvelCore/Installer/ConfigInstaller+ExternalHooks.h"
#include "TorvelCore/Installer/Dialects/ConfigInstaller+Kimi.h"
#include "TorvelCore/Process/CommandRunner.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCoreTests/Installer/InstallerFixtureHome.h"

#include "Support/WaitFor.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace torvel {

using testing::InstallerFixtureHome;

namespace {

CLIConfig builtIn(const InstallerFixtureHome& home, const std::string& source) {
    for (CLIConfig& cli : ConfigInstaller::builtInCLIs(home.host)) {
        if (cli.source == source) return cli;
    }
    return {};
}

const std::string kimiFile = "# my kimi\n"
                             "model = \"k2\"\n"
                             "hooks = []\n"
                             "\n"
                             "[[hooks]]\n"
                             "event = \"Stop\"\n"
                             "command = \"say done\"\n"
                             "\n"
                             "[ui]\n"
                             "# hooks = 1 is a note of mine\n"
                             "theme = \"dark\"";

} // namespace

TEST(ConfigInstaller, kimiTablesAreAppendedAndUninstallGivesTheUsersFileBack) {
    InstallerFixtureHome home;
    home.write(".kimi/config.toml", kimiFile);
    const CLIConfig kimi = builtIn(home, "kimi");
    ASSERT_TRUE(ConfigInstaller::installExternalHooks(kimi, home.host));
    const std::string installed = *home.read(".kimi/config.toml");
    EXPECT_TRUE(Text::contains(installed, std::string(ConfigInstaller::kimiLegacyMarker).append("\n# hooks = []\n"))) << installed;
    EXPECT_TRUE(Text::contains(installed, "[[hooks]]\nevent = \"Stop\"\ncommand = \"say done\"")) << "the user's table stays";
    EXPECT_TRUE(Text::contains(installed, "[[hooks]]\nevent = \"PreToolUse\"\ncommand = \"" + home.path(".torvel/torvel-bridge") +
                                              " --source kimi\"\ntimeout = 5\nmatcher = \".*\""));
    EXPECT_TRUE(ConfigInstaller::isHooksInstalled(kimi, home.host));
    const auto stamp = home.stamp(".kimi/config.toml");
    ASSERT_TRUE(ConfigInstaller::installExternalHooks(kimi, home.host));
    EXPECT_EQ(home.stamp(".kimi/config.toml"), stamp) << "the line is not commented a second time, nothing is rewritten";
    EXPECT_FALSE(ConfigInstaller::uninstallHooks(kimi, home.host));
    EXPECT_EQ(home.read(".kimi/config.toml"), kimiFile) << "only the line we commented comes back";
}

TEST(ConfigInstaller, kimiRecognitionNeedsTheEventBeforeTheCommand) {
    const std::string ours = "command = \"/h/.torvel/torvel-bridge --source kimi\"";
    EXPECT_TRUE(ConfigInstaller::contentsContainsKimiHook("[[hooks]]\nevent = \"Stop\"\n" + ours, "Stop"));
    EXPECT_FALSE(ConfigInstaller::contentsContainsKimiHook("[[hooks]]\n" + ours + "\nevent = \"Stop\"", "Stop"));
    EXPECT_EQ(ConfigInstaller::removeKimiHooks("a = 1\n[[hooks]]\n" + ours + "\n# note\n\n[b]\nc = 2\n"), "a = 1\n[b]\nc = 2");
}

TEST(ConfigInstaller, aCustomKimiRowTouchesOnlyItsOwnFile) {
    InstallerFixtureHome home;
    home.write(".kimi/config.toml", kimiFile);
    CLIConfig custom = ConfigInstaller::customCLIsFrom({{"Mine", "mine", ".mine/config.toml", "kimi", "hooks"}}).front();
    home.makeFolder(".mine");
    ASSERT_TRUE(ConfigInstaller::installExternalHooks(custom, home.host));
    ASSERT_TRUE(ConfigInstaller::installExternalHooks(builtIn(home, "kimi"), home.host));
    const std::string builtInText = *home.read(".kimi/config.toml");
    EXPECT_FALSE(ConfigInstaller::uninstallHooks(custom, home.host));
    EXPECT_EQ(home.read(".kimi/config.toml"), builtInText);
    EXPECT_FALSE(Text::contains(*home.read(".mine/config.toml"), "torvel"));
}

TEST(ConfigInstaller, clineScriptsAreWrittenExecutableAndForeignOnesStay) {
    InstallerFixtureHome home;
    const CLIConfig cline = builtIn(home, "cline");
    home.write("Documents/Cline/Hooks/PreToolUse", "#!/bin/sh\necho mine\n");
    EXPECT_FALSE(ConfigInstaller::installClineHooks(cline, home.host)) << "one event keeps the user's script";
    EXPECT_EQ(home.read("Documents/Cline/Hooks/PreToolUse"), "#!/bin/sh\necho mine\n");
    EXPECT_EQ(home.read("Documents/Cline/Hooks/TaskStart"), ConfigInstaller::clineHookScript());
    struct stat info {};
    ASSERT_EQ(::stat(home.path("Documents/Cline/Hooks/TaskStart").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    EXPECT_FALSE(ConfigInstaller::isClineHooksInstalled(cline, home.host));
    EXPECT_FALSE(ConfigInstaller::uninstallClineHooks(cline, home.host));
    EXPECT_TRUE(home.read("Documents/Cline/Hooks/PreToolUse"));
    EXPECT_FALSE(home.read("Documents/Cline/Hooks/TaskStart"));
}

TEST(ConfigInstaller, clineScriptAnswersAtOnceWhateverTheBridgeDoes) {
    InstallerFixtureHome home;
    const std::string script = home.write("hook.sh", ConfigInstaller::clineHookScript());
    const std::string command = "echo '{}' | HOME=" + home.path("") + " bash " + script;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    char buffer[64] = {};
    const std::size_t count = std::fread(buffer, 1, sizeof buffer - 1, pipe);
    ::pclose(pipe);
    EXPECT_EQ(std::string(buffer, count), "{\"cancel\":false}");
}

TEST(ConfigInstaller, clineIsPresentWithItsEditorExtensionOrItsCommandLineAgent) {
    const std::pair<const char*, bool> cases[] = {
        {nullptr, false},
        {".config/Code/User/globalStorage/saoudrizwan.claude-dev", true},
        {"Documents/Cline", true},
        {".cline/data/sessions", true},
    };
    for (const auto& [folder, present] : cases) {
        InstallerFixtureHome home;
        if (folder) home.makeFolder(folder);
        EXPECT_EQ(ConfigInstaller::cliExists("cline", home.host), present) << (folder ? folder : "nothing");
    }
}

// The command-line agent's two events of its own beside the editor extension's eight; the
// scripts an earlier release wrote are brought up to date.
TEST(ConfigInstaller, clineGetsAScriptForEachOfItsCommandLineAgentsEventsToo) {
    InstallerFixtureHome home;
    const CLIConfig cline = builtIn(home, "cline");
    const std::string earlier = "#!/bin/bash\nINPUT=$(cat)\n"
                                "printf '%s' \"$INPUT\" | ~/.torvel/torvel-bridge --source cline \"$@\" >/dev/null 2>&1 &\n"
                                "printf '{\"cancel\":false}'";
    const std::vector<std::string> extensionEvents = {"UserPromptSubmit", "PreToolUse", "PostToolUse", "TaskStart",
                                                      "TaskResume",       "TaskCancel", "TaskComplete", "PreCompact"};
    for (const std::string& event : extensionEvents) home.write("Documents/Cline/Hooks/" + event, earlier);
    EXPECT_FALSE(ConfigInstaller::isClineHooksInstalled(cline, home.host));
    EXPECT_TRUE(ConfigInstaller::installClineHooks(cline, home.host));
    std::vector<std::string> events = extensionEvents;
    events.insert(events.end(), {"TaskError", "SessionShutdown"});
    for (const std::string& event : events) {
        EXPECT_EQ(home.read("Documents/Cline/Hooks/" + event), ConfigInstaller::clineHookScript()) << event;
    }
    EXPECT_TRUE(ConfigInstaller::isClineHooksInstalled(cline, home.host));
}

// The script returns before the bridge is done, so the bridge's parent may be gone when it looks:
// the script names its own parent, the process that ran the hook.
TEST(ConfigInstaller, clineScriptHandsTheBridgeTheEventAndTheProcessThatRanIt) {
    InstallerFixtureHome home;
    const std::string script = home.write("hook.sh", ConfigInstaller::clineHookScript());
    home.write(".torvel/torvel-bridge", "#!/bin/sh\n{ echo \"$TORVEL_HOOK_PARENT_PID\"; echo \"$*\"; cat; } > \"$HOME/ran.tmp\"\n"
                                        "mv \"$HOME/ran.tmp\" \"$HOME/ran\"\n");
    ::chmod(home.path(".torvel/torvel-bridge").c_str(), 0755);
    CommandRequest request;
    request.executable = "/bin/bash";
    // The outer shell stands for Cline: it names itself, then runs the script as Cline does (not
    // replaced by it, as a shell's last command would be).
    request.arguments = {"-c", "echo $$ > \"$HOME/cline.pid\"; bash " + script + "; true"};
    request.environment = std::map<std::string, std::string>{{"HOME", home.path("")}, {"PATH", "/usr/bin:/bin"}};
    request.standardInput = R"({"hookName":"agent_start"})";
    request.timeLimit = 30;
    const CommandResult result = CommandRunner().run(request);
    EXPECT_EQ(result.standardOutput, "{\"cancel\":false}");
    ASSERT_TRUE(testing::waitFor([&] { return home.read("ran").has_value(); }, 30));
    EXPECT_EQ(home.read("ran"), Text::trimmed(home.read("cline.pid").value_or("")) + "\n--source cline\n" +
                                    R"({"hookName":"agent_start"})");
}

} // namespace torvel
