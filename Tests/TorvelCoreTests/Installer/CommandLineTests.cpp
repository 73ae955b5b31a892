#include "TorvelCore/Installer/ConfigInstaller+CommandLine.h"
#include "TorvelCore/Installer/HookId.h"

#include <gtest/gtest.h>

namespace torvel {

TEST(ConfigInstaller, bridgeHookCommandQuotesOnlyAPathWithASpace) {
    EXPECT_EQ(ConfigInstaller::bridgeHookCommand("traecli", "/home/u/.torvel/torvel-bridge"),
              "/home/u/.torvel/torvel-bridge --source traecli");
    EXPECT_EQ(ConfigInstaller::bridgeHookCommand("hermes", "/home/a b/.torvel/torvel-bridge"),
              "\"/home/a b/.torvel/torvel-bridge\" --source hermes");
}

TEST(ConfigInstaller, recognisesOnlyTheAppsExactCommandForTheSource) {
    const std::string home = "/home/u";
    const std::string bridge = home + "/.torvel/torvel-bridge";
    struct Case {
        std::string command;
        std::string source;
        bool ours;
    };
    const Case cases[] = {
        {bridge + " --source traecli", "traecli", true},
        {"~/.torvel/torvel-bridge   --source   hermes", "hermes", true},
        {"~/.torvel/torvel-bridge   --source   hermes", "traecli", false},
        {bridge + " --source traecli --event stop", "traecli", false},
        {"/home/u//.torvel/torvel-bridge --source traecli", "traecli", true},
        {"\"" + bridge + "\" --source traecli", "traecli", true},
        {"/usr/local/bin/torvel-bridge --source traecli", "traecli", false},
        {"", "traecli", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConfigInstaller::isOurTraecliInjectedCommand(c.command, c.source, bridge, home), c.ours) << c.command;
    }
    const std::string spaced = "/home/a b/.torvel/torvel-bridge";
    EXPECT_TRUE(ConfigInstaller::isOurTraecliInjectedCommand("\"" + spaced + "\" --source hermes", "hermes", spaced, "/home/a b"));
    EXPECT_TRUE(ConfigInstaller::isOurTraecliInjectedCommand(spaced + " --source hermes", "hermes", spaced, "/home/a b"));
}

TEST(HookId, anyCommandInTheAppFolderIsOurs) {
    EXPECT_TRUE(HookId::isOurs("/HOME/U/.TORVEL/TORVEL-BRIDGE --source codex"));
    EXPECT_TRUE(HookId::isOurs("~/.torvel/torvel-hook.sh"));
    EXPECT_FALSE(HookId::isOurs("/usr/local/bin/torvel-bridge --source codex"));
}

} // namespace torvel
