/*
 * Loads settings pages from QML into an offscreen window and checks that what they draw agrees
 * with what the settings store holds, in both directions. A test writes a key or works a control,
 * lets the host settle or runs the event loop until an animated value arrives, then reads item
 * properties or the store again. Each page gets its own temporary store, with defaults registered
 * before the page is built, so tests do not see each other's settings. The language and the
 * shortcut run center are process-wide, so tests that change them put them back at the end.
 * Screenshots are taken on the way.
 */
#include "Support/EventLoop.h"
#include "Support/QuickViewHost.h"
#include "Support/TemporarySettings.h"
#include "Torvel/AppIntents/ShortcutRunCenter.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/Settings/SettingsManager.h"
#include "Torvel/SettingsUI/SettingsNavigation.h"
#include "Torvel/SettingsUI/SettingsShellModel.h"
#include "TorvelCore/SettingsUI/AdvancedSettingsRules.h"
#include "TorvelCore/SettingsUI/SettingsWindowSize.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QGuiApplication>
#include <QStyleHints>
#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

namespace torvel {
namespace {

// One settings page drawn offscreen over a fresh, registered settings store, found by object
// names; its grabs are kept as artefacts.
class SettingsPageView : public ::testing::Test {
protected:
    // The order matters: defaults are registered first, then `stored` writes over them, and the
    // page is built last. A test that needs a value in place while the page opens passes it
    // through `stored`, because anything written in the test body reaches a page that is already
    // up.
    explicit SettingsPageView(const char* file, const std::function<void(UserDefaults&)>& stored = {}) {
        SettingsManager::registerDefaults(*settings.defaults);
        if (stored) stored(*settings.defaults);
        host = std::make_unique<testing::QuickViewHost>(QStringLiteral("Torvel.SettingsUI"), QString::fromLatin1(file),
                                                        QVariantMap(), QColor(244, 244, 245), QSize(600, 1400));
    }

    // False covers both a hidden item and a name that is not found, and `isVisible` is also false
    // when an ancestor is hidden. An EXPECT_FALSE on this therefore means little unless the same
    // name is also seen shown at some point, so keep names in step with the QML.
    bool shown(const char* name) const {
        QQuickItem* item = host->item(name);
        return item && item->isVisible();
    }
    // A missing item yields a marker with its name instead of an empty string, so a failed
    // comparison says which item was not found.
    QString text(const char* name) const {
        QQuickItem* item = host->item(name);
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }
    // The switch of a toggle row, as a user turns it.
    void toggle(const char* rowName, bool on) const {
        QQuickItem* row = host->item(rowName);
        ASSERT_TRUE(row) << rowName;
        // Looks through the row's direct children and takes the first whose class name contains
        // "Switch"; a switch nested deeper is not found and ends in the failure below. Setting
        // `checked` from code does not stand for a user's click, so `toggled` is emitted by hand
        // to run the page's handler. A failed ASSERT here leaves just this helper, and the calling
        // test goes on.
        for (QQuickItem* child : row->childItems()) {
            if (QString::fromLatin1(child->metaObject()->className()).contains(QLatin1String("Switch"))) {
                child->setProperty("checked", on);
                QMetaObject::invokeMethod(child, "toggled");
                host->settle();
                return;
            }
        }
        ADD_FAILURE() << "no switch in " << rowName;
    }
    // Copies what a choice in a picker does: the index changes first, then `activated` is emitted
    // with it, so a handler sees the new choice whether it reads the argument or `currentIndex`.
    // The name must be that of the picker itself; where a name belongs to a row around it, use
    // `comboIn`.
    void activate(const char* pickerName, int index) const {
        QQuickItem* picker = host->item(pickerName);
        ASSERT_TRUE(picker) << pickerName;
        picker->setProperty("currentIndex", index);
        QMetaObject::invokeMethod(picker, "activated", Q_ARG(int, index));
        host->settle();
    }
    // Finds the picker inside a row by its having a `currentIndex` property, so it does not depend
    // on the control's class. It looks at direct children and returns null both for a missing row
    // and for a row without a picker, so callers assert on the result.
    QQuickItem* comboIn(const char* rowName) const {
        QQuickItem* row = host->item(rowName);
        if (!row) return nullptr;
        for (QQuickItem* child : row->childItems())
            if (child->property("currentIndex").isValid()) return child;
        return nullptr;
    }

