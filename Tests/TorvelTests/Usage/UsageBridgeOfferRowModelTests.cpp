/*
 * Pins down when the offer row is shown and what its two buttons write. Visibility comes from the
 * stored settings together with the account meters handed to setAccountMeters, and the changed
 * signal tells the view of a flip. The tests register the app's defaults first, so that unset keys
 * read as they would in the app, and then store only what the case is about.
 */
#include "Torvel/Usage/Bridge/UsageBridgeOfferRowModel.h"

#include "Support/EventLoop.h"
#include "Support/TemporarySettings.h"
#include "Torvel/Settings/SettingsManager.h"
#include "TorvelCore/AccountUsage/Bridge/UsageBridgeConsent.h"

#include <gtest/gtest.h>

#include <chrono>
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
    // The "fresh" row stores nothing and is shown, so the registered defaults must count meters
    // and Claude Code as on.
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
        // Stored before the row is built, so these cases check the value the row starts with, not
        // its reaction to a change.
        for (const auto& [key, value] : test.stored) settings.defaults->set(value, key);
        UsageBridgeOfferRowModel row(settings.defaults, [] {});
        EXPECT_EQ(row.shown(), test.shown) << test.name;
    }
}

TEST(UsageBridgeOfferRowModel, givesWayWhileAClaudeAccountShowsItsLimitsAlready) {
    // The windows are set in every meter but may hold neither reading. The "without windows" case
    // is thus an empty RateWindows, not a missing one, and it must not hide the row.
    const auto meter = [](MeterProvider provider, bool fiveHour, bool week) {
        AccountMeter made;
        made.accountKey = provider == MeterProvider::codex ? "codex-account:a" : "uuid-a";
        made.provider = provider;
        made.fetchedAt = TimePoint(std::chrono::seconds(1000));
        RateWindows windows;
        // Five hours are 300 minutes and seven days are 10080. The percentages differ only to be
        // realistic; the cases turn on which window is present.
        if (fiveHour) windows.fiveHour = RateWindow{12, TimePoint(std::chrono::seconds(2000)), 300};
        if (week) windows.sevenDay = RateWindow{40, TimePoint(std::chrono::seconds(9000)), 10080};
        made.windows = windows;
        return made;
    };
    struct Case {
        const char* name;
        std::vector<AccountMeter> meters;
        bool shown;
    };
    const std::vector<Case> cases{
        {"no meters", {}, true},
        {"a Claude five-hour reading", {meter(MeterProvider::claude, true, false)}, false},
        {"a Claude weekly reading alone", {meter(MeterProvider::claude, false, true)}, false},
        {"a Claude reading without windows", {meter(MeterProvider::claude, false, false)}, true},
        {"a Codex reading only", {meter(MeterProvider::codex, true, true)}, true},
    };
    for (const Case& test : cases) {
        testing::TemporarySettings settings;
        SettingsManager::registerDefaults(*settings.defaults);
        UsageBridgeOfferRowModel row(settings.defaults, [] {});
        int changes = 0;
        QObject::connect(&row, &UsageBridgeOfferRowModel::changed, [&changes] { ++changes; });
        // The count is read without running the event loop, so the signal has to come from within
        // this call. The row starts out shown: a case that hides it flips once, the others not at
        // all.
        row.setAccountMeters(test.meters);
        EXPECT_EQ(row.shown(), test.shown) << test.name;
        EXPECT_EQ(changes, test.shown ? 0 : 1) << test.name << ": the view hears only of a change";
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
    // Compares the whole stored dictionary, so a button that also wrote some other key would fail
    // here.
    EXPECT_EQ(settings.stored(), (UserDefaults::Dictionary{{std::string(UsageBridgeConsent::offerDoneKey), true}}))
        << "dismissing changes nothing else";
    // Unlike after setAccountMeters, the signal that follows a settings write may come later, so
    // the loop has to run for it.
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return changes > 0; })) << "the view hears of it";

    // Takes the mark away again so that the second button starts from an offer that is not dealt
    // with.
    settings.defaults->removeObject(UsageBridgeConsent::offerDoneKey);
    row.turnOn();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(settings.defaults->boolForKey(UsageBridgeConsent::offerDoneKey));
    EXPECT_FALSE(settings.defaults->boolForKey(UsageBridgeConsent::enabledKey)) << "the Usage page's switch turns it on";
}

} // namespace
} // namespace torvel
