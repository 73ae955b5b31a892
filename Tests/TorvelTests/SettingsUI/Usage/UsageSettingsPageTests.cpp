/*
 * Loads the Usage settings page offscreen and checks what a user would see, finding items by
 * object name and reading their text, visibility and enabled state. One fixture draws the page
 * without a store, for the switches and the status line consent. The other puts a real AppState
 * behind it with a fixed clock and meters chosen by the test, for the account sections. Both work
 * in a temporary home and settle the page after each change, because the consent queue and the
 * bindings answer later than the call that set them off.
 */
#include "Support/EventLoop.h"
#include "Support/QuickViewHost.h"
#include "Support/TemporaryHome.h"
#include "Support/TemporarySettings.h"
#include "Torvel/Card/TorvelFontBook.h"
#include "Torvel/L10n/L10nPanelStrings.h"
#include "Torvel/Settings/SettingsManager.h"
#include "Torvel/SettingsUI/SettingsPageRegistry.h"
#include "Torvel/SettingsUI/SettingsWindowController.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Usage/UsageState.h"
#include "Torvel/Usage/Bridge/UsageBridgeConsentQueue.h"
#include "TorvelCore/AccountUsage/Bridge/UsageBridgeConsent.h"
#include "TorvelCore/AccountUsage/Model/AccountUsageParser.h"
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Support/FileContents.h"

#include <gtest/gtest.h>

#include <QQuickItem>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace torvel {
namespace {

using namespace std::chrono_literals;

// The Usage page drawn offscreen over fresh settings and a home of its own, without a store.
struct UsagePage {
    // The home and settings are declared before the host, so the page is destroyed first and never
    // outlives the settings it reads.
    testing::TemporaryHome home{"torvel-usage-page"};
    testing::TemporarySettings settings;
    std::unique_ptr<testing::QuickViewHost> host;

