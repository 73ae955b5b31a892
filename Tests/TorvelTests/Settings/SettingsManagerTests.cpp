#include "Torvel/Shell/LaunchAtLogin.h"
#include "Torvel/Settings/SettingsManager.h"
#include "Support/TemporarySettings.h"

#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/XDGBaseDirectory.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <variant>

using namespace torvel;
using torvel::testing::TemporarySettings;

TEST(SettingsManager, registeredDefaultsAnswerFreshReadsWithTheirKindsAndAreNeverWritten) {
    TemporarySettings settings;
    SettingsManager::registerDefaults(*settings.defaults);

    using Value = UserDefaults::Value;
    struct Case {
        std::string_view key;
        Value value;
    };
    const std::vector<Case> cases{
        {"codexCLIAnswersEnabled", false},   {"displayChoice", "auto"},
        {"panelHorizontalOffset", 0.0},       {"hideInFullscreen", true},
        {"hoverOpenDelay", 0.2},              {"hapticIntensity", 1},
        {"sessionTimeout", 360},              {"notchHeightMode", "matchNotch"},
        {"customNotchHeight", 37.0},          {"soundVolume", 50},
        {"soundBootChoice", "sunrise"},       {"quietHoursStart", 1320},
        {"quietHoursEnd", 480},               {"runShortcutIdentifier", ""},
        {"creatureCollection", "celestial"}, {"islandMascotMode", "atRest"},
        {"panelChipParked", true},            {"archiveRetentionHours", 168},
        {"autoArchiveAfterHours", 48},        {"collapsedWidthScale", 100},
        {"claude_config_dir", ""},            {"showHeadlessRuns", false},
        {"reminderDelayMinutes", 0},          {"autoOpenOnQuestion", true},
    };
    for (const Case& c : cases) {
        const auto value = settings.defaults->objectForKey(c.key);
        ASSERT_TRUE(value) << c.key;
        // Same kind as well as same value: 0 must not read back as false, nor 0.0 as 0.
        EXPECT_EQ(value->storage.index(), c.value.storage.index()) << c.key;
        EXPECT_EQ(*value, c.value) << c.key;
    }
    // Keys whose absence means something stay unregistered.
    EXPECT_FALSE(settings.defaults->objectForKey("shortcut_togglePanel_enabled"));
    EXPECT_FALSE(settings.defaults->objectForKey("settingsLayoutMigrated_v20"));
    EXPECT_FALSE(settings.defaults->objectForKey("hiddenFoldersNoAutoApprove"));

    EXPECT_FALSE(std::filesystem::exists(settings.defaults->filePath()));
    settings.defaults->set(0.7, "hoverOpenDelay");
    EXPECT_EQ(settings.defaults->doubleForKey("hoverOpenDelay"), 0.7);
    EXPECT_EQ(settings.stored().size(), 1u);
}

TEST(SettingsManager, accessorsReadAndWriteTheStoreEachTime) {
    TemporarySettings settings;
    SettingsManager& manager = SettingsManager::shared();
    SettingsManager::registerDefaults(*settings.defaults);

    EXPECT_TRUE(manager.avoidMenuBarIcons());
    EXPECT_EQ(manager.sessionTimeout(), 360);
    EXPECT_EQ(manager.customNotchHeight(), 37.0);
    manager.setAvoidMenuBarIcons(false);
    manager.setSessionTimeout(15);
    manager.setPanelHorizontalOffset(-12.5);
    manager.setClaudeConfigDir("/opt/claude");
    EXPECT_FALSE(manager.avoidMenuBarIcons());
    EXPECT_EQ(manager.sessionTimeout(), 15);
    EXPECT_EQ(manager.panelHorizontalOffset(), -12.5);
    EXPECT_EQ(manager.claudeConfigDir(), "/opt/claude");
    EXPECT_EQ(settings.stored().at("claude_config_dir"), UserDefaults::Value("/opt/claude"));

    EXPECT_EQ(manager.hiddenFoldersNoAutoApprove(), "");
    settings.defaults->set("secret", "hiddenFoldersNoAutoApprove");
    EXPECT_EQ(manager.hiddenFoldersNoAutoApprove(), "secret");
}

TEST(SettingsManager, displayChoiceIsAutoBeforeAnyRegistration) {
    TemporarySettings first;
    SettingsManager& manager = SettingsManager::shared();
    TemporarySettings unregistered;
    EXPECT_FALSE(unregistered.defaults->objectForKey("displayChoice"));
    EXPECT_EQ(manager.displayChoice(), "auto");
    manager.setDisplayChoice("screen_2");
    EXPECT_EQ(manager.displayChoice(), "screen_2");
}

TEST(SettingsManager, autoApproveToolsSplitsAtCommasWithoutTrimming) {
    TemporarySettings settings;
    using Tools = std::set<std::string>;
    struct Case {
        std::optional<std::string> stored;
        Tools tools;
    };
    const std::vector<Case> cases{
        {std::nullopt, {}},
        {"", {}},
        {"Read,,Bash,", {"Read", "Bash"}},
        {"Read, Bash", {"Read", " Bash"}},
        {",,,", {}},
        {"mcp__x", {"mcp__x"}},
    };
    for (const Case& c : cases) {
        if (c.stored) settings.defaults->set(*c.stored, "autoApproveTools");
        else settings.defaults->removeObject("autoApproveTools");
        EXPECT_EQ(SettingsManager::autoApproveTools(), c.tools) << c.stored.value_or("<absent>");
    }
    SettingsManager::setAutoApproveTools({"Write", "Read"});
    EXPECT_EQ(SettingsManager::autoApproveTools(), (Tools{"Read", "Write"}));
}

