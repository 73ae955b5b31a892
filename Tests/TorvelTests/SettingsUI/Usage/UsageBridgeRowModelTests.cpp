/*
 * Checks that the bridge row takes Claude Code as switched on until its setting says otherwise,
 * and that it picks up a changed setting when reread is called.
 */
#include "Torvel/SettingsUI/Usage/UsageBridgeRowModel.h"

#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(UsageBridgeRowModel, claudeCodeIsOnUntilSwitchedOffAndARereadPublishesOnlyAChange) {
    testing::TemporarySettings settings;
    UsageBridgeRowModel row(settings.defaults);
    EXPECT_TRUE(row.claudeCodeEnabled()) << "never touched";
    int published = 0;
    QObject::connect(&row, &UsageBridgeRowModel::claudeCodeEnabledChanged, [&published] { ++published; });

    settings.defaults->set(false, "cli_enabled_claude");
    row.reread();
    // The second reread finds the value it already holds and must stay silent, so the count below
    // is 1 and not 2.
    row.reread();
    EXPECT_FALSE(row.claudeCodeEnabled());
    EXPECT_EQ(published, 1);
}

} // namespace
} // namespace torvel