    // The callback runs once the defaults and the Claude folder are in place but before the page
    // is loaded, so a test can arrange the state that the first drawing sees.
    explicit UsagePage(const std::function<void(UsagePage&)>& before = {}) {
        SettingsManager::registerDefaults(*settings.defaults);
        std::filesystem::create_directories(home.path() + "/.claude");
        // Names the temporary folder as the Claude folder, so that reading and editing settings
        // stays inside this home.
        settings.defaults->set(home.path() + "/.claude", ClaudeConfigPaths::preferenceKey);
        if (before) before(*this);
        host = std::make_unique<testing::QuickViewHost>(QStringLiteral("Torvel.SettingsUI"), QStringLiteral("UsageSettingsPage.qml"),
                                                        QVariantMap(), QColor(244, 244, 245), QSize(600, 1000));
        settle();
    }
    // The consent queue answers on this thread, and an answer may ask the queue again.
    void settle() const {
        // Each round empties the queue and then lets the event loop deliver the answers. One round
        // would miss a question raised by an answer; three leave room for such follow-ups.
        for (int round = 0; round < 3; ++round) {
            UsageBridgeConsentQueue::shared().waitUntilIdle();
            testing::runEventLoopFor(0.05);
        }
        host->settle();
    }
    bool shown(const char* name) const {
        // A missing item counts as not shown, so EXPECT_FALSE on this also passes when the page
        // never created the item or the name is misspelt.
        QQuickItem* item = host->item(name);
        return item && item->isVisible();
    }
    QString text(const char* name) const {
        QQuickItem* item = host->item(name);
        // Returns a text that names the missing item, so a failed comparison says what was not
        // found instead of showing an empty string.
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }
    bool enabled(const char* name) const {
        QQuickItem* item = host->item(name);
        return item && item->isEnabled();
    }
    void toggleBridge(bool on) const {
        QQuickItem* row = host->item("usageBridgeToggle");
        // ASSERT_TRUE leaves only this function, so the test goes on with the switch untouched and
        // fails at its later checks as well.
        ASSERT_TRUE(row);
        QMetaObject::invokeMethod(row, "toggled", Q_ARG(bool, on));
    }
};

TEST(UsageSettingsPage, isTheUsagePageOfTheSettings) {
    EXPECT_TRUE(SettingsPageRegistry::source(SettingsPage::usage).toString().endsWith(QStringLiteral("/UsageSettingsPage.qml")));
}

TEST(UsageSettingsPage, showsItsSwitchesTheClaudeSectionAndWhatThisComputerHolds) {
    // No callback is passed, so the Claude folder is there but empty: no settings file, no
    // sessions and no accounts.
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
    // On a fresh page there is no failure to report, and without Codex meters or known folders
    // their sections stay away.
    EXPECT_FALSE(page.shown("usageBridgeFailure"));
    EXPECT_EQ(page.text("usageNoClaudeAccounts"), "No Claude sessions found on this computer yet.");
    EXPECT_FALSE(page.shown("usageCodexSection"));
    EXPECT_FALSE(page.shown("usageEnvironmentsSection"));
    page.host->grab(QStringLiteral("settings-usage-fresh"));

    // The setting is changed behind the page's back, so this also checks that the page follows it.
    // Refreshing while idle has no meaning without meters, so its switch is disabled.
    page.settings.defaults->set(false, "showUsageStats");
    page.settle();
    EXPECT_EQ(page.text("usageNoClaudeAccounts"), "Usage meters are off, so this computer was not scanned.");
    EXPECT_FALSE(page.enabled("settingsToggle_usageRefreshIdle"));
}

TEST(UsageSettingsPage, theBridgeSwitchWaitsForClaudeCode) {
    // The setting is off before the page loads, so the bridge switch must be disabled from the
    // first drawing, with the reason beside it.
    UsagePage page([](UsagePage& before) { before.settings.defaults->set(false, "cli_enabled_claude"); });
    EXPECT_FALSE(page.enabled("usageBridgeToggle"));
    EXPECT_EQ(page.text("usageBridgeNeedsClaude"), "Turn on Claude Code above first.");
}

TEST(UsageSettingsPage, anUnreadableClaudeSettingsFileFailsTheSwitchAndStaysByteForByte) {
    // A lone brace is not valid JSON, so the edit has to be refused and the file left exactly as
    // it was.
    UsagePage page([](UsagePage& before) { before.home.write(".claude/settings.json", "{"); });
    page.toggleBridge(true);
    page.settle();
    EXPECT_EQ(page.text("usageBridgeFailure"),
              "Couldn't edit Claude Code's settings — the file is not valid JSON. Fix it and try again.");
    // The failure leaves the bridge off, yet the offer counts as made and answered, because the
    // user did use the switch.
    EXPECT_FALSE(page.settings.defaults->boolForKey(UsageBridgeConsent::enabledKey));
    EXPECT_TRUE(page.settings.defaults->boolForKey(UsageBridgeConsent::offerDoneKey));
    EXPECT_TRUE(page.settings.defaults->boolForKey(UsageBridgeConsent::offerAnsweredKey));
    EXPECT_EQ(FileContents::read(page.home.path() + "/.claude/settings.json"), bytesOf("{"));
    EXPECT_TRUE(page.enabled("usageBridgeToggle")) << "the switch is free again once its consent answered";
    page.host->grab(QStringLiteral("settings-usage-bridge-failed"));

    // Repairs the file and tries again on the same page, so the earlier failure is still showing
    // when the second attempt starts.
    page.home.write(".claude/settings.json", "{}");
    page.toggleBridge(true);
    page.settle();
    EXPECT_FALSE(page.shown("usageBridgeFailure")) << "a later success clears the footnote";
    EXPECT_TRUE(page.settings.defaults->boolForKey(UsageBridgeConsent::enabledKey));
    EXPECT_EQ(page.text("usageStatusLineNote"), "Skerrow added a status line to Claude Code's settings: it shows your usage.");
}

// The items of that name under `root` that show.
std::vector<QQuickItem*> shownWithin(QQuickItem* root, const QString& name) {
    // Walks the visual tree depth first and puts a parent before its children, so the results keep
    // the order of the child items. A null root gives an empty list, which spares callers a check
    // after a failed lookup.
    std::vector<QQuickItem*> found;
    if (!root) return found;
    for (QQuickItem* child : root->childItems()) {
        // Skips the whole branch below a hidden item, as nothing in it can be seen.
        if (!child->isVisible()) continue;
        if (child->objectName() == name) found.push_back(child);
        // Searches below a match too, so nested items with the same name are all counted.
        const std::vector<QQuickItem*> deeper = shownWithin(child, name);
        found.insert(found.end(), deeper.begin(), deeper.end());
    }
    return found;
}

QStringList textsWithin(QQuickItem* root, const char* name) {
    QStringList texts;
    for (QQuickItem* item : shownWithin(root, QString::fromLatin1(name))) texts.push_back(item->property("text").toString());
    return texts;
}

// A fixed present for the store's clock, so ages and reset times come out the same on each run.
const TimePoint storeNow = TimePoint{} + 1'800'000'000s;

// Builds a meter with only a provider, a key and a folder. Email, tier, windows and tokens are
// left at their defaults for the test to fill in.
AccountMeter account(MeterProvider provider, std::string key) {
    AccountMeter made;
    made.provider = provider;
    made.accountKey = std::move(key);
    made.environmentDirs = {"/home/someone/.claude"};
    return made;
}

// Gives a meter its limit readings. An absent value leaves that window unset, which is different
// from a window with 0 used.
AccountMeter withWindows(AccountMeter meter, std::optional<std::int64_t> fiveHourUsed, std::optional<std::int64_t> weekUsed,
                         std::chrono::seconds age) {
    RateWindows windows;
    if (fiveHourUsed) windows.fiveHour = RateWindow{*fiveHourUsed, storeNow + 2h, 300};
    if (weekUsed) windows.sevenDay = RateWindow{*weekUsed, storeNow + 72h, 10080};
    meter.windows = windows;
    // The age is counted back from the fixed clock: with 601s the reading was fetched 601 seconds
    // before storeNow.
    meter.fetchedAt = storeNow - age;
    return meter;
}

// The page over a real store whose meters the test sets, once the store's own readings of the
// temporary home have landed.
struct UsagePageOverAStore {
    testing::TemporaryHome home{"torvel-usage-page-store"};
    testing::TemporarySettings settings;
    std::unique_ptr<AppState> store;
    std::unique_ptr<testing::QuickViewHost> host;