    // Declared before `host` so that it is destroyed after it: members go in reverse order, and
    // the page must be gone before the store it draws from.
    testing::TemporarySettings settings;
    std::unique_ptr<testing::QuickViewHost> host;
};

class NotificationsPageView : public SettingsPageView {
protected:
    // TEST_F creates its fixture with the default constructor, so each page gets a small class
    // that fixes the QML file name.
    NotificationsPageView() : SettingsPageView("NotificationsPage.qml") {}
};

TEST_F(NotificationsPageView, hiddenRowsAppearWithTheSettingsThatNeedThem) {
    EXPECT_EQ(host->item("completionPicker")->property("currentText").toString(), "Open the panel for 5 seconds");
    EXPECT_FALSE(shown("settingsToggle_reminderIncludeCompleted"));
    EXPECT_FALSE(shown("quietHoursWindow"));
    EXPECT_FALSE(shown("quietNowLine"));
    host->grab(QStringLiteral("settings-notifications-fresh"));

    activate("completionPicker", 1);
    EXPECT_EQ(settings.defaults->stringForKey("completionNotificationStyle"), "glance");

    // The name belongs to the row, so the picker inside it is looked up and worked by hand with
    // the same two steps as `activate`. Index 2 stores 10 minutes, and with a delay set the row
    // about completed sessions appears.
    QQuickItem* reminder = comboIn("settingsPicker_reminderDelayMinutes");
    ASSERT_TRUE(reminder);
    reminder->setProperty("currentIndex", 2);
    QMetaObject::invokeMethod(reminder, "activated", Q_ARG(int, 2));
    host->settle();
    EXPECT_EQ(settings.defaults->integerForKey("reminderDelayMinutes"), 10);
    EXPECT_TRUE(shown("settingsToggle_reminderIncludeCompleted"));

    // Written straight to the store and not through a control, which shows that an open page
    // follows changes made elsewhere. The hours 22 and 8 are registered defaults, as this test
    // stores neither.
    settings.defaults->set(true, "quietHoursEnabled");
    host->settle();
    EXPECT_TRUE(shown("quietHoursWindow"));
    EXPECT_EQ(host->item("quietHoursStart_hour")->property("value").toInt(), 22);
    EXPECT_EQ(host->item("quietHoursEnd_hour")->property("value").toInt(), 8);
    host->grab(QStringLiteral("settings-notifications-quiet-hours"));
}

TEST_F(NotificationsPageView, theCommandSectionShowsThePickerTheEmptyFolderAndTheLastRun) {
    // One object shared by the whole process, unlike the fixture's store. What the test sets on it
    // outlives the page, which is why the library is cleared in the last line.
    ShortcutRunCenter& center = ShortcutRunCenter::shared();
    EXPECT_FALSE(shown("runShortcutPickerRow")) << "switched off";
    toggle("settingsToggle_runShortcutOnNeedsYou", true);
    EXPECT_TRUE(settings.defaults->boolForKey("runShortcutOnNeedsYou"));
    EXPECT_TRUE(shown("runShortcutPickerRow"));

    // The test home has no commands folder: once listed, the folder is offered instead.
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return center.libraryListed(); }, 10));
    host->settle();
    EXPECT_TRUE(shown("runShortcutOpenFolder"));
    EXPECT_TRUE(shown("runShortcutEmptyNote"));
    EXPECT_FALSE(shown("runShortcutPicker"));
    host->grab(QStringLiteral("settings-notifications-command-empty"));

    // Replaces the listed library with two entries, so the picker takes the place of the empty
    // note. The picker puts "Choose…" at index 0, which moves the entries up by one: "cmd2" is at
    // 1 and "notify" at 2, so activating 2 must store "notify" as identifier and name.
    center.setLibrary(std::vector<ShortcutEntry>{{"cmd2", "cmd2"}, {"notify", "notify"}});
    host->settle();
    EXPECT_TRUE(shown("runShortcutPicker"));
    EXPECT_EQ(host->item("runShortcutPicker")->property("currentText").toString(), "Choose…");
    activate("runShortcutPicker", 2);
    EXPECT_EQ(settings.defaults->stringForKey("runShortcutIdentifier"), "notify");
    EXPECT_EQ(settings.defaults->stringForKey("runShortcutName"), "notify");

    // Reports a start and a failed finish directly to the center, so the status line can be tested
    // without running a command. The line ends with a time that differs from run to run, so just
    // its beginning is compared.
    center.runStarted(true);
    center.runFinished(ShortcutRunOutcome::failed());
    host->settle();
    EXPECT_TRUE(text("runShortcutStatusLine").startsWith("The command stopped with an error at ")) << text("runShortcutStatusLine").toStdString();
    EXPECT_TRUE(shown("runShortcutShowInFolder"));
    host->grab(QStringLiteral("settings-notifications-command-failed"));
    center.setLibrary(std::nullopt);
}

class IslandPanelPageView : public SettingsPageView {
protected:
    IslandPanelPageView() : SettingsPageView("IslandPanelPage.qml") {}
};

TEST_F(IslandPanelPageView, slidersShowTheirStoredValuesAndDraggingOffCentresTheIsland) {
    EXPECT_EQ(text("widthScaleRow_value"), "100%");
    EXPECT_EQ(text("openDelayRow_value"), "0.2 s");
    EXPECT_TRUE(shown("pillDensityPreview"));
    EXPECT_EQ(host->item("pillDensityDetailed")->property("current").toBool(), true);
    EXPECT_FALSE(host->item("hapticPicker")->isEnabled());
    host->grab(QStringLiteral("settings-island-panel"));

    QQuickItem* slider = host->item("widthScaleRow_slider");
    ASSERT_TRUE(slider);
    // A value between two whole steps, as a drag can leave it. The page rounds before it stores:
    // 127.6 becomes 128, and the label then reads "128%". Setting `value` alone does not count as
    // a drag, so `moved` is emitted to run the handler.
    slider->setProperty("value", 127.6);
    QMetaObject::invokeMethod(slider, "moved");
    host->settle();
    EXPECT_EQ(settings.defaults->integerForKey("collapsedWidthScale"), 128);
    EXPECT_EQ(text("widthScaleRow_value"), "128%");

    settings.defaults->set(false, "collapseOnMouseLeave");
    host->settle();
    EXPECT_FALSE(host->item("collapseDelayRow")->isEnabled());

    // The offset is put in place before the switch is turned on, to tell the two directions apart.
    // Allowing the drag leaves 55 as it is, while forbidding it resets the offset to 0, so an
    // island that can no longer be dragged does not stay off centre.
    settings.defaults->set(55.0, "panelHorizontalOffset");
    toggle("horizontalDragToggle", true);
    EXPECT_TRUE(settings.defaults->boolForKey("allowHorizontalDrag"));
    EXPECT_EQ(settings.defaults->doubleForKey("panelHorizontalOffset"), 55.0);
    toggle("horizontalDragToggle", false);
    EXPECT_EQ(settings.defaults->doubleForKey("panelHorizontalOffset"), 0.0);

    // There is no key for the density in this test: the page derives the chosen card from
    // `showToolStatus`. With it off, the clean card becomes the current one; at the defaults it
    // was the detailed card.
    settings.defaults->set(false, "showToolStatus");
    host->settle();
    EXPECT_EQ(host->item("pillDensityClean")->property("current").toBool(), true);
    host->grab(QStringLiteral("settings-island-panel-clean"));
}

