/*
 * Tests the settings UI at two levels. The first tests load SettingsView.qml into a host view
 * around the fixture's own shell model, drive the page and the search through that model, and look
 * items up by name to read their texts and visibility. The later ones open a real SettingsWindow,
 * which has a shell of its own, and check its size, its closing, its keys and a language switch.
 * Pages and closing may finish only in the event loop, so the tests settle the view or run the
 * loop until a condition holds before they read the result.
 */
#include "Torvel/SettingsUI/SettingsShellModel.h"
#include "Torvel/SettingsUI/SettingsWindow.h"

#include "Support/EventLoop.h"
#include "Support/QuickViewHost.h"
#include "Support/TemporaryHome.h"
#include "Support/TemporarySettings.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/SettingsUI/SettingsNavigation.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QQuickItem>
#include <QQuickView>

#include <filesystem>

namespace torvel {
namespace {

struct SettingsViewFixture : ::testing::Test {
    testing::TemporaryHome home{"torvel-settings-view"};
    testing::TemporarySettings settings;
    // A fixed system language of "en" lets the tests compare English texts whatever the machine's
    // locale is.
    L10n l10n{[] { return std::vector<std::string>{"en"}; }};
    SettingsNavigation navigation;
    // Members are built in the order they are declared, so l10n and navigation must stay above the
    // shell that is given them.
    SettingsShellModel shell{l10n, navigation, {}};

    // The folder makes Codex look present in the temporary home; the agents test expects its
    // detected line. It has to exist before a page looks for it, so it is made here and not in a
    // test.
    SettingsViewFixture() { std::filesystem::create_directories(home.path() + "/.codex"); }

    // Each call builds a new view on the same shell. The cast stores the pointer as a plain
    // QObject*, the type QML takes for an object property. The view is a local of the test, so it
    // goes before the shell it shows.
    std::unique_ptr<testing::QuickViewHost> load() {
        return std::make_unique<testing::QuickViewHost>(
            "Torvel.SettingsUI", "SettingsView.qml",
            QVariantMap{{"shell", QVariant::fromValue(static_cast<QObject*>(&shell))}}, QColor(Qt::white), QSize(640, 680));
    }
    // A missing item gives an empty string, so a comparison with a real text fails instead of
    // crashing the run.
    static QString text(QQuickItem* item) { return item ? item->property("text").toString() : QString(); }
};

TEST_F(SettingsViewFixture, showsTheSidebarHeaderAndNarrowsTheListBySearch) {
    const auto view = load();
    std::vector<QString> titles;
    for (QQuickItem* row : view->items("sidebarRowTitle")) titles.push_back(text(row));
    EXPECT_EQ(titles, (std::vector<QString>{"General", "Mascots", "Panel", "Cards", "Notifications", "Sound", "Agents",
                                            "Usage", "Advanced", "About"}));
    EXPECT_EQ(text(view->item("settingsPageTitle")), "General");
    ASSERT_NE(view->item("sidebarCreatureFoot"), nullptr);
    EXPECT_EQ(view->item("sidebarCreatureFoot")->property("hint").toString(), "Choose the island mascot");
    EXPECT_NE(view->item("generalPage"), nullptr);
    ASSERT_NE(view->item("languagePicker"), nullptr);
    EXPECT_EQ(view->item("languagePicker")->property("displayText").toString(), "System")
        << "the picker shows the language in use";
    view->grab("settings-view-general");

    shell.setSearchText("opencode");
    view->settle();
    titles.clear();
    for (QQuickItem* row : view->items("sidebarRowTitle")) titles.push_back(text(row));
    EXPECT_EQ(titles, std::vector<QString>{"Agents"});
    // Searching narrows the rows but selects nothing: General stays shown although only Agents is
    // listed.
    EXPECT_EQ(text(view->item("settingsPageTitle")), "General");
}

TEST_F(SettingsViewFixture, agentsPageListsCodexAsDetectedWithItsEnableLink) {
    const auto view = load();
    shell.setSelectedPage("agents");
    view->settle();
    EXPECT_EQ(text(view->item("settingsPageTitle")), "Agents");
    ASSERT_NE(view->item("agentsPage"), nullptr);
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return view->item("agentRow_codex") != nullptr; }));

    QQuickItem* codex = view->item("agentRow_codex");
    std::vector<QString> names;
    for (QQuickItem* name : view->items("agentName")) names.push_back(text(name));
    // Stops the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Claude Code");
    QQuickItem* detected = nullptr;
    for (QQuickItem* line : view->items("codexDetectedLine"))
        if (line->isVisible()) detected = line;
    ASSERT_NE(detected, nullptr);
    EXPECT_TRUE(codex->isVisible());
    QQuickItem* toggle = view->item("notOnThisComputerToggle");
    ASSERT_NE(toggle, nullptr);
    // Only the text up to the bracket is compared, because what follows it is not fixed by this
    // test.
    EXPECT_TRUE(text(toggle).contains("Not on this computer ("));
    view->grab("settings-view-agents");
}