    UsagePageOverAStore() {
        // The defaults and the folder have to be set before the AppState is made, so that the
        // store starts out on the temporary home.
        SettingsManager::registerDefaults(*settings.defaults);
        std::filesystem::create_directories(home.path() + "/.claude");
        settings.defaults->set(home.path() + "/.claude", ClaudeConfigPaths::preferenceKey);
        store = std::make_unique<AppState>();
        // Replaces the store's outside sources: time stands still, the one live folder is the
        // temporary one, and Codex reports no folders. Sessions on the machine that runs the tests
        // therefore cannot add accounts.
        store->usage().limitsClock = [] { return storeNow; };
        store->usage().liveConfigDirs = [this] { return std::vector<std::string>{home.path() + "/.claude"}; };
        store->usage().codexSignals = [](TimePoint) { return std::vector<AccountUsageReader::DirSignals>{}; };
        // The page finds its store through the shared controller, so this must be set before the
        // page is loaded on the next line.
        SettingsWindowController::shared().appState = store.get();
        host = std::make_unique<testing::QuickViewHost>(QStringLiteral("Torvel.SettingsUI"), QStringLiteral("UsageSettingsPage.qml"),
                                                        QVariantMap(), QColor(244, 244, 245), QSize(600, 1400));
        // Waits until neither a scan nor a limits refresh is running, since a late result could
        // replace the meters a test has set. EXPECT is used because ASSERT cannot return from a
        // constructor; a timeout is reported and construction goes on.
        EXPECT_TRUE(testing::runEventLoopUntil(
            [this] {
                const UsageRefreshSchedule& schedule = store->usage().refreshSchedule();
                return !schedule.scanInFlight() && !schedule.limitsRefreshInFlight();
            },
            10));
        settle();
    }
    // Takes the page down first, while the store is still alive, then clears the shared pointer so
    // that the next test does not find a destroyed store. The store itself goes afterwards with
    // the members.
    ~UsagePageOverAStore() {
        host.reset();
        SettingsWindowController::shared().appState = nullptr;
    }
    void settle() const {
        for (int round = 0; round < 3; ++round) {
            UsageBridgeConsentQueue::shared().waitUntilIdle();
            testing::runEventLoopFor(0.05);
        }
        host->settle();
    }
    // Replaces the store's whole list of meters, so an account left out of the next call
    // disappears from the page.
    void show(std::vector<AccountMeter> meters) const {
        store->usage().setAccountMeters(std::move(meters));
        settle();
    }
    QQuickItem* section(const std::string& name) const { return host->item(name.c_str()); }
    QString text(const char* name) const {
        QQuickItem* item = host->item(name);
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }
    bool shown(const std::string& name) const {
        QQuickItem* item = section(name);
        return item && item->isVisible();
    }
    // Expects exactly one label in the section. With none or several it returns the count, such as
    // "<2 labels>", which then shows up in the failed comparison.
    QString label(QQuickItem* accountSection) const {
        const QStringList labels = textsWithin(accountSection, "usageAccountLabel");
        return labels.size() == 1 ? labels.front() : QStringLiteral("<%1 labels>").arg(labels.size());
    }
};

TEST(UsageSettingsPageOverAStore, eachClaudeAccountShowsItsHeaderOverItsWindowsTokensAndNotes) {
    UsagePageOverAStore page;
    // A reading 601 seconds old is just past ten minutes, so it gets the note "Read 10 m ago"; the
    // last test shows that 600 seconds gives none. The weekly window is left out to show that one
    // window can stand alone.
    AccountMeter counted = withWindows(account(MeterProvider::claude, "uuid-ann"), 42, std::nullopt, 601s);
    counted.email = "ann@example.com";
    counted.tierLabel = "Max";
    // Tokens appear only when they were counted. The five-hour pair reads "1.5K / 2K" from 1500 in
    // and 2000 out, and the weekly pair, never set, reads "0 / 0" instead of being hidden.
    counted.tokensCounted = true;
    counted.fiveHourTokens.inputTokens = 1500;
    counted.fiveHourTokens.outputTokens = 2000;
    AccountMeter signedOut = account(MeterProvider::claude, "/home/someone/.claude-old");
    // The email is present but empty; with the signed-out flag the label becomes "Signed out".
    signedOut.email = "";
    signedOut.isSignedOut = true;
    page.show({counted, signedOut});

    EXPECT_FALSE(page.shown("usageNoClaudeAccounts")) << "a Claude meter means no note";
    QQuickItem* ann = page.section("usageClaudeAccount_uuid-ann");
    QQuickItem* old = page.section("usageClaudeAccount_/home/someone/.claude-old");
    // Both pointers are used right below, so a missing section has to stop the test here.
    ASSERT_TRUE(ann && old);
    EXPECT_LT(ann->y(), old->y()) << "the store's order";
    EXPECT_EQ(page.label(ann), "ann@example.com");
    EXPECT_EQ(textsWithin(ann, "usageAccountTier"), QStringList{"Max"});
    EXPECT_EQ(page.label(old), "Signed out");
    EXPECT_TRUE(textsWithin(old, "usageAccountTier").isEmpty()) << "no plan, no tier text";

    EXPECT_EQ(shownWithin(ann, "usageWindowRow").size(), 1u) << "only the five-hour window has a reading";
    EXPECT_TRUE(shownWithin(ann, "usageLimitsAbsent").empty());
    const std::vector<QQuickItem*> tokens = shownWithin(ann, "usageTokenValue");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0]->property("text").toString(), "1.5K / 2K");
    EXPECT_EQ(tokens[1]->property("text").toString(), "0 / 0");
    // Compares the family with the font book's own answer, so the check holds whichever monospaced
    // font the machine provides.
    EXPECT_EQ(tokens[0]->property("font").value<QFont>().family(), TorvelFontBook::monospacedFont(12, QFont::Normal).family());
    EXPECT_EQ(textsWithin(ann, "usageAccountNote"),
              QStringList{"Read 10 m ago — refreshes while a session for this account is active."})
        << "the age is told against the store's clock";

    // With no windows at all the section shows one line of explanation in place of the rows, and
    // since the bridge is off that line points to its switch.
    EXPECT_TRUE(shownWithin(old, "usageWindowRow").empty());
    EXPECT_EQ(textsWithin(old, "usageLimitsAbsent"),
              QStringList{"Turn on «Read usage from Claude Code's status line» to see the 5-hour and weekly meters."});
    EXPECT_TRUE(shownWithin(old, "usageTokenValue").empty()) << "tokens not counted";
    EXPECT_FALSE(page.shown("usageCodexSection"));
    QQuickItem* environments = page.section("usageEnvironmentsSection");
    ASSERT_TRUE(environments && environments->isVisible()) << "the store read the home's one folder";
    EXPECT_EQ(textsWithin(environments, "settingsSectionTitle"), QStringList{"Logged in on this computer"});
    EXPECT_EQ(textsWithin(environments, "usageEnvironmentValue"), QStringList{"Not logged in"});
    page.host->grab(QStringLiteral("settings-usage-two-claude-accounts"));

    // The rows follow the switches the section does not own.
    page.settings.defaults->set(true, "usageShowsUsed");
    page.settings.defaults->set(true, UsageBridgeConsent::enabledKey);
    page.settle();
    // Looks the sections up again, because the page may have rebuilt them after the settings
    // changed and the old pointers could be stale.
    ann = page.section("usageClaudeAccount_uuid-ann");
    old = page.section("usageClaudeAccount_/home/someone/.claude-old");
    const std::vector<QQuickItem*> readings = shownWithin(ann, "usageWindowReading");
    ASSERT_EQ(readings.size(), 1u);
    // The meter itself has not changed: 42 used now reads "42%", where the page would otherwise
    // count what is left.
    EXPECT_EQ(readings[0]->property("value").toMap()["percentageText"].toString(), "42%") << "used instead of left";
    EXPECT_EQ(textsWithin(old, "usageLimitsAbsent"),
              QStringList{"No limits yet. Claude Code sends them on Pro and Max plans while a session runs."});
    // Token counts are plain amounts, so switching between used and left does not touch them.
    EXPECT_EQ(textsWithin(ann, "usageTokenValue"), (QStringList{"1.5K / 2K", "0 / 0"}));
}