// At the settings window's width, in English and in German, the island's three sliders start and
// end at one x and their titles keep to one line.
TEST(IslandPanelPageSliders, standInOneColumnBesideTitlesOnOneLine) {
    for (const char* language : {"en", "de"}) {
        // Set before the page is built, so the titles are laid out in this language from the
        // start. German is the second pass because its titles are other lengths than the English
        // ones.
        L10n::shared().setLanguage(language);
        testing::TemporarySettings settings;
        SettingsManager::registerDefaults(*settings.defaults);
        const testing::QuickViewHost host(QStringLiteral("Torvel.SettingsUI"), QStringLiteral("IslandPanelPage.qml"),
                                          QVariantMap(), QColor(244, 244, 245), QSize(460, 1400));
        host.grab(QStringLiteral("settings-island-sliders-%1").arg(QLatin1String(language)));
        // The first row's box becomes the measure for the other two. Edges are compared in scene
        // coordinates, since each slider's own x counts from its parent and would say nothing
        // about the column. The test starts again for each language, as the column may stand
        // elsewhere in German.
        std::optional<QRectF> first;
        for (const char* row : {"widthScaleRow", "openDelayRow", "collapseDelayRow"}) {
            const std::string name(row);
            QQuickItem* slider = host.item((name + "_slider").c_str());
            QQuickItem* title = host.item((name + "_title").c_str());
            ASSERT_TRUE(slider && title) << row;
            const QRectF box = slider->mapRectToScene(QRectF(0, 0, slider->width(), slider->height()));
            if (!first) first = box;
            EXPECT_EQ(box.left(), first->left()) << language << " " << row;
            EXPECT_EQ(box.right(), first->right()) << language << " " << row;
            EXPECT_GE(box.width(), 120) << language << " " << row;
            EXPECT_EQ(title->property("lineCount").toInt(), 1) << language << " " << row << " wraps its title";
        }
    }
    // The language belongs to the shared L10n object and not to the temporary store, so it would
    // carry over into the tests that run next.
    L10n::shared().setLanguage("system");
}

// The preview is the app's own island over the sample sessions; it follows the density card.
TEST_F(IslandPanelPageView, theDensityPreviewDrawsTheRealIslandInTheChosenDensity) {
    QQuickItem* sample = host->item("pillDensitySampleIsland");
    ASSERT_TRUE(sample);
    EXPECT_FALSE(sample->isEnabled()) << "the preview takes no pointer input";
    QQuickItem* view = host->item("notchPanelView");
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->property("mascotAnimatesWhilePanelHidden").toBool()) << "its mascots move with the panel hidden";
    QQuickItem* tooltips = host->item("panelTooltipOverlay");
    ASSERT_TRUE(tooltips);
    EXPECT_FALSE(tooltips->property("panelTooltipsActive").toBool()) << "it shows no tooltips";
    QQuickItem* island = host->item("island");
    ASSERT_TRUE(island);
    ASSERT_TRUE(island->isVisible());
    EXPECT_NE(host->item("closedIsland"), nullptr);
    // Measured while the default, detailed density is still in force. The later check compares
    // against this width and not a fixed number, which would depend on the fonts of the machine.
    const double detailed = island->width();
    EXPECT_GT(detailed, 0);

    settings.defaults->set(false, "showToolStatus");
    host->settle();
    EXPECT_TRUE(host->item("pillDensityClean")->property("current").toBool());
    // `settle` alone is not relied on for the island's width: the loop runs until the island is
    // narrower than before, and the test stops if that does not happen.
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return island->width() < detailed; })) << island->width();
    host->grab(QStringLiteral("settings-island-panel-live-clean"));
}

class CardsPageView : public SettingsPageView {
protected:
    CardsPageView() : SettingsPageView("CardsPage.qml") {}
};

TEST_F(CardsPageView, theSampleCardFollowsTextSizeAndLineLimit) {
    QQuickItem* reply = host->item("previewReply");
    ASSERT_TRUE(reply);
    EXPECT_EQ(text("previewProject"), "my-project");
    EXPECT_EQ(text("previewStateWord"), "Working");
    EXPECT_EQ(text("previewModelTag"), "OPUS");
    EXPECT_EQ(text("previewAge"), "3m");
    EXPECT_EQ(reply->property("lineCount").toInt(), 1);
    EXPECT_TRUE(shown("previewStageNiche"));
    host->grab(QStringLiteral("settings-cards"));

    // Offscreen tests run with motion reduced or not; wait out the easing either way.
    settings.defaults->set(std::int64_t{13}, "contentFontSize");
    // Zero lifts the line limit, so the reply that took one line at the default now wraps over
    // several. The explicit std::int64_t selects the integer form of `set` and not the bool or
    // double one used elsewhere in these tests.
    settings.defaults->set(std::int64_t{0}, "aiMessageLines");
    settings.defaults->set(false, "stageNiche");
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return reply->property("font").value<QFont>().pixelSize() == 13; }));
    host->settle();
    EXPECT_GT(reply->property("lineCount").toInt(), 1);
    EXPECT_EQ(host->item("previewToolLine")->property("font").value<QFont>().pixelSize(), 13);
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return !shown("previewStageNiche"); }));
    host->grab(QStringLiteral("settings-cards-13pt-no-limit"));

    // Selects a tab and then hides its chip: the selection must move off "pending", or the panel
    // would be left on a tab with no chip. The value is wrapped in std::string because a bare
    // literal, given a choice of bool or std::string, converts to bool.
    settings.defaults->set(std::string("pending"), "panelTabSelection");
    toggle("tabChip_panelChipPending", false);
    EXPECT_FALSE(settings.defaults->boolForKey("panelChipPending"));
    EXPECT_NE(settings.defaults->stringForKey("panelTabSelection"), "pending");
}

