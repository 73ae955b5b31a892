/*
 * Checks that an override redirects the current defaults, and the writes made through them, while
 * the shipped store stays the same object, and that clearing the override leads back to it.
 */
#include "TorvelCore/Settings/SettingsStore.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace torvel;

TEST(SettingsStore, defaultsFollowTheOverrideWhileShippedIgnoresIt) {
    const torvel::testing::TemporaryFolder temporary{"torvel-settings"};
    const std::string folder = temporary.path();
    // Put back by the last statement. The ASSERT below can return early, but nothing has been
    // replaced by then.
    const auto saved = SettingsStore::defaultsOverride();

    const auto standard = SettingsStore::shipped();
    ASSERT_TRUE(standard);
    EXPECT_EQ(SettingsStore::shipped(), standard);  // one shared store

    const auto replacement = UserDefaults::atFilePath(folder + "/override.json");
    SettingsStore::setDefaultsOverride(replacement);
    EXPECT_EQ(SettingsStore::defaultsOverride(), replacement);
    EXPECT_EQ(SettingsStore::defaults(), replacement);
    EXPECT_EQ(SettingsStore::shipped(), standard);

    // What goes through the defaults lands in the override's file.
    SettingsStore::defaults()->set(true, "probe");
    // A second store on the same path shows that the write reached the file.
    EXPECT_TRUE(UserDefaults::atFilePath(folder + "/override.json")->boolForKey("probe"));

    SettingsStore::setDefaultsOverride(nullptr);
    EXPECT_EQ(SettingsStore::defaultsOverride(), nullptr);
    EXPECT_EQ(SettingsStore::defaults(), standard);

    SettingsStore::setDefaultsOverride(saved);
}
