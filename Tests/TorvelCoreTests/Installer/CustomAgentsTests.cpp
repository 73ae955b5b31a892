#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+CustomAgents.h"
#include "TorvelCoreTests/Installer/InstallerFixtureHome.h"

#include <gtest/gtest.h>

namespace torvel {

using testing::InstallerFixtureHome;

TEST(ConfigInstaller, customAgentsAreValidatedInOrder) {
    InstallerFixtureHome home;
    struct Case {
        const char* name;
        const char* source;
        const char* path;
        const char* key;
        CustomCLIFailure failure;
    };
    const Case cases[] = {
        {"   ", "x", "p", "k", CustomCLIFailure::nameEmpty},
        {"N", " ", "p", "k", CustomCLIFailure::sourceEmpty},
        {"N", "my tool", "p", "k", CustomCLIFailure::sourceFormat},
        {"N", "x", "", "", CustomCLIFailure::pathEmpty},
        {"N", "x", "p", " ", CustomCLIFailure::keyEmpty},
        {"N", "Codex", "p", "k", CustomCLIFailure::builtIn},
        {"N", "claudechat", "p", "k", CustomCLIFailure::builtIn},
    };
    for (const Case& c : cases) {
        const auto result = ConfigInstaller::addCustomCLI(c.name, c.source, c.path, HookFormat::claude, c.key, home.host);
        ASSERT_TRUE(std::holds_alternative<CustomCLIFailure>(result)) << c.source;
        EXPECT_EQ(std::get<CustomCLIFailure>(result), c.failure) << c.source;
    }
    EXPECT_TRUE(ConfigInstaller::customCLIConfigs(home.host).empty());
}

TEST(ConfigInstaller, customAgentsAreStoredReplacedInPlaceAndRemoved) {
    InstallerFixtureHome home;
    const std::uint64_t generation = ConfigInstaller::customCLIsGeneration();
    ConfigInstaller::addCustomCLI("Mine", " MyTool ", ".mytool/settings.json", HookFormat::traeIDE, "hooks", home.host);
    ConfigInstaller::addCustomCLI("Other", "other", ".other.json", HookFormat::flat, "hooks", home.host);
    ConfigInstaller::addCustomCLI("Mine 2", "mytool", ".mytool/v2.json", HookFormat::claude, "hooks", home.host);
    EXPECT_GT(ConfigInstaller::customCLIsGeneration(), generation);
    const std::vector<CustomCLIConfig> stored = ConfigInstaller::customCLIConfigs(home.host);
    EXPECT_EQ(stored, (std::vector<CustomCLIConfig>{{"Mine 2", "mytool", ".mytool/v2.json", "claude", "hooks"},
                                                    {"Other", "other", ".other.json", "flat", "hooks"}}));
    EXPECT_EQ(ConfigInstaller::customCLIs(home.host).front().events, ConfigInstaller::eventsForCustomFormat(HookFormat::claude));
    EXPECT_FALSE(ConfigInstaller::isEnabled("mytool", home.host)) << "custom agents are off until switched on";
    EXPECT_TRUE(ConfigInstaller::removeCustomCLI("MyTool ", home.host));
    EXPECT_FALSE(ConfigInstaller::removeCustomCLI("absent", home.host));
    EXPECT_EQ(ConfigInstaller::customCLIConfigs(home.host).size(), 1u);
}

TEST(ConfigInstaller, codexHomeAndItsShownPath) {
    InstallerFixtureHome home;
    EXPECT_EQ(ConfigInstaller::displayCodexPath("hooks.json", home.host), "~/.codex/hooks.json");
    EXPECT_EQ(ConfigInstaller::codexHome(home.host), home.path(".codex"));
    home.host.codexHomeVariable = "  ~/alt  ";
    EXPECT_EQ(ConfigInstaller::codexHome(home.host), home.path("alt"));
    EXPECT_EQ(ConfigInstaller::displayCodexPath("hooks.json", home.host), "$CODEX_HOME/hooks.json");
    home.host.codexHomeVariable = "  ";
    EXPECT_EQ(ConfigInstaller::codexHome(home.host), home.path(".codex"));
}

} // namespace torvel