// The sample card opens at the height its text lays out to, so the rows under it stand still as
// the page opens; from the window's first frame on, what a setting changes eases in.
TEST_F(CardsPageView, theSampleCardOpensAtItsHeightAndEasesOnlyLaterChanges) {
    QQuickItem* preview = host->item("appearancePreview");
    QQuickItem* creature = host->item("previewCreature");
    QQuickItem* lane = host->item("previewLane");
    ASSERT_TRUE(preview && creature && lane);
    // A lambda and not a stored number, because the text's own height changes with the font size
    // and the target must be taken afresh at each look. It is the taller of the two columns plus
    // 16 and 12: heights of 60 and 44, for example, would give 88.
    const auto laidOut = [&] { return std::max(creature->implicitHeight(), lane->implicitHeight()) + 16 + 12; };
    EXPECT_DOUBLE_EQ(preview->implicitHeight(), laidOut()) << "the card grows into its height as the page opens";
    EXPECT_TRUE(testing::runEventLoopUntil([&] { return preview->property("easesHeight").toBool(); }, 10))
        << "the card's later changes ease";

    settings.defaults->set(std::int64_t{13}, "contentFontSize");
    // Holds once the eased height has caught up with the new layout. The tolerance absorbs
    // floating-point remainders at the end of the animation; the earlier check at opening needs
    // none, because no easing may have taken place there.
    EXPECT_TRUE(testing::runEventLoopUntil([&] { return std::abs(preview->implicitHeight() - laidOut()) < 1e-6; }, 10));
}

// Another language relabels every choice; the pickers keep showing what is stored.
TEST_F(CardsPageView, pickersKeepTheStoredChoiceWhenTheLanguageChanges) {
    settings.defaults->set(std::int64_t{12}, "contentFontSize");
    settings.defaults->set(std::int64_t{45}, "sessionTimeout");
    host->settle();
    QQuickItem* textSize = comboIn("settingsPicker_contentFontSize");
    QQuickItem* cleanup = host->item("sessionCleanupPicker");
    ASSERT_TRUE(textSize && cleanup);
    EXPECT_EQ(textSize->property("currentIndex").toInt(), 2);
    // 45 minutes is not one of the nine regular choices, which fill indexes 0 to 8, so the page
    // appends it as the tenth entry at index 9. Relabelling has to rebuild that extra entry too,
    // or the picker would lose its selection.
    EXPECT_EQ(cleanup->property("currentIndex").toInt(), 9);

    L10n::shared().setLanguage("de");
    host->settle();
    EXPECT_EQ(textSize->property("currentIndex").toInt(), 2);
    EXPECT_EQ(cleanup->property("currentIndex").toInt(), 9);
    L10n::shared().setLanguage("system");
}

// Rows that follow the pointer, as on a desktop; the offscreen platform has none.
struct HoverEffects {
    HoverEffects() { QGuiApplication::styleHints()->setUseHoverEffects(true); }
    ~HoverEffects() { QGuiApplication::styleHints()->setUseHoverEffects(saved); }
    // The initialiser runs before the constructor's body, although it stands below it, so this
    // holds the setting as it was before hover effects were turned on. The destructor then puts
    // back that value, also when a failed ASSERT leaves the test early.
    const bool saved = QGuiApplication::styleHints()->useHoverEffects();
};