TEST(UsageSettingsPageOverAStore, oneCodexAccountIsTheCodexSectionAndTwoFollowATitledOne) {
    UsagePageOverAStore page;
    AccountMeter first = withWindows(account(MeterProvider::codex, "codex-account:one"), 30, 10, 60s);
    // Both windows are set this time, so two rows are expected below.
    first.tierLabel = "Plus";
    first.environmentDirs = {"/home/someone/.codex"};
    first.sourceDirs = first.environmentDirs;
    page.show({first});

    QQuickItem* codex = page.section("usageCodexSection");
    ASSERT_TRUE(codex && codex->isVisible());
    EXPECT_TRUE(textsWithin(codex, "settingsSectionTitle").isEmpty()) << "headed by the account, not by \"Codex\"";
    // The expected label comes from the reader itself, so this checks that the page shows that
    // label and not how it is worded.
    EXPECT_EQ(page.label(codex), QString::fromStdString(AccountUsageReader::label(first, L10nPanelStrings())));
    EXPECT_EQ(textsWithin(codex, "usageAccountTier"), QStringList{"Plus"});
    EXPECT_EQ(textsWithin(codex, "usageAccountSectionNote"),
              QStringList{"Codex writes its limits into its own session files. Nothing to turn on."});
    EXPECT_EQ(shownWithin(codex, "usageWindowRow").size(), 2u) << "its rows follow the note";
    // A single account is drawn inside the Codex section, so no section of its own may exist
    // beside it.
    EXPECT_EQ(page.host->items("usageCodexAccount_codex-account:one").size(), 0u);
    EXPECT_EQ(page.text("usageNoClaudeAccounts"), "No Claude sessions found on this computer yet.")
        << "a Codex meter is no Claude meter";

    // The second account has a folder but no windows, so it gets the text for a missing limit.
    // That text is Codex's own and does not mention the status line switch.
    AccountMeter second = account(MeterProvider::codex, "codex-account:two");
    second.environmentDirs = {"/home/someone/.codex-work"};
    second.sourceDirs = second.environmentDirs;
    page.show({first, second});
    // With two accounts the layout changes: the section takes the title "Codex" and keeps the
    // shared note, while labels and window rows move to one section per account.
    codex = page.section("usageCodexSection");
    EXPECT_EQ(textsWithin(codex, "settingsSectionTitle"), QStringList{"Codex"});
    EXPECT_EQ(textsWithin(codex, "usageAccountSectionNote").size(), 1);
    EXPECT_TRUE(shownWithin(codex, "usageAccountLabel").empty());
    EXPECT_TRUE(shownWithin(codex, "usageWindowRow").empty()) << "the titled section holds the note only";
    QQuickItem* one = page.section("usageCodexAccount_codex-account:one");
    QQuickItem* two = page.section("usageCodexAccount_codex-account:two");
    ASSERT_TRUE(one && two);
    // Compares vertical positions, as the order on the page is what matters: the titled section,
    // then the accounts in the store's order.
    EXPECT_LT(codex->y(), one->y());
    EXPECT_LT(one->y(), two->y());
    EXPECT_EQ(shownWithin(one, "usageWindowRow").size(), 2u);
    EXPECT_EQ(textsWithin(two, "usageLimitsAbsent"), QStringList{"No limit reported yet."});
    // The note is about Codex as a whole, so it must not be repeated under each account.
    EXPECT_TRUE(textsWithin(one, "usageAccountSectionNote").isEmpty());
    page.host->grab(QStringLiteral("settings-usage-two-codex-accounts"));

    // An empty list must remove the sections that were just drawn, not only keep them from
    // appearing on a fresh page.
    page.show({});
    EXPECT_FALSE(page.shown("usageCodexSection")) << "no Codex meter, no Codex block";
    EXPECT_TRUE(page.host->items("usageCodexAccount_codex-account:one").empty());
}

