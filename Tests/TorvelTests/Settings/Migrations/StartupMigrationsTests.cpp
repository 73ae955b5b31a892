#include "TorvelCore/Settings/BinaryPropertyList.h"
#include "TorvelCore/Organization/Document/PanelOrganizationStore.h"
#include "Torvel/Settings/Migrations/StartupMigrations.h"
#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

using namespace torvel;
using torvel::testing::TemporarySettings;
using Value = UserDefaults::Value;

namespace {

const std::string prefix = "No workspace \xC2\xB7 ";

std::optional<PanelOrganizationStore::Backup> storedBackup(const TemporarySettings& settings) {
    const JSON json = settings.json(PanelOrganizationStore::legacyBackupKey);
    return PanelOrganizationStore::Backup::fromJSON(json);
}

} // namespace

TEST(StartupMigrations, backupSeesTheLegacyKeysBeforeTheMigrationsRewriteThem) {
    TemporarySettings settings;
    // The old domain's legacy keys are carried over first, so the backup holds them too.
    UserDefaults::atFilePath(settings.path("es.mirelund.torvel.json"))
        ->set(bytesOf(JSON({prefix + "Ghostty"}).dump()), "pinnedWorkspaces");
    settings.setJSON(JSON({prefix + "Codex", "work", prefix + "iTerm2"}).dump(), "panelGroupOrder");
    settings.defaults->set(true, "panelFocusLens");
    settings.defaults->set(false, "shortcutsEnabled");
    settings.setJSON(R"({"cowork":"ansa"})", "creatureAgentAssignments");

    int fetches = 0;
    runStartupMigrations([&] {
        ++fetches;
        return SettingsStore::defaults();
    });
    EXPECT_EQ(fetches, 8);

    const auto backup = storedBackup(settings);
    ASSERT_TRUE(backup);
    EXPECT_EQ(backup->value("panelGroupOrder"), JSON({prefix + "Codex", "work", prefix + "iTerm2"}));
    EXPECT_EQ(backup->value("pinnedWorkspaces"), JSON({prefix + "Ghostty"}));
    EXPECT_EQ(backup->originals.size(), 2u);

    EXPECT_EQ(settings.json("panelGroupOrder"), JSON({prefix + "Codex app", "work", prefix + "Terminal"}));
    EXPECT_EQ(settings.json("pinnedWorkspaces"), JSON({prefix + "Terminal"}));
    EXPECT_EQ(settings.defaults->stringForKey("panelTabSelection"), "working,priority");
    EXPECT_EQ(settings.defaults->objectForKey("shortcut_deny_enabled"), Value(false));
    EXPECT_EQ(settings.json("creatureAgentAssignments"), JSON::object());
    for (const char* marker : {"skerrow_defaults_migrated_v1", "codexAppSectionMigrated_v1", "terminalSectionMerged_v1",
                               "panelTabsMigrated", "settingsLayoutMigrated_v20", "claudeAppSwitchMigrated",
                               "claudeAppMascotMigrated"}) {
        EXPECT_EQ(settings.defaults->objectForKey(marker), Value(true)) << marker;
    }
}

TEST(StartupMigrations, secondRunOnlyRemovesTheOldSubmitSound) {
    TemporarySettings settings;
    settings.setJSON(JSON({prefix + "Codex"}).dump(), "collapsedPanelGroups");
    settings.defaults->set(150, "mascotSpeed");
    const auto fetch = [] { return SettingsStore::defaults(); };
    runStartupMigrations(fetch);
    const auto afterFirst = settings.stored();

    settings.defaults->set("x", "soundCustomPath_8bit_submit");
    settings.setJSON(JSON({prefix + "Codex", prefix + "Ghostty"}).dump(), "collapsedPanelGroups");
    settings.defaults->set(150, "mascotSpeed");
    settings.defaults->set(true, "panelFocusLens");
    auto expected = settings.stored();
    expected.erase("soundCustomPath_8bit_submit");

    runStartupMigrations(fetch);
    EXPECT_EQ(settings.stored(), expected);
    // The backup keeps what the very first launch saw.
    EXPECT_EQ(storedBackup(settings)->value("collapsedPanelGroups"), JSON({prefix + "Codex"}));
    EXPECT_EQ(afterFirst.at(std::string(PanelOrganizationStore::legacyBackupKey)),
              settings.stored().at(std::string(PanelOrganizationStore::legacyBackupKey)));
}