// Every picker of the pages shows the option the settings hold the moment its page opens, whether
// the value was stored or is the registered default.
TEST(SettingsPagePickers, showTheHeldOptionWhenThePageOpens) {
    const HoverEffects hover;
    struct Case {
        const char* page;
        const char* picker;
        const char* key;
        // Empty means that nothing is written, so the picker has to show the registered default. A
        // stored 0 is a different case: for `archiveRetentionHours` it has to read "Never".
        std::optional<std::int64_t> stored;
        const char* shown;
    };
    const Case cases[] = {
        {"IslandPanelPage.qml", "settingsPicker_maxVisibleSessions", "maxVisibleSessions", 5, "5"},
        {"IslandPanelPage.qml", "settingsPicker_maxVisibleSessions", "maxVisibleSessions", std::nullopt, "5"},
        {"IslandPanelPage.qml", "settingsPicker_maxVisibleSessions", "maxVisibleSessions", 10, "10"},
        {"IslandPanelPage.qml", "displayPicker", "displayChoice", std::nullopt, "Auto"},
        {"IslandPanelPage.qml", "hapticLevels", "hapticIntensity", std::nullopt, "Off"},
        {"CardsPage.qml", "settingsPicker_contentFontSize", "contentFontSize", 12, "12 pt"},
        {"CardsPage.qml", "settingsPicker_contentFontSize", "contentFontSize", std::nullopt, "11 pt (default)"},
        {"CardsPage.qml", "settingsPicker_aiMessageLines", "aiMessageLines", 3, "3 lines"},
        {"CardsPage.qml", "settingsPicker_aiMessageLines", "aiMessageLines", std::nullopt, "1 line (default)"},
        {"CardsPage.qml", "settingsPicker_autoArchiveAfterHours", "autoArchiveAfterHours", 48, "2 days"},
        {"CardsPage.qml", "settingsPicker_autoArchiveAfterHours", "autoArchiveAfterHours", 168, "1 week"},
        {"CardsPage.qml", "sessionCleanupPicker", "sessionTimeout", std::nullopt, "6 hours"},
        {"CardsPage.qml", "conversationModes", "conversationWellEnabled", std::nullopt, "With the arrow"},
        {"NotificationsPage.qml", "settingsPicker_reminderDelayMinutes", "reminderDelayMinutes", 10, "10 min"},
        {"NotificationsPage.qml", "settingsPicker_reminderDelayMinutes", "reminderDelayMinutes", std::nullopt, "Off"},
        {"NotificationsPage.qml", "completionPicker", "completionNotificationStyle", std::nullopt, "Open the panel for 5 seconds"},
        {"AdvancedPage.qml", "settingsPicker_returnWindowHours", "returnWindowHours", 48, "2 days"},
        {"AdvancedPage.qml", "settingsPicker_returnWindowHours", "returnWindowHours", std::nullopt, "1 week"},
        {"AdvancedPage.qml", "settingsPicker_archiveRetentionHours", "archiveRetentionHours", 72, "3 days"},
        {"AdvancedPage.qml", "settingsPicker_archiveRetentionHours", "archiveRetentionHours", 0, "Never"},
        {"AdvancedPage.qml", "notchHeightModePicker", "notchHeightMode", std::nullopt, "Automatic"},
        {"GeneralPage.qml", "languagePicker", "appLanguage", std::nullopt, "System"},
    };
    for (const Case& item : cases) {
        // Store and page are made anew for each case, with the value written before the page
        // loads. That tests the first display itself, not a later update that could correct a
        // wrong one.
        testing::TemporarySettings settings;
        SettingsManager::registerDefaults(*settings.defaults);
        if (item.stored) settings.defaults->set(*item.stored, item.key);
        const testing::QuickViewHost host(QStringLiteral("Torvel.SettingsUI"), QString::fromLatin1(item.page), QVariantMap(),
                                          QColor(244, 244, 245), QSize(600, 1400));
        QQuickItem* picker = host.item(item.picker);
        ASSERT_TRUE(picker) << item.picker;
        // Some names belong to a row or wrapper with the box inside it, others to the picker
        // itself. The inner box is used where there is one, since `displayText`, `popup` and the
        // indexes are read from it.
        if (QQuickItem* box = picker->findChild<QQuickItem*>(QStringLiteral("settingsPickerBox"))) picker = box;
        EXPECT_EQ(picker->property("displayText").toString().toStdString(), item.shown)
            << item.page << " " << item.picker << " holding " << (item.stored ? std::to_string(*item.stored) : "its default");

        // Its list opens with that option over the box, so the pointer that opened it rests on it.
        if (!picker->isEnabled()) continue;
        QQuickWindow* window = picker->window();
        const QPoint centre = picker->mapToScene(QPointF(picker->width() / 2, picker->height() / 2)).toPoint();
        QTest::mouseClick(window, Qt::LeftButton, {}, centre);
        auto* popup = picker->property("popup").value<QObject*>();
        ASSERT_TRUE(popup && testing::runEventLoopUntil([&] { return popup->property("opened").toBool(); })) << item.picker;
        QQuickItem* list = popup->property("contentItem").value<QQuickItem*>();
        QQuickItem* row = nullptr;
        // `itemAtIndex` gives null for a row the list has not created, so the assertion below also
        // shows that the held option was brought into view. The lookup waits until the popup
        // reports itself opened, since its position is not settled before that.
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row),
                                  Q_ARG(int, picker->property("currentIndex").toInt()));
        ASSERT_TRUE(row) << item.picker;
        const double rowCentre = row->mapToScene(QPointF(0, row->height() / 2)).y();
        // Half the box's height is the allowance, so the middle of the held row lies over the box:
        // for a box 32 px high, up to 16 px either way. The pointer still rests at the box's
        // centre and so falls on that row.
        EXPECT_NEAR(rowCentre, centre.y(), picker->height() / 2) << item.picker << " opens its list away from the held option";
        QTest::mouseMove(window, centre);
        host.settle();
        EXPECT_EQ(picker->property("highlightedIndex").toInt(), picker->property("currentIndex").toInt()) << item.picker;
        QMetaObject::invokeMethod(popup, "close");
        host.settle();
    }
}

