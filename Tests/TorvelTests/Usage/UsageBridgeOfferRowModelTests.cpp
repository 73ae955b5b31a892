#include "Torvel/Usage/Bridge/UsageBridgeOfferRowModel.h"

#include "Support/EventLoop.h"
#include "Support/TemporarySettings.h"
#include "Torvel/Settings/SettingsManager.h"
#include "TorvelCore/AccountUsage/Bridge/UsageBridgeConsent.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace torvel {
namespace {

TEST(UsageBridgeOfferRowModel, standsOnlyWhileMetersAndClaudeCodeAreOnAndTheBridgeIsNotDealtWith) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string_view, bool>> stored;
        bool shown;
    };
    const std::vector<Case> cases{
        {"fresh", {}, true},
        {"meters off", {{"showUsageStats", false}}, false},
        {"bridge on", {{UsageBridgeConsent::enabledKey, true}}, false},
        {"invitation dealt with", {{UsageBridgeConsent::offerDoneKey, true}}, false},
        {"Claude Code off", {{"cli_enabled_claude", false}}, false},
        {"the what's-new answer plays no part", {{UsageBridgeConsent::offerAnsweredKey, true}}, true},
    };
    for (const Case& test : cases) {
        testing::TemporarySettings settings;
        SettingsManager::registerDefaults(*settings.defaults);
        for (const auto& [key, value] : test.stored) settings.defaults->set(value, key);
        UsageBridgeOfferRowModel row(settings.defaults, [] {});
        EXPECT_EQ(row.shown(), test.shown) << test.name;
    }
}

TEST(UsageBridgeOfferRowModel, eitherButtonMarksItDealtWithAndOnlyTurnOnOpensTheUsagePage) {
    testing::TemporarySettings settings;
    SettingsManager::registerDefaults(*settings.defaults);
    int opened = 0;
    UsageBridgeOfferRowModel row(settings.defaults, [&opened] { ++opened; });
    int changes = 0;
    QObject::connect(&row, &UsageBridgeOfferRowModel::changed, [&changes] { ++changes; });

    row.dismiss();
    EXPECT_FALSE(row.shown());
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(settings.stored(), (UserDefaults::Dictionary{{std::string(UsageBridgeConsent::offerDoneKey), true}}))
        << "dismissing changes nothing else";
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return changes > 0; })) << "the view hears of it";

    settings.defaults->removeObject(UsageBridgeConsent::offerDoneKey);
    row.turnOn();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(settings.defaults->boolForKey(UsageBridgeConsent::offerDoneKey));
    EXPECT_FALSE(settings.defaults->boolForKey(UsageBridgeConsent::enabledKey)) << "the Usage page's switch turns it on";
}

} // namespace
} // namespace torvel
