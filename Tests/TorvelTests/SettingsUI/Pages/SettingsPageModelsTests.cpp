/*
 * Checks the models behind the settings pages for notifications, the island panel and the cards,
 * and the section for a desktop app, against a temporary settings store. A test either acts on a
 * model and reads the key back, or writes the key and reads the model. Outside facts such as
 * running apps, screens, reduced motion, installation and trust come from callables over local
 * variables, so a test changes them by assignment. Where a model keeps a result, a switch, a
 * refresh or a request has to follow before the new fact shows.
 */
#include "Torvel/SettingsUI/Pages/CardsPageModel.h"
#include "Torvel/SettingsUI/Pages/ClaudeAppMasterSectionModel.h"
#include "Torvel/ClaudeApp/ClaudechatAccessibilityHintModel.h"
#include "Torvel/SettingsUI/Pages/IslandPanelPageModel.h"
#include "Torvel/SettingsUI/Pages/NotificationsPageModel.h"

#include "Support/TemporarySettings.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/Settings/SettingsManager.h"
#include "Torvel/Platform/MotionPreference.h"
#include "Torvel/Shell/QuietState.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QVariantMap>

namespace torvel {
namespace {

// One page's world: a registered settings store in a temporary folder, seen through the window's
// one settings object, in English.
class PageModelTest : public ::testing::Test {
protected:
    // Runs before a page is built, so keys that a test leaves alone read as their registered
    // defaults.
    PageModelTest() { SettingsManager::registerDefaults(*settings.defaults); }

    // Looks in the dictionary of stored values and returns an empty optional for a missing key.
    // This tells a key that was not written from one written as false, which boolForKey cannot do.
    // Used as a condition, the result tests presence and not the value.
    std::optional<UserDefaults::Value> stored(const char* key) const {
        const UserDefaults::Dictionary written = settings.stored();
        const auto found = written.find(key);
        if (found == written.end()) return std::nullopt;
        return found->second;
    }
    static std::vector<QString> labels(const QVariantList& choices) {
        std::vector<QString> shown;
        for (const QVariant& choice : choices) shown.push_back(choice.toMap().value("label").toString());
        return shown;
    }
    // Fits numeric choices only: text that is no number converts to 0. The display test therefore
    // collects its values as strings.
    static std::vector<qlonglong> values(const QVariantList& choices) {
        std::vector<qlonglong> shown;
        for (const QVariant& choice : choices) shown.push_back(choice.toMap().value("value").toLongLong());
        return shown;
    }