// In the window as it opens, with the Cards page's archive picker just above the bottom edge: its
// list stays inside the window, as near to holding the chosen option under the pointer as the edge
// allows; the chosen option keeps the highlight while the pointer rests, and the row the pointer
// then moves to takes it.
TEST(SettingsPagePickers, nearTheWindowsEdgeTheListKeepsTheHeldOptionHighlightedUntilThePointerMoves) {
    const HoverEffects hover;
    testing::TemporarySettings settings;
    SettingsManager::registerDefaults(*settings.defaults);
    // Navigation, shell and view are declared in this order so that they are destroyed in the
    // reverse one. The view holds a plain pointer to the shell and must go first.
    SettingsNavigation navigation;
    SettingsShellModel shell{L10n::shared(), navigation, {}};
    const SettingsWindowSize size = SettingsWindowSize::forScreen(SettingsWindowSize::Screen{1920, 1080});
    const testing::QuickViewHost view(QStringLiteral("Torvel.SettingsUI"), QStringLiteral("SettingsView.qml"),
                                      QVariantMap{{"shell", QVariant::fromValue(static_cast<QObject*>(&shell))}},
                                      QColor(Qt::white), QSize(int(size.width), int(size.height)));
    shell.setSelectedPage(QStringLiteral("cards"));
    view.settle();
    QQuickItem* page = view.item("cardsPage");
    QQuickItem* row = view.item("settingsPicker_autoArchiveAfterHours");
    ASSERT_TRUE(page && row);
    // The sample card at the page's top eases to the height its text takes once laid out, moving
    // every row under it: the rows are measured once it has.
    QQuickItem* preview = view.item("appearancePreview");
    QQuickItem* creature = view.item("previewCreature");
    QQuickItem* lane = view.item("previewLane");
    ASSERT_TRUE(preview && creature && lane);
    // Both sides are read again on each turn of the loop, because the text may still be laid out
    // while the card eases. The 12 and 16 are the same fixed parts that the card's height has over
    // the taller of its two columns. Measuring before this would give a box position that moves
    // afterwards.
    ASSERT_TRUE(testing::runEventLoopUntil([&] {
        const double card = std::max(creature->implicitHeight(), lane->implicitHeight()) + 16;
        return std::abs(preview->implicitHeight() - 12 - card) < 1e-6;
    }, 10)) << "the sample card never came to its height";
    view.settle();
    auto* picker = row->findChild<QQuickItem*>(QStringLiteral("settingsPickerBox"));
    ASSERT_TRUE(picker);
    QQuickWindow* window = picker->window();
    const double bottomEdge = window->height();
    // The box 40 px above the window's bottom edge, whatever the faces make of the rows above it.
    // The page is scrolled there within its bounds, widened by a margin where its content is too
    // short: out of them, the click that opens the list would glide the page (and the box, with
    // the list on it) back while the test reads them.
    const double boxBottom = picker->mapToScene(QPointF(0, picker->height())).y();
    // Positive when the box lies too low, negative when it lies too high. In a window 700 px high
    // the target is 660: a box ending at 500 gives -160, so `contentY` goes from 0 to -160 and a
    // top margin of 160 makes that a legal position. A box ending at 760 gives 100, and the margin
    // goes to the bottom. The margin is set first, so the new position is within bounds when it is
    // applied.
    const double shift = boxBottom - (bottomEdge - 40);
    const double scrolled = page->property("contentY").toDouble() + shift;
    page->setProperty(shift < 0 ? "topMargin" : "bottomMargin", std::abs(shift));
    page->setProperty("contentY", scrolled);
    view.settle();
    ASSERT_NEAR(picker->mapToScene(QPointF(0, picker->height())).y(), bottomEdge - 40, 0.5);
    ASSERT_EQ(page->property("verticalOvershoot").toDouble(), 0) << "the page rests within its bounds";

    // The values run in the order of the list with "Never" last, so the held row moves from the
    // top of the list to its end. That covers both a list that can lie over the pointer and one
    // that the window's edge pushes up.
    const std::pair<int, const char*> held[] = {{24, "1 day"}, {48, "2 days"}, {72, "3 days"}, {168, "1 week"}, {0, "Never"}};
    for (const auto& [hours, label] : held) {
        settings.defaults->set(std::int64_t(hours), "autoArchiveAfterHours");
        view.settle();
        ASSERT_EQ(picker->property("displayText").toString().toStdString(), label);
        const QPoint centre = picker->mapToScene(QPointF(picker->width() / 2, picker->height() / 2)).toPoint();
        // Places the pointer on the box before the click, so the list opens under a pointer that
        // is already there and the later move to the same point is no real movement.
        QTest::mouseMove(window, centre);
        QTest::mouseClick(window, Qt::LeftButton, {}, centre);
        auto* popup = picker->property("popup").value<QObject*>();
        ASSERT_TRUE(popup && testing::runEventLoopUntil([&] { return popup->property("opened").toBool(); })) << label;
        view.settle();
        auto* frame = popup->property("background").value<QQuickItem*>();
        auto* list = popup->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(frame && list) << label;
        const QRectF shown = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
        EXPECT_GE(shown.top(), 0) << label;
        EXPECT_LE(shown.bottom(), bottomEdge + 0.5) << label;

        const int current = picker->property("currentIndex").toInt();
        QQuickItem* heldRow = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, heldRow), Q_ARG(int, current));
        ASSERT_TRUE(heldRow) << label;
        const double heldCentre = heldRow->mapToScene(QPointF(0, heldRow->height() / 2)).y();
        // Either the held row lies under the pointer, within half a box, or the list was pushed up
        // because its foot had reached the window's edge. "Reached" allows 6.5 px: in a window 700
        // px high, a foot at 694 excuses the distance and one at 680 does not.
        EXPECT_TRUE(std::abs(heldCentre - centre.y()) <= picker->height() / 2 || shown.bottom() >= bottomEdge - 6.5)
            << label << ": the list moved further from the pointer than the edge asks (its foot at " << shown.bottom() << ")";

        // A pointer at rest: the held option keeps the highlight, whichever row lies under it.
        QTest::mouseMove(window, centre);
        view.settle();
        EXPECT_EQ(picker->property("highlightedIndex").toInt(), current) << label;

        // Moved onto another row, the pointer takes the highlight there.
        const int other = current == 0 ? 1 : 0;
        QQuickItem* otherRow = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, otherRow), Q_ARG(int, other));
        ASSERT_TRUE(otherRow) << label;
        const QPoint onOther = otherRow->mapToScene(QPointF(otherRow->width() / 2, otherRow->height() / 2)).toPoint();
        // Two moves, the first one pixel above the target, so the row sees the pointer travel and
        // not just appear. Both points lie near the middle of the row, so no neighbour takes the
        // highlight in between.
        QTest::mouseMove(window, onOther + QPoint(0, -1));
        QTest::mouseMove(window, onOther);
        view.settle();
        EXPECT_EQ(picker->property("highlightedIndex").toInt(), other) << label;

        QMetaObject::invokeMethod(popup, "close");
        // The next round clicks the box again, so the popup must be fully gone first. While it is
        // still closing, that click could go to the popup instead of opening the list.
        ASSERT_TRUE(testing::runEventLoopUntil([&] { return !popup->property("visible").toBool(); })) << label;
    }
}

