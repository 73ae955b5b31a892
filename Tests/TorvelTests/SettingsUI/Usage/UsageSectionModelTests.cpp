/*
 * Tests the logic behind the Usage section without drawing it: which requests it sends to the
 * store when settings change or the page comes and goes, and which note and account rows it
 * offers. The store is replaced by closures that append a word to a list, so both the choice and
 * the order of requests can be compared exactly. Settings changes and deep links are given time on
 * the event loop before they are checked, while page visits and meter lists are read back at once.
 */
#include "Torvel/SettingsUI/Usage/UsageSectionModel.h"

#include "Support/EventLoop.h"
#include "Support/TemporarySettings.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/Settings/SettingsManager.h"
#include "Torvel/SettingsUI/SettingsNavigation.h"

#include <gtest/gtest.h>

#include <QVariantMap>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace torvel {
namespace {

// A store that records what the section asks of it.
struct RecordingStore {
    std::vector<AccountMeter> meters;
    bool claudeSessions = false;
    // Holds the callback the section hands over when it starts following sessions; a test calls it
    // to play the part of a card change.
    std::function<void()> sessionsChanged;
    bool pageVisible = false;
    std::vector<std::string> asks;

    // The closures capture this object, so it has to stay where it is for as long as the model
    // uses them. With present false they still record, which is how a test proves that an absent
    // store is not asked.
    UsageSettingsStore store(bool present = true) {
        UsageSettingsStore made;
        made.present = [present] { return present; };
        made.accountMeters = [this] { return meters; };
        made.hasClaudeSessions = [this] { return claudeSessions; };
        made.followSessions = [this](QObject*, std::function<void()> changed) { sessionsChanged = std::move(changed); };
        made.usagePageVisible = [this] { return pageVisible; };
        // Keeps the flag that usagePageVisible reports, so the section can read back what it last
        // set.
        made.setUsagePageVisible = [this](bool visible) {
            pageVisible = visible;
            asks.push_back(visible ? "visible" : "hidden");
        };
        made.updateLimitsTimer = [this] { asks.push_back("timer"); };
        made.refreshLimitsIfDue = [this](bool force) { asks.push_back(force ? "refresh forced" : "refresh"); };
        made.initializeUsageSelection = [this] { asks.push_back("initialize"); };
        made.refreshClaudeUsageIfStale = [this] { asks.push_back("usage if stale"); };
        made.abandonUsageAsks = [this] { asks.push_back("abandon asks"); };
        made.forgetAccountNames = [this] { asks.push_back("forget names"); };
        return made;
    }
};

// Puts a section together over temporary settings and the recording store. The defaults are
// registered before the settings object and the model are made, so both start from the shipped
// values.
struct Section {
    testing::TemporarySettings settings;
    RecordingStore recorded;
    std::unique_ptr<UserSettings> userSettings;
    std::unique_ptr<UsageSectionModel> model;

    SettingsNavigation navigation;

