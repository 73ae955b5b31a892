/*
 * Checks the focus switch through the settings it reads and writes. Flipping it on stores the
 * current tab selection under a second key and selects the focus tabs; flipping it off restores
 * what was stored, or All when that can't be used. Each test works on the fixture's temporary
 * settings.
 */
#include "Support/TemporarySettings.h"

#include "Torvel/Panel/Island/FocusSwitch.h"
#include "Torvel/Settings/SettingsManager.h"

#include <gtest/gtest.h>

#include <string>

namespace torvel {
namespace {

using testing::TemporarySettings;

class FocusSwitchTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsManager::registerDefaults(defaults()); }
    UserDefaults& defaults() const { return *settings.defaults; }
    std::string stored(const char* key) const { return defaults().stringForKey(key).value_or("<none>"); }

    TemporarySettings settings;
};

TEST_F(FocusSwitchTest, switchingOnRemembersTheSelectionAndSwitchingOffBringsItBack) {
    const struct {
        const char* name;
        const char* selection;
        // Stored under panelChipParked. When false, focus is "working" alone instead of
        // "working,priority".
        bool priorityShown;
        const char* focus;
        const char* restored;
    } cases[] = {
        {"All", "", true, "working,priority", ""},
        {"Pending and Done", "pending,done", true, "working,priority", "pending,done"},
        {"Priority hidden", "", false, "working", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        defaults().set(std::string(c.selection), "panelTabSelection");
        defaults().set(c.priorityShown, "panelChipParked");
        // The previous case left an empty string here; removing it starts each case with nothing
        // remembered.
        defaults().removeObject("panelTabsBeforeFocus");
        EXPECT_FALSE(FocusSwitch::lit(defaults()));
        FocusSwitch::flip(defaults());
        EXPECT_EQ(stored("panelTabSelection"), c.focus);
        EXPECT_EQ(stored("panelTabsBeforeFocus"), c.selection);
        EXPECT_TRUE(FocusSwitch::lit(defaults()));
        FocusSwitch::flip(defaults());
        EXPECT_EQ(stored("panelTabSelection"), c.restored);
        EXPECT_EQ(stored("panelTabsBeforeFocus"), "") << "leaving focus remembers All";
        EXPECT_FALSE(FocusSwitch::lit(defaults()));
    }
}

TEST_F(FocusSwitchTest, aRememberedSelectionOfHiddenTabsOrOfFocusItselfReturnsToAll) {
    // "done" names a tab hidden below, and "working,priority" is focus itself, so restoring it
    // would leave the switch lit. Both fall back to the empty selection.
    for (const char* remembered : {"done", "working,priority"}) {
        SCOPED_TRACE(remembered);
        defaults().set(std::string("working,priority"), "panelTabSelection");
        defaults().set(std::string(remembered), "panelTabsBeforeFocus");
        defaults().set(false, "panelChipDone");
        FocusSwitch::flip(defaults());
        EXPECT_EQ(stored("panelTabSelection"), "");
    }
    // Picking Working alone through the tab bar with Priority hidden lights the switch too.
    defaults().set(false, "panelChipParked");
    defaults().set(std::string("working"), "panelTabSelection");
    EXPECT_TRUE(FocusSwitch::lit(defaults()));
}

} // namespace
} // namespace torvel