TEST(UsageSettingsPageOverAStore, anAccountsNotesFollowTheAgeInOrderAndNameThisComputer) {
    UsagePageOverAStore page;
    // This account has no reading, so there is no age to tell and its only note is that nobody is
    // signed in to it here.
    AccountMeter nowhere = account(MeterProvider::claude, "uuid-nowhere");
    nowhere.email = "nowhere@example.com";
    nowhere.signedInNowhere = true;
    // Two notes apply here: the reading is two hours old and checks are off in the folder. The
    // list below fixes their order, age first.
    AccountMeter checksOff = withWindows(account(MeterProvider::claude, "uuid-off"), 10, 20, 2h);
    checksOff.email = "off@example.com";
    checksOff.usageChecksOff = true;
    // Exactly 600 seconds is still fresh, so no age note is shown; one second more, as in the
    // first test over a store, brings it up.
    AccountMeter fresh = withWindows(account(MeterProvider::claude, "uuid-fresh"), 10, 20, 600s);
    fresh.email = "fresh@example.com";
    page.show({nowhere, checksOff, fresh});

    // Takes the wording of the age from the parser, so only the sentence around it is spelled out
    // here.
    const std::string age = AccountUsageParser::ageString(storeNow - 2h, storeNow, L10nPanelStrings());
    const struct {
        const char* key;
        QStringList notes;
    } cases[] = {
        {"usageClaudeAccount_uuid-nowhere", {"Not signed in on this computer"}},
        {"usageClaudeAccount_uuid-off",
         {QString::fromStdString("Read " + age + " ago — refreshes while a session for this account is active."),
          "Usage checks off in this folder"}},
        {"usageClaudeAccount_uuid-fresh", {}},
    };
    // The lists are compared whole, so an extra note fails as surely as a missing one. For the
    // fresh account a missing section would also give an empty list.
    for (const auto& c : cases) {
        EXPECT_EQ(textsWithin(page.section(c.key), "usageAccountNote"), c.notes) << c.key;
    }
}

} // namespace
} // namespace torvel