// No shipped face has the worktree mark: the developer details' legend draws it as the app's own
// symbol, inline where the sentence wraps, and still speaks the sentence as written.
TEST(SettingsPageWording, theWorktreeLegendDrawsTheMarkAsTheAppsSymbol) {
    testing::TemporarySettings settings;
    SettingsManager::registerDefaults(*settings.defaults);
    const testing::QuickViewHost host(QStringLiteral("Torvel.SettingsUI"), QStringLiteral("AdvancedPage.qml"), QVariantMap(),
                                      QColor(244, 244, 245), QSize(600, 1400));
    QQuickItem* row = host.item("settingsToggle_showDeveloperDetails");
    ASSERT_TRUE(row);
    QQuickItem* description = row->findChild<QQuickItem*>(QStringLiteral("settingsToggleDescription"));
    ASSERT_TRUE(description);
    const QString legend = QString::fromStdString(L10n::text("show_developer_details_desc", "en"));
    // Makes sure the source sentence really has the mark, U+29C9. Without it, the check that the
    // drawn text lacks the mark would hold for no reason.
    ASSERT_TRUE(legend.contains(QChar(0x29C9)));
    // Text.StyledText.
    EXPECT_EQ(description->property("textFormat").toInt(), 4);
    const QString drawn = description->property("text").toString();
    EXPECT_FALSE(drawn.contains(QChar(0x29C9)));
    EXPECT_TRUE(drawn.contains(QStringLiteral("<img src=\"image://torvelsymbol/square.on.square/")));
    // Reads the name a screen reader would get. It must equal the plain sentence with its mark,
    // not the text with the image tag that is drawn.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(description);
    ASSERT_TRUE(spoken);
    EXPECT_EQ(spoken->text(QAccessible::Name), legend);
    host.grab(QStringLiteral("AdvancedPage-worktree-legend"));

    QQuickItem* other = host.item("settingsToggle_showSubagentsBox");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->findChild<QQuickItem*>(QStringLiteral("settingsToggleDescription"))->property("textFormat").toInt(),
              static_cast<int>(Qt::PlainText))
        << "a sentence without a mark stays plain text";
}

// An uninstall that could not clean some files names each of them on the result line, which
// wraps inside the Repair section instead of running out of the window.
TEST(SettingsPageWording, theRepairResultWrapsEveryFileItNames) {
    testing::TemporarySettings settings;
    SettingsManager::registerDefaults(*settings.defaults);
    const testing::QuickViewHost host(QStringLiteral("Torvel.SettingsUI"), QStringLiteral("AdvancedPage.qml"), QVariantMap(),
                                      QColor(244, 244, 245), QSize(600, 1400));
    QQuickItem* section = host.item("advancedRepairSection");
    QQuickItem* line = host.item("repairResultLine");
    QQuickItem* text = host.item("repairResultText");
    ASSERT_TRUE(section && line && text);
    const std::string reason = " still names Skerrow's programs in ~/.torvel, and the installer could not take those entries out "
                               "safely. Remove them by hand and uninstall again.";
    // The message is built by the same rule the app has for failed uninstalls and put straight
    // into the text item, so no uninstall has to run. Two long reasons are used to make it too
    // wide for one line.
    text->setProperty("text", QString::fromStdString(AdvancedSettingsRules::uninstallFailureLine(
                                  {{"Hermes", "~/.hermes/config.yaml" + reason}, {"Kimi Code CLI", "~/.kimi/config.toml" + reason}})));
    line->setVisible(true);
    // Runs pending events so that the new text and the now visible line are laid out before they
    // are measured.
    QCoreApplication::processEvents();
    EXPECT_GT(text->height(), 3 * text->property("font").value<QFont>().pixelSize()) << "the message runs over several lines";
    // Brings the text's painted area into the section's coordinates, so its right edge can be held
    // against the section's width. The item's own width would not show text that is painted beyond
    // it.
    const QRectF drawn = text->mapRectToItem(section, text->boundingRect());
    EXPECT_LE(drawn.right(), section->width());
    host.grab(QStringLiteral("AdvancedPage-uninstall-leftovers"));
}

// The first visible item under `root` that shows `text`.
QQuickItem* showing(QQuickItem* root, const QString& text) {
    // Searches depth first and looks at a child before its descendants, so an outer item wins over
    // one nested in it. `root` itself is not tested, the text must match exactly, and null means
    // that nothing visible shows it.
    for (QQuickItem* child : root->childItems()) {
        if (child->isVisible() && child->property("text").toString() == text) return child;
        if (QQuickItem* found = showing(child, text)) return found;
    }
    return nullptr;
}