TEST_F(SettingsViewFixture, theAboutPageOffersTheDiagnosticsExportAndTheGeneralPageNoStatisticsSwitch) {
    const auto view = load();
    // The section may be absent or merely hidden; both pass.
    QQuickItem* privacy = view->item("generalPrivacySection");
    EXPECT_TRUE(!privacy || !privacy->isVisible()) << "this build sends no usage statistics";
    shell.setSelectedPage("about");
    view->settle();
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return view->item("exportDiagnosticsRow") != nullptr; }));
    QQuickItem* row = view->item("exportDiagnosticsRow");
    EXPECT_TRUE(row->isVisible());
    EXPECT_TRUE(row->isEnabled());
    EXPECT_GT(row->height(), 20);
    view->grab("settings-view-about");
}

TEST_F(SettingsViewFixture, theWindowOpensOnceSizedFromTheScreenAndTellsWaitersAfterClosing) {
    SettingsWindow window;
    std::vector<int> order;
    // With no window open there is nothing to wait for, so the callback runs within the call and
    // order already holds 0.
    window.whenClosed([&] { order.push_back(0); });
    EXPECT_EQ(order, std::vector<int>{0});

    window.show();
    ASSERT_TRUE(window.isOpen());
    QQuickView* first = window.window();
    // The expected size is computed from the same screen the window uses. The casts drop a
    // fraction: 680.5 would be compared as 680.
    const SettingsWindowSize expected = SettingsWindowSize::forScreen(SettingsWindow::mainScreen());
    EXPECT_EQ(first->width(), static_cast<int>(expected.width));
    EXPECT_EQ(first->height(), static_cast<int>(expected.height));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(first->minimumSize(), first->maximumSize());
    // The window takes its texts from L10n::shared(), not from the fixture's l10n.
    EXPECT_EQ(first->title().toStdString(), L10n::shared()[SettingsPages::titleKey(SettingsPage::general)]);

    window.shell()->setSearchText("sound");
    window.shell()->setSelectedPage("advanced");
    // Showing an open window must keep the same view, search text and page.
    window.show();
    EXPECT_EQ(window.window(), first);
    EXPECT_EQ(window.shell()->searchText(), "sound");
    EXPECT_EQ(window.shell()->selectedPage(), "advanced");

    // waiter is captured by value because the callbacks run after the loop has ended. Together
    // with the 0 from before, the three bring order to the four entries waited for below.
    for (int waiter = 1; waiter <= 3; ++waiter) window.whenClosed([&order, waiter] { order.push_back(waiter); });
    // Starts false, so the check also fails if the last callback never runs.
    bool closedBeforeWaiters = false;
    window.whenClosed([&] { closedBeforeWaiters = !window.isOpen(); });
    first->close();
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return order.size() == 4; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(closedBeforeWaiters);

    // After a close the page and the search start over, unlike the second show above.
    window.show();
    ASSERT_TRUE(window.isOpen());
    EXPECT_EQ(window.shell()->selectedPage(), "general");
    EXPECT_EQ(window.shell()->searchText(), "");
    window.window()->close();
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return !window.isOpen(); }));
}

// Keys as the desktop hands them to the window: an open list's Esc is taken by its shortcut,
// and what the window's views leave unused reaches the window itself.
void press(QQuickView* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // QPointer turns null when the window is deleted, which a raw pointer would not reveal.
    const QPointer<QQuickView> held(window);
    QTest::keyPress(window, key, modifiers);
    // A key that closed the window has no window left to release over.
    if (held && held->isVisible()) QTest::keyRelease(window, key, modifiers);
    // Handling one event can post another, so a single pass might leave the key's effect half
    // done.
    for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();
}