    testing::TemporarySettings settings;
    // Shares its store with the tests' direct writes, so a page sees those writes and the tests
    // see what the page writes.
    UserSettings userSettings{settings.defaults};
    L10n l10n{[] { return std::vector<std::string>{"en"}; }};
};

class NotificationsPageModelTest : public PageModelTest {
protected:
    // Read afresh on each call of the callback below, so assigning to this set starts or stops an
    // app for the quiet state.
    std::set<std::string> running;
    // Uses the system clock, so tests with quiet hours run at the real time of day. The focus file
    // callback returns nothing, as if there were no file to read.
    QuietState quiet{QuietState::HostFacts{.clock = TorvelClock::system(),
                                           .readFocusFile = [] { return std::optional<Bytes>(); },
                                           .runningIdentifiers = [this] { return running; }}};
};

TEST_F(NotificationsPageModelTest, completionStyleIsReadOnceFromTheNewKeyOrTheOlderSwitch) {
    {
        // Without a settings object the page falls back to the expanding style.
        NotificationsPageModel page(&l10n, &quiet);
        EXPECT_EQ(page.completionStyle(), "expand");
        EXPECT_EQ(labels(page.completionChoices()).front(), "Open the panel for 5 seconds");
    }
    // The older switch is written before the page gets its settings, because the style is taken
    // over at that moment. With no value under the newer key, false here becomes "off".
    settings.defaults->set(false, "autoExpandOnCompletion");
    NotificationsPageModel page(&l10n, &quiet);
    page.setSettings(&userSettings);
    EXPECT_EQ(page.completionStyle(), "off");
    EXPECT_EQ(labels(page.completionChoices())[2], "Do nothing");

    page.chooseCompletionStyle("glance");
    EXPECT_EQ(settings.defaults->stringForKey("completionNotificationStyle"), "glance");
    EXPECT_EQ(page.completionStyle(), "glance");
    // Choosing a style writes the newer key and leaves the older switch at the false set above.
    EXPECT_EQ(settings.defaults->boolForKey("autoExpandOnCompletion"), false);
    // A stored style changed elsewhere does not move the picker of an open page.
    settings.defaults->set(std::string("expand"), "completionNotificationStyle");
    EXPECT_EQ(page.completionStyle(), "glance");
}

TEST_F(NotificationsPageModelTest, reminderOptionsAndTheQuietWindowFollowTheStore) {
    NotificationsPageModel page(&l10n, &quiet);
    page.setSettings(&userSettings);
    EXPECT_EQ(values(page.reminderChoices()), (std::vector<qlonglong>{0, 5, 10, 15, 30, 60}));
    EXPECT_EQ(labels(page.reminderChoices())[0], "Off");
    EXPECT_EQ(labels(page.reminderChoices())[2], "10 min");
    EXPECT_FALSE(page.reminderOn());
    int changes = 0;
    QObject::connect(&page, &NotificationsPageModel::changed, [&] { ++changes; });
    settings.defaults->set(std::int64_t{10}, "reminderDelayMinutes");
    // Lets queued notifications arrive before the signal count is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(page.reminderOn());
    EXPECT_GT(changes, 0);

    EXPECT_FALSE(page.quietHoursShown());
    const QVariantMap window = page.quietWindow();
    EXPECT_EQ(window.value("quietHoursStartHour").toInt(), 22);
    EXPECT_EQ(window.value("quietHoursEndHour").toInt(), 8);
    EXPECT_EQ(window.value("quietHoursEndMinute").toInt(), 0);
    // Times are kept as minutes since midnight: 7 * 60 + 30 = 450.
    page.setTime("quietHoursEnd", 7, 30);
    EXPECT_EQ(settings.defaults->integerForKey("quietHoursEnd"), 450);
    // This key is not one of the quiet window's times, so the call is ignored. If it were
    // accepted, 1:00 would turn the stored 10 into 60.
    page.setTime("reminderDelayMinutes", 1, 0);
    EXPECT_EQ(settings.defaults->integerForKey("reminderDelayMinutes"), 10);
}

TEST_F(NotificationsPageModelTest, muteSwitchesRecomputeTheQuietLineInItsFixedOrder) {
    NotificationsPageModel page(&l10n, &quiet);
    page.setSettings(&userSettings);
    page.appear();
    EXPECT_TRUE(page.focusNoteShown());
    EXPECT_EQ(page.quietNowLine(), "");

    // Set before the switch is turned on, as it is the switch that makes the page work out its
    // line again.
    running = {"us.zoom.xos"};
    page.setMuteSwitch("quietWhileScreenShared", true);
    EXPECT_EQ(page.quietNowLine(), "Quiet right now — a screen-sharing app is running");
    // Quiet hours that cover the whole day: a start later than the end spans midnight.
    settings.defaults->set(std::int64_t{1}, "quietHoursStart");
    settings.defaults->set(std::int64_t{0}, "quietHoursEnd");
    // Comes after both bounds are stored, so that the line is worked out with them in place. Quiet
    // hours are named first although they were switched on second: the order is fixed and does not
    // follow the clicks.
    page.setMuteSwitch("quietHoursEnabled", true);
    EXPECT_EQ(page.quietNowLine(), "Quiet right now — quiet hours · a screen-sharing app is running");
    EXPECT_TRUE(settings.defaults->boolForKey("quietHoursEnabled"));

    page.setMuteSwitch("quietHoursEnabled", false);
    page.setMuteSwitch("quietWhileScreenShared", false);
    EXPECT_EQ(page.quietNowLine(), "");
    // The sound key is no mute switch, so the call must leave the store without an entry for it.
    page.setMuteSwitch("soundEnabled", false);
    EXPECT_FALSE(stored("soundEnabled"));
}

// Supplies the screens that a page asks for, with the first one as the main screen and none when
// the list is empty. The callbacks keep a pointer to this object, so it has to outlive the pages
// built from its services.
struct FakeScreens {
    std::vector<PanelScreen> screens;