TEST(StartupMigrations, legacyBackupRecordsEachPresentKeyOnceAsAPropertyList) {
    TemporarySettings empty;
    PanelOrganizationStore::captureLegacyBackup(*empty.defaults);
    EXPECT_EQ(empty.json(PanelOrganizationStore::legacyBackupKey), JSON({{"originals", JSON::object()}}));

    TemporarySettings settings;
    settings.setJSON(R"({"work":["s1","s2"]})", "panelCardOrder");
    settings.setJSON(R"({"conv-1":"work"})", "panelCardHomes");
    settings.defaults->set("not data", "collapsedPanelGroups");
    settings.defaults->set("ignored", "pinnedSessions");
    PanelOrganizationStore::captureLegacyBackup(*settings.defaults);

    const auto backup = storedBackup(settings);
    ASSERT_TRUE(backup);
    EXPECT_EQ(backup->originals.size(), 3u);
    EXPECT_EQ(backup->value("panelCardOrder"), JSON({{"work", {"s1", "s2"}}}));
    EXPECT_EQ(backup->value("panelCardHomes"), JSON({{"conv-1", "work"}}));
    // Backed up as it was, but a text is no byte string of JSON.
    EXPECT_TRUE(backup->originals.contains("collapsedPanelGroups"));
    EXPECT_EQ(backup->value("collapsedPanelGroups"), std::nullopt);
    EXPECT_EQ(backup->value("panelGroupOrder"), std::nullopt);
    for (const auto& [key, bytes] : backup->originals) {
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "bplist00") << key;
    }

    // Taken once: later changes to the legacy keys do not refresh it.
    settings.setJSON(R"({"work":["s9"]})", "panelCardOrder");
    PanelOrganizationStore::captureLegacyBackup(*settings.defaults);
    EXPECT_EQ(storedBackup(settings)->value("panelCardOrder"), JSON({{"work", {"s1", "s2"}}}));
}

TEST(StartupMigrations, propertyListsOfByteStringsHaveTheStandardLayout) {
    // Magic, one data object of two bytes, a one-entry offset table and the 32-byte trailer.
    Bytes expected{'b', 'p', 'l', 'i', 's', 't', '0', '0', 0x42, 'a', 'b', 0x08};
    const Bytes trailer{0, 0, 0, 0, 0, 0, 1, 1,   // unused, sort version, offset and reference widths
                        0, 0, 0, 0, 0, 0, 0, 1,   // object count
                        0, 0, 0, 0, 0, 0, 0, 0,   // top object
                        0, 0, 0, 0, 0, 0, 0, 11}; // offset table position
    expected.insert(expected.end(), trailer.begin(), trailer.end());
    EXPECT_EQ(BinaryPropertyList::serialized(Value(bytesOf("ab"))), expected);

    for (std::size_t size : {0u, 14u, 15u, 255u, 256u, 70000u}) {
        Bytes data(size);
        for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(i * 7);
        EXPECT_EQ(BinaryPropertyList::topLevelData(BinaryPropertyList::serialized(Value(data))), data) << size;
    }

    EXPECT_EQ(BinaryPropertyList::topLevelData(BinaryPropertyList::serialized(Value("text"))), std::nullopt);
    Bytes truncated = BinaryPropertyList::serialized(Value(Bytes(40, 1)));
    truncated.erase(truncated.begin() + 20, truncated.begin() + 30);
    EXPECT_EQ(BinaryPropertyList::topLevelData(truncated), std::nullopt);
    EXPECT_EQ(BinaryPropertyList::topLevelData(bytesOf("bplist00")), std::nullopt);
}
