#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+CustomAgents.h"
#include "TorvelCore/Installer/Dialects/ConfigInstaller+Hermes.h"
#include "TorvelCore/Installer/ConfigInstaller+Install.h"
#include "TorvelCore/Installer/ConfigInstaller+Uninstall.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCoreTests/Installer/InstallerFixtureHome.h"

#include <gtest/gtest.h>

namespace torvel {

using testing::InstallerFixtureHome;

namespace {

CLIConfig builtInHermes(const InstallerFixtureHome& home) {
    for (CLIConfig& cli : ConfigInstaller::builtInCLIs(home.host)) {
        if (cli.source == "hermes") return cli;
    }
    return {};
}

} // namespace

TEST(ConfigInstaller, hermesEntriesLeadEachEventAndComeOutAgain) {
    InstallerFixtureHome home;
    const std::string original = "# my hermes\nmodel: big # the big one\nhooks:\n  pre_tool_call:\n    # audit first\n"
                                 "    - command: ./audit.sh\n      timeout: 3\n  my_event:\n    - command: mine\nother: '123'\n";
    home.write(".hermes/config.yaml", original);
    ASSERT_TRUE(ConfigInstaller::installHermesHooks(builtInHermes(home), home.host));
    const std::string installed = *home.read(".hermes/config.yaml");
    const std::string entry = "    - command: '" + ConfigInstaller::hermesInjectedCommand(builtInHermes(home), home.host) + "'\n      timeout: 5\n";
    EXPECT_TRUE(installed.starts_with("# my hermes\nmodel: big # the big one\nhooks:\n  pre_tool_call:\n" + entry +
                                      "    # audit first\n    - command: ./audit.sh\n      timeout: 3\n"))
        << installed;
    EXPECT_TRUE(ConfigInstaller::isHermesHooksInstalled(builtInHermes(home), home.host));
    const auto stamp = home.stamp(".hermes/config.yaml");
    ASSERT_TRUE(ConfigInstaller::installHermesHooks(builtInHermes(home), home.host));
    EXPECT_EQ(home.stamp(".hermes/config.yaml"), stamp) << "a second install writes nothing";
    ConfigInstaller::uninstallHermesHooks(builtInHermes(home), home.host);
    EXPECT_EQ(home.read(".hermes/config.yaml"), original);
}

TEST(ConfigInstaller, hermesFileWithoutHooksGetsThemAndLosesThemExactly) {
    for (const std::string& original : {std::string("model: big\n"), std::string()}) {
        InstallerFixtureHome home;
        home.write(".hermes/config.yaml", original);
        ASSERT_TRUE(ConfigInstaller::installHermesHooks(builtInHermes(home), home.host)) << original;
        EXPECT_TRUE(Text::contains(*home.read(".hermes/config.yaml"), "hooks:\n  pre_tool_call:\n    - command: '")) << *home.read(".hermes/config.yaml");
        ConfigInstaller::uninstallHermesHooks(builtInHermes(home), home.host);
        EXPECT_EQ(home.read(".hermes/config.yaml"), original);
    }
}

TEST(ConfigInstaller, hermesFilesWeCannotEditSafelyStayAsTheyAre) {
    for (const std::string& original : {std::string("hooks: {pre_tool_call: []}\n"), std::string("hooks:\n  pre_tool_call:\n  - command: mine\n"),
                                       std::string("- a\n"), std::string("a: &x 1\nb: *x\n")}) {
        InstallerFixtureHome home;
        home.write(".hermes/config.yaml", original);
        EXPECT_FALSE(ConfigInstaller::installHermesHooks(builtInHermes(home), home.host)) << original;
        EXPECT_EQ(home.read(".hermes/config.yaml"), original);
    }
}

// A custom agent of the Hermes dialect writes its own file under its own key and source, and the
// installer's passes leave the built-in Hermes file alone.
TEST(ConfigInstaller, aCustomHermesRowWritesAndRemovesOnlyItsOwnFile) {
    InstallerFixtureHome home;
    const std::string builtInFile = "hooks:\n  pre_tool_call:\n    - command: ./audit.sh\n";
    home.write(".hermes/config.yaml", builtInFile);
    home.host.defaults->set(false, "cli_enabled_hermes");
    const std::string customFile = "# mine\nagent:\n  name: x\n";
    home.write(".myhermes/settings.yaml", customFile);
    ASSERT_TRUE(std::holds_alternative<CustomCLIConfig>(
        ConfigInstaller::addCustomCLI("My Hermes", "myhermes", ".myhermes/settings.yaml", HookFormat::hermes, "agent_hooks", home.host)));
    home.host.defaults->set(true, "cli_enabled_myhermes");
    home.host.bundledBridgePath = home.write("bundle/torvel-bridge", "#!/bin/sh\nexit 0\n");

    ASSERT_EQ(ConfigInstaller::install(home.host), std::vector<InstallFailure>{});
    const std::string installed = *home.read(".myhermes/settings.yaml");
    EXPECT_TRUE(installed.starts_with(customFile + "\nagent_hooks:\n  pre_tool_call:\n    - command: '")) << installed;
    EXPECT_TRUE(Text::contains(installed, "--source myhermes")) << installed;
    EXPECT_EQ(home.read(".hermes/config.yaml"), builtInFile);
    EXPECT_TRUE(ConfigInstaller::isInstalled("myhermes", home.host));
    EXPECT_FALSE(ConfigInstaller::isInstalled("hermes", home.host));

    home.write(".myhermes/settings.yaml", customFile);
    EXPECT_EQ(ConfigInstaller::verifyAndRepair(home.host), std::vector<std::string>{"My Hermes"});
    EXPECT_EQ(home.read(".myhermes/settings.yaml"), installed);

    EXPECT_TRUE(ConfigInstaller::uninstall(home.host).empty());
    EXPECT_EQ(home.read(".myhermes/settings.yaml"), customFile);
    EXPECT_EQ(home.read(".hermes/config.yaml"), builtInFile);
}

} // namespace torvel