    explicit Section(bool present = true) {
        SettingsManager::registerDefaults(*settings.defaults);
        userSettings = std::make_unique<UserSettings>(settings.defaults);
        model = std::make_unique<UsageSectionModel>(
            UsageSectionModel::Services{settings.defaults, recorded.store(present), nullptr, &L10n::shared(), &navigation});
        model->setSettings(userSettings.get());
    }
    // Writes the setting and then runs the event loop briefly, so that the checks after it see the
    // section's answer to the change.
    void set(std::string_view key, bool on) {
        settings.defaults->set(on, key);
        testing::runEventLoopFor(0.02);
    }
};

AccountMeter meter(MeterProvider provider, std::string key, std::optional<std::string> email, std::optional<std::string> tier) {
    AccountMeter made;
    made.provider = provider;
    made.accountKey = std::move(key);
    made.email = std::move(email);
    made.tierLabel = std::move(tier);
    return made;
}

TEST(UsageSectionModel, turningMetersOrIdleRefreshOffAbandonsTheAsksAndMetersOffForgetsTheNames) {
    Section section;
    section.set("showUsageStats", false);
    // The list is compared whole, so it also shows that building the section asked the store for
    // nothing.
    EXPECT_EQ(section.recorded.asks, (std::vector<std::string>{"initialize", "abandon asks", "forget names"}));
    section.recorded.asks.clear();
    section.set("showUsageStats", true);
    // Turning the meters on again starts the selection afresh and asks for a usage reading only if
    // the last one is stale.
    EXPECT_EQ(section.recorded.asks, (std::vector<std::string>{"initialize", "usage if stale"}));

    section.recorded.asks.clear();
    section.set("usageRefreshIdle", true);
    EXPECT_TRUE(section.recorded.asks.empty()) << "turning it on waits for the next look";
    section.set("usageRefreshIdle", false);
    EXPECT_EQ(section.recorded.asks, std::vector<std::string>{"abandon asks"});

    // Forgetting the names does not depend on a store being present; the other two requests from
    // the first case do and are left out.
    Section withoutStore(false);
    withoutStore.set("showUsageStats", false);
    EXPECT_EQ(withoutStore.recorded.asks, std::vector<std::string>{"forget names"});
}

TEST(UsageSectionModel, thePageTellsTheStoreOncePerVisit) {
    Section section;
    section.model->pageAppeared();
    // The repeated call must add nothing: one visit gives one "visible", one timer update and one
    // unforced refresh.
    section.model->pageAppeared();
    EXPECT_EQ(section.recorded.asks, (std::vector<std::string>{"visible", "timer", "refresh"}));
    section.recorded.asks.clear();
    section.model->pageDisappeared();
    section.model->pageDisappeared();
    EXPECT_EQ(section.recorded.asks, (std::vector<std::string>{"hidden", "timer"}));

    Section withoutStore(false);
    withoutStore.model->pageAppeared();
    withoutStore.model->pageDisappeared();
    EXPECT_TRUE(withoutStore.recorded.asks.empty());
}

TEST(UsageSectionModel, aDeepLinkToTheUsageSectionIsAnsweredOnceThePageShows) {
    Section section;
    int scrolls = 0;
    QObject::connect(section.model.get(), &UsageSectionModel::scrollToUsage, [&scrolls] { ++scrolls; });
    // The anchor is requested before the page appears, and belongs to another page, so it must
    // neither scroll this one nor be used up.
    section.navigation.setRequestedAnchor(SettingsAnchor::islandMascot);
    section.model->pageAppeared();
    testing::runEventLoopFor(0.02);
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(section.navigation.requestedAnchor(), SettingsAnchor::islandMascot) << "another page's anchor is left alone";

    // Here the request arrives while the page is already showing. It is answered through the event
    // loop, hence the wait, and the anchor is cleared so that it cannot scroll the page again.
    section.navigation.setRequestedAnchor(SettingsAnchor::usage);
    EXPECT_TRUE(testing::runEventLoopUntil([&] { return scrolls > 0; }, 10));
    // A while longer, to show that it is answered once.
    testing::runEventLoopFor(0.02);
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(section.navigation.requestedAnchor(), std::nullopt);
}

TEST(UsageSectionModel, withClaudeSessionsOnThePanelTheNoteSaysWhyNoneHasAMeterYet) {
    Section section;
    int changes = 0;
    QObject::connect(section.model.get(), &UsageSectionModel::changed, [&changes] { ++changes; });
    // Fails early if the section never subscribed, since calling an empty std::function would
    // throw.
    ASSERT_TRUE(section.recorded.sessionsChanged);
    section.recorded.sessionsChanged();
    EXPECT_EQ(changes, 0) << "a card change that leaves the answer alone redraws nothing";

    // Now the answer itself changes from no sessions to some, so the same callback raises one
    // changed signal.
    section.recorded.claudeSessions = true;
    section.recorded.sessionsChanged();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(section.model->noClaudeAccountsNote(),
              "Turn on «Read usage from Claude Code's status line» to see the 5-hour and weekly meters.");
    // The note goes by what stands in the way: with the bridge off it points to the switch, with
    // it on it says that limits are still to come, and with meters off it says so whatever the
    // other two are.
    section.set("usageBridgeEnabled", true);
    EXPECT_EQ(section.model->noClaudeAccountsNote(),
              "No limits yet. Claude Code sends them on Pro and Max plans while a session runs.");
    section.set("showUsageStats", false);
    EXPECT_EQ(section.model->noClaudeAccountsNote(), "Usage meters are off, so this computer was not scanned.");
}

TEST(UsageSectionModel, listsTheAccountsByProviderAndTheNoteOnlyWithoutAClaudeMeter) {
    Section section;
    EXPECT_EQ(section.model->noClaudeAccountsNote(), "No Claude sessions found on this computer yet.");
    section.set("showUsageStats", false);
    EXPECT_EQ(section.model->noClaudeAccountsNote(), "Usage meters are off, so this computer was not scanned.");

    // The Codex meter comes first in the store's list to show that accounts are split by provider.
    // The two Claude meters cover the gaps: an empty tier stays empty, and an empty email gets the
    // label "Unnamed config".
    section.recorded.meters = {meter(MeterProvider::codex, "codex-account:one", std::nullopt, "Plus"),
                               meter(MeterProvider::claude, "uuid-1", std::string("someone@example.com"), std::string()),
                               meter(MeterProvider::claude, "uuid-2", std::string(), "Max")};
    // The meters were put in place without any signal, so the section must look at the store's
    // current list when it is asked.
    EXPECT_TRUE(section.model->noClaudeAccountsNote().isEmpty());
    const QVariantList claude = section.model->claudeAccounts();
    ASSERT_EQ(claude.size(), 2);
    EXPECT_EQ(claude[0].toMap()["label"].toString(), "someone@example.com");
    EXPECT_EQ(claude[0].toMap()["tier"].toString(), "");
    EXPECT_EQ(claude[1].toMap()["label"].toString(), "Unnamed config");
    EXPECT_EQ(claude[1].toMap()["tier"].toString(), "Max");
    const QVariantList codex = section.model->codexAccounts();
    ASSERT_EQ(codex.size(), 1);
    EXPECT_EQ(codex[0].toMap()["provider"].toString(), "codex");
}

} // namespace
} // namespace torvel