    IslandPanelPageModel::Services services(L10n* l10n) const {
        IslandPanelPageModel::Services services;
        services.l10n = l10n;
        services.screens = [this] { return screens; };
        services.mainScreen = [this]() -> std::optional<PanelScreen> {
            if (screens.empty()) return std::nullopt;
            return screens.front();
        };
        return services;
    }
};

// Sets just the name and the frame. The remaining fields keep their defaults, which the preview
// test counts on for a screen without a notch.
PanelScreen screenNamed(std::string name, double width) {
    PanelScreen screen;
    screen.name = std::move(name);
    screen.frame = QRectF(0, 0, width, 900);
    return screen;
}

TEST_F(PageModelTest, islandSlidersStoreRoundedValuesOnlyWhenTheyChange) {
    FakeScreens screens;
    IslandPanelPageModel page(screens.services(&l10n));
    page.setSettings(&userSettings);
    EXPECT_EQ(page.widthScaleLabel(), "100%");
    // Widths go to whole percent, with halves rounded up: 127.6 becomes 128, and 100.5 below
    // becomes 101.
    page.moveWidthSlider(127.6);
    EXPECT_EQ(settings.defaults->integerForKey("collapsedWidthScale"), 128);
    EXPECT_EQ(page.widthScaleLabel(), "128%");
    page.moveWidthSlider(100.5);
    EXPECT_EQ(page.widthScaleLabel(), "101%");

    EXPECT_EQ(page.openDelayLabel(), "0.2 s");
    // Delays go to tenths of a second: 0.04 becomes 0.0, which is labelled as a word instead of a
    // number, and 0.25 below becomes 0.3.
    page.moveDelaySlider("hoverOpenDelay", 0.04);
    EXPECT_EQ(settings.defaults->doubleForKey("hoverOpenDelay"), 0.0);
    EXPECT_EQ(page.openDelayLabel(), "Instant");
    page.moveDelaySlider("hoverCollapseDelay", 0.25);
    EXPECT_DOUBLE_EQ(settings.defaults->doubleForKey("hoverCollapseDelay"), 0.3);

    // Values written elsewhere are shown clamped and left as they are until a slider moves.
    settings.defaults->set(1.5, "hoverOpenDelay");
    // Text where a number belongs must not break the label, which then reads 0.2 s.
    settings.defaults->set(std::string("soon"), "hoverCollapseDelay");
    EXPECT_EQ(page.openDelay(), 1.0);
    EXPECT_EQ(page.openDelayLabel(), "1.0 s");
    EXPECT_EQ(page.collapseDelayLabel(), "0.2 s");
    EXPECT_EQ(settings.defaults->doubleForKey("hoverOpenDelay"), 1.5);

    // A move that rounds to what is stored writes nothing, so no observer hears of it.
    int heard = 0;
    const auto observation = settings.defaults->observe("collapsedWidthScale", [&](const auto&) { ++heard; });
    page.moveWidthSlider(101.3);
    page.moveDelaySlider("hoverOpenDelay", 0.02);
    EXPECT_EQ(heard, 0);
    // The earlier 101.3 rounds to the 101 already stored and stays silent, while 101.6 rounds to
    // 102 and is the first width change the observer hears.
    page.moveWidthSlider(101.6);
    EXPECT_EQ(heard, 1);
}

TEST_F(PageModelTest, displaysDraggingHapticsAndDensityWriteTheirKeys) {
    // The order matters, because a choice is stored as "screen_" plus the position in this list.
    // The eDP name is shown as the built-in display, the HDMI one under its own name.
    FakeScreens screens{{screenNamed("eDP-1", 1440), screenNamed("HDMI-1", 1920)}};
    IslandPanelPageModel page(screens.services(&l10n));
    page.setSettings(&userSettings);
    EXPECT_EQ(labels(page.displayChoices()), (std::vector<QString>{"Auto", "Built-in Display", "HDMI-1"}));
    // Hides the fixture's helper of the same name, which is why the call further down is written
    // with this->.
    std::vector<QString> stored;
    for (const QVariant& choice : page.displayChoices()) stored.push_back(choice.toMap().value("value").toString());
    EXPECT_EQ(stored, (std::vector<QString>{"auto", "screen_0", "screen_1"}));
    page.chooseDisplay("screen_1");
    EXPECT_EQ(settings.defaults->stringForKey("displayChoice"), "screen_1");

    // An offset from an earlier drag must survive turning dragging on; turning it off puts the
    // panel back to 0.
    settings.defaults->set(37.0, "panelHorizontalOffset");
    page.setHorizontalDrag(true);
    EXPECT_EQ(settings.defaults->doubleForKey("panelHorizontalOffset"), 37.0);
    page.setHorizontalDrag(false);
    EXPECT_FALSE(settings.defaults->boolForKey("allowHorizontalDrag"));
    // Reads the stored entry itself, so the test proves that 0.0 was written and not that the key
    // is missing.
    const auto offset = this->stored("panelHorizontalOffset");
    ASSERT_TRUE(offset && offset->as<double>());
    EXPECT_EQ(*offset->as<double>(), 0.0);

    EXPECT_EQ(values(page.maxVisibleChoices()), (std::vector<qlonglong>{3, 5, 8, 10, 99}));
    EXPECT_EQ(labels(page.maxVisibleChoices()).back(), "Up to 99");

    EXPECT_FALSE(page.hapticAvailable());
    settings.defaults->set(true, "hapticOnHover");
    settings.defaults->set(std::int64_t{7}, "hapticIntensity");
    EXPECT_EQ(page.hapticLevel(), 0) << "with no feedback to play the picker shows Off, whatever is stored";
    IslandPanelPageModel::Services withFeedback = screens.services(&l10n);
    withFeedback.hapticAvailable = true;
    IslandPanelPageModel feeling(withFeedback);
    feeling.setSettings(page.settings());
    // The stored 7 lies above the highest level, so the picker shows 3.
    EXPECT_EQ(feeling.hapticLevel(), 3);
    page.chooseHaptic(2);
    EXPECT_EQ(settings.defaults->integerForKey("hapticIntensity"), 2);
    // A level outside the range is ignored and not clamped: the 2 chosen before stays.
    page.chooseHaptic(9);
    EXPECT_EQ(settings.defaults->integerForKey("hapticIntensity"), 2);

    EXPECT_TRUE(page.detailedDensity());
    page.chooseDensity(false);
    EXPECT_FALSE(settings.defaults->boolForKey("showToolStatus"));
    EXPECT_FALSE(page.detailedDensity());
}

TEST_F(PageModelTest, previewScaleUsesTheMainScreenOrTheFallbackGeometry) {
    FakeScreens none;
    IslandPanelPageModel fallback(none.services(&l10n));
    fallback.setSettings(&userSettings);
    // 1440 pt with a 200 pt notch: the widest island is 406 pt.
    EXPECT_DOUBLE_EQ(fallback.previewIslandWidth(true, 100), 406);
    EXPECT_DOUBLE_EQ(fallback.previewIslandWidth(false, 100), 280);
    // The first argument is the width available, of which 40 is margin. The remaining 304.5 over
    // the widest island of 406 gives 0.75.
    EXPECT_DOUBLE_EQ(fallback.previewScale(40 + 304.5, 100), 0.75);
    // With no width yet the scale is 1, not zero or a negative number.
    EXPECT_DOUBLE_EQ(fallback.previewScale(0, 100), 1);

    FakeScreens flat{{screenNamed("DP-1", 2000)}};
    IslandPanelPageModel page(flat.services(&l10n));
    // A screen without a notch: the tool part is 4 % of its width and the island may be
    // narrower than the notch-sized gap.
    EXPECT_LT(page.previewIslandWidth(false, 50), page.previewIslandWidth(false, 100));
    // 4 % of 2000 is 80, the whole difference between the island with and without its tool part.
    EXPECT_DOUBLE_EQ(page.previewIslandWidth(true, 100) - page.previewIslandWidth(false, 100), 80);
}

TEST_F(PageModelTest, cardsPickersAddTheStoredTimeoutAndTabSwitchesKeepTheSelectionVisible) {
    CardsPageModel page(&l10n, nullptr);
    page.setSettings(&userSettings);
    EXPECT_EQ(values(page.cleanupChoices()).size(), 9u);
    // 45 is not among the nine fixed choices, so the picker adds it at the end; otherwise it would
    // have no entry for the value in force. Whole hours get the shorter label, so 180 reads as 3
    // h, and a negative value adds nothing.
    settings.defaults->set(std::int64_t{45}, "sessionTimeout");
    EXPECT_EQ(values(page.cleanupChoices()).size(), 10u);
    EXPECT_EQ(labels(page.cleanupChoices()).back(), "45 min");
    settings.defaults->set(std::int64_t{180}, "sessionTimeout");
    EXPECT_EQ(labels(page.cleanupChoices()).back(), "3 h");
    settings.defaults->set(std::int64_t{-1}, "sessionTimeout");
    EXPECT_EQ(values(page.cleanupChoices()).size(), 9u);

    EXPECT_EQ(labels(page.textSizeChoices()), (std::vector<QString>{"10 pt", "11 pt (default)", "12 pt", "13 pt"}));
    EXPECT_EQ(values(page.replyLineChoices()), (std::vector<qlonglong>{1, 2, 3, 5, 0}));
    EXPECT_EQ(labels(page.replyLineChoices()).front(), "1 line (default)") << "one form marks every default";
    EXPECT_EQ(values(page.archiveChoices()), (std::vector<qlonglong>{24, 48, 72, 168, 0}));

    EXPECT_EQ(page.conversationMode(), "arrow");
    page.chooseConversationMode("arrowOrHover");
    EXPECT_TRUE(settings.defaults->boolForKey("conversationWellHover"));
    EXPECT_EQ(page.conversationMode(), "arrowOrHover");
    page.chooseConversationMode("off");
    EXPECT_EQ(page.conversationMode(), "off");

    // Selects the tab that is about to be hidden. Hiding its chip has to move the selection
    // elsewhere, or the panel would stay on a tab without a chip.
    settings.defaults->set(std::string("pending"), "panelTabSelection");
    page.setTabChip("panelChipPending", false);
    EXPECT_FALSE(settings.defaults->boolForKey("panelChipPending"));
    EXPECT_NE(settings.defaults->stringForKey("panelTabSelection"), "pending");
    // This key belongs to another switch with its own setter, so the chip setter must refuse it
    // and write nothing.
    page.setTabChip("tabResidueVisible", true);
    EXPECT_FALSE(stored("tabResidueVisible"));
}

TEST_F(PageModelTest, cardsTabSwitchesShowTheStoredValuesAndFollowWritesFromElsewhere) {
    CardsPageModel page(&l10n, nullptr);
    page.setSettings(&userSettings);
    EXPECT_TRUE(page.chipPending());
    EXPECT_TRUE(page.chipDone());
    EXPECT_TRUE(page.chipParked());
    EXPECT_FALSE(page.showTabResidue());

    int changes = 0;
    QObject::connect(&page, &CardsPageModel::changed, [&] { ++changes; });
    // No event loop runs after this write, so both the new value and the signal have to be there
    // at once.
    settings.defaults->set(false, "panelChipDone");
    EXPECT_FALSE(page.chipDone());
    EXPECT_GT(changes, 0);
    page.setShowTabResidue(true);
    EXPECT_TRUE(settings.defaults->boolForKey("tabResidueVisible"));
    EXPECT_TRUE(page.showTabResidue());
}

TEST_F(PageModelTest, sampleCardReadsThreeMinutesOnOpusAndStopsEasingWithReducedMotion) {
    EXPECT_EQ(CardsPageModel::sampleAge(), "3m");
    EXPECT_EQ(CardsPageModel::sampleModelTag(), "OPUS");
    // Captured by reference, but the preference looks at it again only on refresh, so flipping it
    // must be followed by that call.
    bool reduce = false;
    MotionPreference motion([&] {
        MotionPreferenceRule::Sources sources;
        sources.variable = reduce ? std::optional<std::string>("1") : std::nullopt;
        return sources;
    });
    CardsPageModel page(&l10n, &motion);
    EXPECT_EQ(page.previewAnimationMilliseconds(), 250);
    reduce = true;
    motion.refresh();
    EXPECT_EQ(page.previewAnimationMilliseconds(), 0);
}

TEST_F(PageModelTest, claudeAppSectionWritesOnlyOnTheUsersToggleAndNeverWithoutTheApp) {
    bool installed = false;
    ClaudeAppMasterSectionModel::Services services{.l10n = &l10n, .host = [&] {
        InstallerHost host;
        host.defaults = settings.defaults;
        host.claudeDesktopInstalled = installed;
        return host;
    }};
    ClaudeAppMasterSectionModel absent(services);
    EXPECT_FALSE(absent.exists());
    EXPECT_EQ(absent.text("not_detected"), "Not detected");
    // Without the app a toggle must leave both keys unwritten, not store false in them.
    absent.toggle(false);
    EXPECT_FALSE(stored("cli_enabled_cowork"));
    EXPECT_FALSE(stored("cli_enabled_claudechat"));

    installed = true;
    // One key on and one off reads as disabled, since the section counts as enabled only with both
    // on. Showing it must not even them out; the user's toggle then writes both.
    settings.defaults->set(true, "cli_enabled_cowork");
    settings.defaults->set(false, "cli_enabled_claudechat");
    ClaudeAppMasterSectionModel section(services);
    EXPECT_TRUE(section.exists());
    EXPECT_FALSE(section.enabled());
    section.appear();
    EXPECT_FALSE(settings.defaults->boolForKey("cli_enabled_claudechat"));
    section.toggle(true);
    EXPECT_TRUE(section.enabled());
    EXPECT_TRUE(settings.defaults->boolForKey("cli_enabled_cowork"));
    EXPECT_TRUE(settings.defaults->boolForKey("cli_enabled_claudechat"));
}

// The hint shows only while the app is there, followed and not trusted; a trust granted meanwhile
// hides it on the next reading.
TEST_F(PageModelTest, claudeAppTrustHintShowsOnlyWhileFollowingAnUntrustedApp) {
    bool trusted = false;
    // Both trust callbacks read the local flag, so setting it plays the part of the user granting
    // access.
    AccessibilityTrustSeams seams{[&] { return trusted; }, [&] { return trusted; }, [](const std::string&) {}, false};
    ClaudechatAccessibilityHintModel hint(seams, settings.defaults);
    bool installed = false;
    ClaudeAppMasterSectionModel::Services services{.l10n = &l10n,
                                                   .host =
                                                       [&] {
                                                           InstallerHost host;
                                                           host.defaults = settings.defaults;
                                                           host.claudeDesktopInstalled = installed;
                                                           return host;
                                                       },
                                                   .hint = &hint};
    ClaudeAppMasterSectionModel absent(services);
    EXPECT_FALSE(absent.hintShown());

    installed = true;
    ClaudeAppMasterSectionModel section(services);
    // Neither key has been written in this test, so following the app is on by default.
    EXPECT_TRUE(section.enabled());
    EXPECT_TRUE(section.hintShown());
    section.toggle(false);
    EXPECT_FALSE(section.hintShown());
    section.toggle(true);
    EXPECT_TRUE(section.hintShown());

    int changes = 0;
    QObject::connect(&section, &ClaudeAppMasterSectionModel::stateChanged, [&] { ++changes; });
    trusted = true;
    // The request reads the trust again, and the change reaches the section as a single signal.
    // The refresh below finds nothing new and must not add a second one.
    section.requestAccess();
    EXPECT_TRUE(hint.trusted());
    EXPECT_FALSE(section.hintShown());
    EXPECT_EQ(changes, 1);
    hint.refresh();
    EXPECT_EQ(changes, 1);
    // The shared instance does not use the callbacks above, so its answer is checked separately.
    EXPECT_TRUE(ClaudechatAccessibilityHintModel::shared().trusted());
}

} // namespace
} // namespace torvel