// A setting this computer has nothing behind is greyed and off, over the sentence that says why,
// even where the settings hold it on; the rows that work here stay as they were.
TEST(SettingsPageLinuxRows, rowsWithoutASourceAreGreyedOffAndSayWhy) {
    struct Case {
        const char* page;
        const char* row;
        const char* key;
        // Decides what the rest of the test expects: the row enabled, its control shown on, and
        // focus accepted, or none of these. `sentence` is null for working rows, which have
        // nothing to explain.
        bool works;
        const char* sentence;
    };
    const Case cases[] = {
        {"AdvancedPage.qml", "settingsToggle_avoidMenuBarIcons", "avoidMenuBarIcons", false,
         "This desktop keeps other apps' icons in its own panel, so the island has none to avoid."},
        {"NotificationsPage.qml", "quietWhileFocusToggle", "quietWhileFocus", false,
         "This computer has no Focus to read, so sound stays on."},
        {"NotificationsPage.qml", "quietWhileScreenSharedToggle", "quietWhileScreenShared", false,
         "This computer does not tell which apps share the screen, so sound stays on."},
        {"IslandPanelPage.qml", "hapticPicker", "hapticOnHover", false, "This computer has no haptic feedback to play."},
        {"AdvancedPage.qml", "settingsToggle_showSubagentsBox", "showSubagentsBox", true, nullptr},
        {"IslandPanelPage.qml", "horizontalDragToggle", "allowHorizontalDrag", true, nullptr},
        {"IslandPanelPage.qml", "settingsToggle_hideInFullscreen", "hideInFullscreen", true, nullptr},
    };
    for (const Case& item : cases) {
        testing::TemporarySettings settings;
        SettingsManager::registerDefaults(*settings.defaults);
        // On for each case, also where the default is off. A greyed row that shows off then does
        // so because it cannot work here, and not because the setting was off anyway.
        settings.defaults->set(true, item.key);
        const testing::QuickViewHost host(QStringLiteral("Torvel.SettingsUI"), QString::fromLatin1(item.page), QVariantMap(),
                                          QColor(244, 244, 245), QSize(600, 1400));
        QQuickItem* row = host.item(item.row);
        ASSERT_TRUE(row) << item.row;
        EXPECT_EQ(row->isEnabled(), item.works) << item.row;
        // The row's switch, or its picker's level (Off is the first).
        std::optional<bool> shownOn;
        QQuickItem* control = nullptr;
        // Goes through all descendants and stops at the first control: a checkable item counts as
        // a switch, an item with both `currentIndex` and `displayText` as a picker. For a picker,
        // index 0 is off and anything above it is on. The optional stays empty if neither turns
        // up, which is a failure of its own and not read as off.
        for (QQuickItem* child : row->findChildren<QQuickItem*>()) {
            if (shownOn) break;
            if (child->property("checked").isValid() && child->property("checkable").toBool()) {
                shownOn = child->property("checked").toBool();
                control = child;
            } else if (child->property("currentIndex").isValid() && child->property("displayText").isValid()) {
                shownOn = child->property("currentIndex").toInt() > 0;
                control = child;
            }
        }
        ASSERT_TRUE(shownOn) << item.row << " has no switch or picker";
        EXPECT_EQ(*shownOn, item.works) << item.row << (item.works ? " shows what is stored" : " claims to be on");
        if (item.sentence) {
            EXPECT_TRUE(showing(host.root(), QString::fromUtf8(item.sentence))) << item.sentence;
        }
        // A control that cannot act takes no focus and is drawn unlike a live one in the same state.
        EXPECT_EQ(control->property("activeFocusOnTab").toBool(), item.works) << item.row;
        // Asks for focus directly, which goes further than leaving the control out of the Tab
        // order: a control in a disabled row must refuse it here as well.
        control->forceActiveFocus();
        EXPECT_EQ(control->hasActiveFocus(), item.works) << item.row;
        if (item.works) continue;
        const QRect box = control->mapRectToScene(QRectF(0, 0, control->width(), control->height())).toAlignedRect();
        // Cuts the same rectangle out of two window grabs, before and after the row alone is
        // enabled. The setting and the position stay the same, so a difference in the pixels comes
        // from the enabled state. If both pictures matched, a user could not tell the greyed
        // control from a live one.
        const QImage greyed = host.grab(QStringLiteral("linux-row-greyed-%1").arg(QLatin1String(item.key))).copy(box);
        row->setEnabled(true);
        host.settle();
        const QImage live = host.grab(QStringLiteral("linux-row-live-%1").arg(QLatin1String(item.key))).copy(box);
        EXPECT_NE(greyed, live) << item.row << " draws its control as a live one";
    }
}

class CardsPageWithUnlistedTimeout : public SettingsPageView {
protected:
    // The timeout is written through the `stored` callback, before the page is built, so the
    // picker has to find room for 45 while it first fills its list.
    CardsPageWithUnlistedTimeout()
        : SettingsPageView("CardsPage.qml", [](UserDefaults& defaults) { defaults.set(std::int64_t{45}, "sessionTimeout"); }) {}
};

TEST_F(CardsPageWithUnlistedTimeout, theCleanupPickerAddsAndSelectsTheStoredTimeout) {
    QQuickItem* cleanup = host->item("sessionCleanupPicker");
    ASSERT_TRUE(cleanup);
    EXPECT_EQ(cleanup->property("count").toInt(), 10);
    EXPECT_EQ(cleanup->property("currentText").toString(), "45 min");
}

// A timeout written elsewhere while the page is open: the picker shows the stored value's label,
// whether the list of choices grows, shrinks, changes its last entry or stays as it was.
TEST_F(CardsPageWithUnlistedTimeout, theCleanupPickerFollowsATimeoutChangedElsewhere) {
    QQuickItem* cleanup = host->item("sessionCleanupPicker");
    ASSERT_TRUE(cleanup);
    struct Step {
        std::int64_t minutes;
        int count;
        const char* label;
    };
    // Nine choices are listed, and a value outside them adds a tenth. From 720 to 45 the list
    // grows, from 45 to 50 the count stays at 10 while the last label changes, from 180 to 1440 it
    // shrinks, and from 1440 to 0 it stays as it was. The order of the steps is what covers these
    // cases, so keep it when adding one.
    const Step steps[] = {{720, 9, "12 hours"}, {45, 10, "45 min"}, {50, 10, "50 min"},
                          {180, 10, "3 h"},     {1440, 9, "24 hours"}, {0, 9, "Never"}, {360, 9, "6 hours"}};
    for (const Step& step : steps) {
        settings.defaults->set(step.minutes, "sessionTimeout");
        host->settle();
        EXPECT_EQ(cleanup->property("count").toInt(), step.count) << step.minutes;
        EXPECT_EQ(cleanup->property("currentText").toString(), QString::fromLatin1(step.label)) << step.minutes;
    }

    // A negative timeout is no duration, so it gets no entry of its own: the count stays at 9 and
    // index -1 leaves nothing selected, so the picker does not claim a choice that is not stored.
    settings.defaults->set(std::int64_t{-1}, "sessionTimeout");
    host->settle();
    EXPECT_EQ(cleanup->property("count").toInt(), 9);
    EXPECT_EQ(cleanup->property("currentIndex").toInt(), -1);
}

class AgentsPageView : public SettingsPageView {
protected:
    AgentsPageView() : SettingsPageView("AgentsPage.qml") {}
};

TEST_F(AgentsPageView, theClaudeAppSectionSaysNotDetectedAndWritesNothing) {
    EXPECT_TRUE(shown("claudeAppNotDetected"));
    EXPECT_EQ(text("claudeAppNotDetected"), "Not detected");
    EXPECT_FALSE(shown("claudeAppMasterSwitch"));
    // Looks at the written keys themselves. A count of 0 tells a key that is absent from one that
    // was written as false, so merely opening the page must not have stored either switch.
    const UserDefaults::Dictionary written = settings.stored();
    EXPECT_EQ(written.count("cli_enabled_cowork"), 0u);
    EXPECT_EQ(written.count("cli_enabled_claudechat"), 0u);
}

} // namespace
} // namespace torvel