TEST_F(SettingsViewFixture, ctrlWClosesTheWindowAndEscToo_unlessAFieldOrAMenuHoldsIt) {
    SettingsWindow window;
    // Waits until the window is exposed, so that it can take keys and clicks. EXPECT is used
    // because ASSERT returns without a value and cannot stand in a lambda that returns one.
    const auto open = [&] {
        window.show();
        EXPECT_TRUE(testing::runEventLoopUntil([&] { return window.isOpen() && window.window()->isExposed(); }));
        return window.window();
    };
    const auto closed = [&] { return testing::runEventLoopUntil([&] { return !window.isOpen(); }); };
    const auto item = [](QQuickView* view, const char* name) { return view->rootObject()->findChild<QQuickItem*>(name); };

    // Esc in the search field leaves the window open (the field keeps what was typed); Ctrl+W there closes it.
    QQuickView* view = open();
    QQuickItem* search = item(view, "settingsSearchField");
    ASSERT_NE(search, nullptr);
    search->forceActiveFocus();
    ASSERT_TRUE(search->hasActiveFocus());
    press(view, Qt::Key_Escape);
    EXPECT_TRUE(window.isOpen());
    press(view, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(closed());

    // Esc with no field holding the focus closes it.
    view = open();
    // Takes the focus away from any field, so the key reaches the window itself.
    view->contentItem()->forceActiveFocus();
    press(view, Qt::Key_Escape);
    EXPECT_TRUE(closed());

    // Esc with a picker's list open closes only the list; the next Esc closes the window.
    view = open();
    QQuickItem* picker = item(view, "languagePicker");
    ASSERT_NE(picker, nullptr);
    // A popup is not a visual item in the tree, so it is reached through the picker's property.
    QObject* list = picker->property("popup").value<QObject*>();
    ASSERT_NE(list, nullptr);
    // The click needs window coordinates: the middle of a 200 by 30 picker is (100, 15) in its
    // own, then mapped to the scene.
    QTest::mouseClick(view, Qt::LeftButton, {}, picker->mapToScene(QPointF(picker->width() / 2, picker->height() / 2)).toPoint());
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return list->property("opened").toBool(); }));
    press(view, Qt::Key_Escape);
    // The list must be gone before the next Esc, or that key could still go to the list.
    EXPECT_TRUE(testing::runEventLoopUntil([&] { return !list->property("visible").toBool(); }));
    EXPECT_TRUE(window.isOpen());
    press(view, Qt::Key_Escape);
    EXPECT_TRUE(closed());

    // Other keys and other modifiers leave it open.
    view = open();
    view->contentItem()->forceActiveFocus();
    press(view, Qt::Key_W);
    press(view, Qt::Key_Escape, Qt::ShiftModifier);
    // Both shortcuts need their exact modifiers: Shift added to either one makes it a different
    // key.
    press(view, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(window.isOpen());
    view->close();
    EXPECT_TRUE(closed());
}

TEST_F(SettingsViewFixture, aLanguageSwitchRelabelsTheOpenPageInPlace) {
    SettingsWindow window;
    window.show();
    window.shell()->setSelectedPage("advanced");
    // Looks the section up afresh on each call, so comparing it with the pointer kept below shows
    // whether the page was rebuilt.
    const auto section = [&]() -> QQuickItem* {
        return window.window()->rootObject()->findChild<QQuickItem*>("advancedSessionsSection");
    };
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return section() != nullptr; }));
    QQuickItem* shown = section();
    EXPECT_EQ(shown->property("title").toString(), "Sessions");

    L10n::shared().setLanguage("de");
    ASSERT_TRUE(testing::runEventLoopUntil(
        [&] { return shown->property("title").toString() == QString::fromStdString(L10n::text("sessions", "de")); }));
    EXPECT_EQ(section(), shown) << "the page is relabelled, not built again";
    EXPECT_EQ(window.window()->title().toStdString(), L10n::text("settings_advanced", "de"));
    window.window()->close();
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return !window.isOpen(); }));
}

} // namespace
} // namespace torvel
