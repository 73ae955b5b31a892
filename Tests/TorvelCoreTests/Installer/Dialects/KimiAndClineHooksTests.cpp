#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/Dialects/ConfigInstaller+Cline.h"
#include "TorvelCore/Installer/ConfigInstaller+ExternalHooks.h"
#include "TorvelCore/Installer/Dialects/ConfigInstaller+Kimi.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCoreTests/Installer/InstallerFixtureHome.h"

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

} // namespace torvel