TEST(SettingsManager, notchHeightModeReadsOnlyExactRawValues) {
    TemporarySettings settings;
    const SettingsManager& manager = SettingsManager::shared();
    struct Case {
        std::optional<UserDefaults::Value> stored;
        NotchHeightMode mode;
    };
    const std::vector<Case> cases{
        {std::nullopt, NotchHeightMode::matchNotch},
        {UserDefaults::Value("matchMenuBar"), NotchHeightMode::matchMenuBar},
        {UserDefaults::Value("custom"), NotchHeightMode::custom},
        {UserDefaults::Value("MatchMenuBar"), NotchHeightMode::matchNotch},
        {UserDefaults::Value("custom "), NotchHeightMode::matchNotch},
        {UserDefaults::Value(1), NotchHeightMode::matchNotch},
    };
    for (const Case& c : cases) {
        if (c.stored) settings.defaults->set(*c.stored, "notchHeightMode");
        else settings.defaults->removeObject("notchHeightMode");
        EXPECT_EQ(manager.notchHeightMode(), c.mode);
    }
    SettingsManager::shared().setNotchHeightMode(NotchHeightMode::matchMenuBar);
    EXPECT_EQ(settings.defaults->stringForKey("notchHeightMode"), "matchMenuBar");
}

namespace {

using torvel::testing::TemporaryFolder;

std::string contents(const std::string& path) {
    const auto bytes = FileContents::read(path);
    return bytes ? std::string(asStringView(*bytes)) : std::string();
}

void writeFile(const std::string& path, std::string_view text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

} // namespace

TEST(LaunchAtLogin, configHomeFollowsAnAbsoluteXDGConfigHomeOnly) {
    const TorvelHome home("/home/ada");
    EXPECT_EQ(XDGBaseDirectory::configHome(home, std::nullopt), "/home/ada/.config");
    EXPECT_EQ(XDGBaseDirectory::configHome(home, ""), "/home/ada/.config");
    EXPECT_EQ(XDGBaseDirectory::configHome(home, "relative/config"), "/home/ada/.config");
    EXPECT_EQ(XDGBaseDirectory::configHome(home, "/srv/config"), "/srv/config");
    EXPECT_EQ(LaunchAtLogin::entryPath("/srv/config"), "/srv/config/autostart/torvel.desktop");
}

TEST(LaunchAtLogin, entryRoundTripsAndOnlyOurOwnEntryCounts) {
    TemporaryFolder config;
    const std::string entry = LaunchAtLogin::entryPath(config.path());
    EXPECT_FALSE(LaunchAtLogin::isEnabled(entry));

    ASSERT_TRUE(LaunchAtLogin::enable(entry, "/opt/torvel/bin/Torvel"));
    EXPECT_TRUE(LaunchAtLogin::isEnabled(entry));
    const std::string text = contents(entry);
    EXPECT_NE(text.find("[Desktop Entry]\n"), std::string::npos);
    EXPECT_NE(text.find("\nExec=\"/opt/torvel/bin/Torvel\"\n"), std::string::npos);
    EXPECT_NE(text.find("\nType=Application\n"), std::string::npos);

    ASSERT_TRUE(LaunchAtLogin::disable(entry));
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_FALSE(LaunchAtLogin::isEnabled(entry));
    EXPECT_TRUE(LaunchAtLogin::disable(entry));  // nothing left to remove

    // Hidden=true turns an autostart entry off, even our own.
    writeFile(entry, LaunchAtLogin::entryText("/bin/Torvel") + "Hidden=true\n");
    EXPECT_FALSE(LaunchAtLogin::isEnabled(entry));
    ASSERT_TRUE(LaunchAtLogin::enable(entry, "/bin/Torvel"));
    EXPECT_TRUE(LaunchAtLogin::isEnabled(entry));

    // An entry someone else wrote under the same name is neither ours to report nor to remove.
    const std::string foreign = "[Desktop Entry]\nType=Application\nExec=/usr/bin/other\n"
                                "[Extra]\nX-Torvel-LaunchAtLogin=true\n";
    writeFile(entry, foreign);
    EXPECT_FALSE(LaunchAtLogin::isEnabled(entry));
    EXPECT_TRUE(LaunchAtLogin::disable(entry));
    EXPECT_EQ(contents(entry), foreign);
}

TEST(LaunchAtLogin, execLineQuotesThePathAsDesktopEntriesAsk) {
    struct Case {
        std::string executable;
        std::string exec;
    };
    const std::vector<Case> cases{
        {"/opt/My Apps/Torvel", R"(Exec="/opt/My Apps/Torvel")"},
        {"/opt/a$b/Torvel", R"(Exec="/opt/a\\$b/Torvel")"},
        {"/opt/say\"hi\"/Torvel", R"(Exec="/opt/say\\"hi\\"/Torvel")"},
        {"/opt/back\\slash", R"(Exec="/opt/back\\\\slash")"},
        {"/opt/100%/Torvel", R"(Exec="/opt/100%%/Torvel")"},
        {"/opt/tick`/Torvel", R"(Exec="/opt/tick\\`/Torvel")"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(LaunchAtLogin::entryText(c.executable).find("\n" + c.exec + "\n"), std::string::npos)
            << LaunchAtLogin::entryText(c.executable);
    }
}

TEST(LaunchAtLogin, runningExecutableIsAnAbsolutePath) {
    const auto path = LaunchAtLogin::runningExecutablePath();
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->starts_with('/'));
    EXPECT_TRUE(std::filesystem::exists(*path));
}
