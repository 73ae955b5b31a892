/*
 * Tests which agents are found in a home folder, and how the status walk stores what it learns.
 * The presence reading sorts agents into detected and absent rows from folders on disk, while
 * Claude Code and OpenCode are held outside those lists and affect the count separately. The walk
 * asks a reader about each source, hands back a map and saves it, and the snapshot reader later
 * takes that map from the settings.
 */
#include "TorvelCore/SettingsUI/AgentsPresence.h"
#include "TorvelCore/SettingsUI/CLIStatusWalk.h"

#include "Support/TemporaryFolder.h"
#include "TorvelCore/Installer/ConfigInstaller+CustomAgents.h"
#include "TorvelCore/Support/ManualExecutor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace torvel {
namespace {

// The host points at an empty temporary home, so an agent is present only if the test makes its
// folder.
struct PresenceHome : ::testing::Test {
    testing::TemporaryFolder folder{"torvel-presence"};
    InstallerHost host;

    PresenceHome() {
        host.homeDir = folder.path();
        host.defaults = UserDefaults::atFilePath(folder.path() + "/settings.json");
        host.claudeConfigDir = [home = folder.path()] { return home + "/.claude"; };
    }
    void make(const std::string& relative) const { std::filesystem::create_directories(folder.path() + "/" + relative); }
    static bool lists(const std::vector<CLIConfig>& rows, std::string_view source) {
        return std::any_of(rows.begin(), rows.end(), [&](const CLIConfig& row) { return row.source == source; });
    }
};

TEST_F(PresenceHome, anEmptyHomeHasEveryAgentAbsentButStillNamesClaudeCode) {
    const AgentsPresence presence = AgentsPresence::read(host);
    ASSERT_TRUE(presence.claudeCode);
    EXPECT_EQ(presence.claudeCode->source, "claude");
    EXPECT_TRUE(presence.detected.empty());
    EXPECT_FALSE(presence.ocExists);
    EXPECT_FALSE(lists(presence.absent, "cowork"));
    EXPECT_FALSE(lists(presence.absent, "claude"));
    // The extra one is OpenCode, which has no row among the absent agents but still counts while
    // its folder is missing.
    EXPECT_EQ(presence.notOnThisComputerCount(), static_cast<int>(presence.absent.size()) + 1);
}

TEST_F(PresenceHome, foldersOnDiskMoveAgentsToDetectedAndOpenCodeOutOfTheCount) {
    make(".codex");
    make(".config/opencode");
    const AgentsPresence presence = AgentsPresence::read(host);
    EXPECT_TRUE(lists(presence.detected, "codex"));
    EXPECT_FALSE(lists(presence.absent, "codex"));
    EXPECT_TRUE(presence.presence.at("codex"));
    EXPECT_TRUE(presence.ocExists);
    // With .config/opencode on disk the extra one falls away, and the count equals the absent rows
    // alone.
    EXPECT_EQ(presence.notOnThisComputerCount(), static_cast<int>(presence.absent.size()));
}

TEST_F(PresenceHome, customAgentsFollowTheBuiltInOnes) {
    // The installer returns a variant, so the test stops here if adding the agent gave anything
    // but a configuration.
    ASSERT_TRUE(std::holds_alternative<CustomCLIConfig>(
        ConfigInstaller::addCustomCLI("My Agent", "myagent", ".myagent/hooks.json", HookFormat::claude, "hooks", host)));
    const AgentsPresence presence = AgentsPresence::read(host);
    ASSERT_FALSE(presence.absent.empty());
    EXPECT_EQ(presence.absent.back().source, "myagent");
}

TEST_F(PresenceHome, walkStoresItsResultAndTheSnapshotReadsOnlyFlags) {
    ManualExecutor main;
    // The background launcher runs its work at once on this thread, which leaves only the main
    // queue to drain.
    CLIStatusWalk walk(main, [](std::function<void()> work) { work(); });
    std::map<std::string, bool> walked;
    walk.refreshed(
        true, std::nullopt, host.defaults, [] { return std::vector<std::string>{"codex", "gemini"}; },
        [](const std::string& source) { return source == "codex"; }, [&](CLIStatusWalk::StatusMap map) { walked = map; });
    main.drain();
    EXPECT_EQ(walked, (std::map<std::string, bool>{{"codex", true}, {"gemini", false}}));
    EXPECT_EQ(CLIStatusWalk::storedSnapshot(*host.defaults), walked);

    // One value that is not a flag empties the whole snapshot; the good codex entry is not kept on
    // its own.
    host.defaults->set(UserDefaults::Dictionary{{"codex", true}, {"gemini", "yes"}}, CLIStatusWalk::snapshotKey);
    EXPECT_TRUE(CLIStatusWalk::storedSnapshot(*host.defaults).empty());
    host.defaults->set("codex", CLIStatusWalk::snapshotKey);
    EXPECT_TRUE(CLIStatusWalk::storedSnapshot(*host.defaults).empty());

    const auto sources = CLIStatusWalk::shippedSources(host);
    EXPECT_EQ(std::count(sources.begin(), sources.end(), "cowork"), 0);
    // Checked with ASSERT because size() - 2 on a shorter list would wrap round, being unsigned,
    // and index out of bounds.
    ASSERT_GE(sources.size(), 2u);
    EXPECT_EQ(sources[sources.size() - 2], "opencode");
    EXPECT_EQ(sources.back(), "claude:removableHooks");
}

} // namespace
} // namespace torvel
