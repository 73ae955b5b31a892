#include "Support/EventLoop.h"
#include "Support/QuickViewHost.h"
#include "Support/TemporaryHome.h"
#include "Support/TemporarySettings.h"
#include "Torvel/Settings/SettingsManager.h"
#include "Torvel/SettingsUI/SettingsPageRegistry.h"
#include "Torvel/Usage/Bridge/UsageBridgeConsentQueue.h"
#include "TorvelCore/AccountUsage/Bridge/UsageBridgeConsent.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Support/FileContents.h"

#include <gtest/gtest.h>

#include <QQuickItem>

#include <filesystem>
#include <functional>
#include <memory>

namespace torvel {
namespace {

// The Usage page drawn offscreen over fresh settings and a home of its own, without a store.
struct UsagePage {
    testing::TemporaryHome home{"torvel-usage-page"};
    testing::TemporarySettings settings;
    std::unique_ptr<testing::QuickViewHost> host;

    explicit UsagePage(const std::function<void(UsagePage&)>& before = {}) {
        SettingsManager::registerDefaults(*settings.defaults);
        std::filesystem::create_directories(home.path() + "/.claude");
        settings.defaults->set(home.path() + "/.claude", ClaudeConfigPaths::preferenceKey);
        if (before) before(*this);
        host = std::make_unique<testing::QuickViewHost>(QStringLiteral("Torvel.SettingsUI"), QStringLiteral("UsageSettingsPage.qml"),
                                                        QVariantMap(), QColor(244, 244, 245), QSize(600, 1000));
        settle();
    }
    // The consent queue answers on this thread, and an answer may ask the queue again.
    void settle() const {
        for (int round = 0; round < 3; ++round) {
            UsageBridgeConsentQueue::shared().waitUntilIdle();
            testing::runEventLoopFor(0.05);
        }
        host->settle();
    }
    bool shown(const char* name) const {
        QQuickItem* item = host->item(name);
        return item && item->isVisible();
    }
    QString text(const char* name) const {
        QQuickItem* item = host->item(name);
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }
    bool enabled(const char* name) const {
        QQuickItem* item = host->item(name);
        return item && item->isEnabled();
    }
    void toggleBridge(bool on) const {
        QQuickItem* row = host->item("usageBridgeToggle");
        ASSERT_TRUE(row);
        QMetaObject::invokeMethod(row, "toggled", Q_ARG(bool, on));
    }
};

TEST(UsageSettingsPage, isTheUsagePageOfTheSettings) {
    EXPECT_TRUE(SettingsPageRegistry::source(SettingsPage::usage).toString().endsWith(QStringLiteral("/UsageSettingsPage.qml")));
}

TEST(UsageSettingsPage, showsItsSwitchesTheClaudeSectionAndWhatThisComputerHolds) {
    UsagePage page;
    QQuickItem* meters = page.host->item("usageMetersSection");
    ASSERT_TRUE(meters);
    EXPECT_EQ(meters->property("title").toString(), "Usage");
    for (const char* row : {"settingsToggle_showUsageStats", "settingsToggle_usageShowsUsed", "settingsToggle_usageRefreshIdle"}) {
        EXPECT_TRUE(page.shown(row)) << row;
    }
    EXPECT_EQ(page.host->item("usageClaudeSection")->property("title").toString(), "Claude Code");
    EXPECT_TRUE(page.enabled("usageBridgeToggle"));
    EXPECT_FALSE(page.shown("usageBridgeNeedsClaude"));
    EXPECT_EQ(page.text("usageStatusLineNote"),
              "No status line in Claude Code — turning this on shows your usage there and hides the tips under its prompt.")
        << "the folder has no settings file";
    EXPECT_FALSE(page.shown("usageBridgeFailure"));
    EXPECT_EQ(page.text("usageNoClaudeAccounts"), "No Claude sessions found on this computer yet.");
    EXPECT_FALSE(page.shown("usageCodexSection"));
    EXPECT_FALSE(page.shown("usageEnvironmentsSection"));
    page.host->grab(QStringLiteral("settings-usage-fresh"));

    page.settings.defaults->set(false, "showUsageStats");
    page.settle();
    EXPECT_EQ(page.text("usageNoClaudeAccounts"), "Usage meters are off, so this computer was not scanned.");
    EXPECT_FALSE(page.enabled("settingsToggle_usageRefreshIdle"));
}

TEST(UsageSettingsPage, theBridgeSwitchWaitsForClaudeCode) {
    UsagePage page([](UsagePage& before) { before.settings.defaults->set(false, "cli_enabled_claude"); });
    EXPECT_FALSE(page.enabled("usageBridgeToggle"));
    EXPECT_EQ(page.text("usageBridgeNeedsClaude"), "Turn on Claude Code above first.");
}

TEST(UsageSettingsPage, anUnreadableClaudeSettingsFileFailsTheSwitchAndStaysByteForByte) {
    UsagePage page([](UsagePage& before) { before.home.write(".claude/settings.json", "{"); });
    page.toggleBridge(true);
    page.settle();
    EXPECT_EQ(page.text("usageBridgeFailure"),
              "Couldn't edit Claude Code's settings — the file is not valid JSON. Fix it and try again.");
    EXPECT_FALSE(page.settings.defaults->boolForKey(UsageBridgeConsent::enabledKey));
    EXPECT_TRUE(page.settings.defaults->boolForKey(UsageBridgeConsent::offerDoneKey));
    EXPECT_TRUE(page.settings.defaults->boolForKey(UsageBridgeConsent::offerAnsweredKey));
    EXPECT_EQ(FileContents::read(page.home.path() + "/.claude/settings.json"), bytesOf("{"));
    EXPECT_TRUE(page.enabled("usageBridgeToggle")) << "the switch is free again once its consent answered";
    page.host->grab(QStringLiteral("settings-usage-bridge-failed"));

    page.home.write(".claude/settings.json", "{}");
    page.toggleBridge(true);
    page.settle();
    EXPECT_FALSE(page.shown("usageBridgeFailure")) << "a later success clears the footnote";
    EXPECT_TRUE(page.settings.defaults->boolForKey(UsageBridgeConsent::enabledKey));
    EXPECT_EQ(page.text("usageStatusLineNote"), "Skerrow added a status line to Claude Code's settings: it shows your usage.");
}

} // namespace
} // namespace torvel
