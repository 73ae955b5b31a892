/*
 * Loads the tab views from their QML files into a host of fixed size and checks what they show.
 * Tests set properties, find items by name, then read texts, geometry or pixels of a grabbed
 * image. Clicks are sent to the items and the resulting signals are caught by a recorder. Where a
 * test covers several states it either builds a new host for each or changes properties on one
 * host, in which case the last state set is the one that is grabbed or clicked.
 */
#include "TorvelTests/Chrome/ChromeViewHost.h"

#include "TorvelCore/Organization/Tabs/PanelTab.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <QImage>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace torvel;
using namespace torvel::testing;

using TabViews = ChromeViewTest;

TEST_F(TabViews, tabBarAlwaysShowsAllAndWorkingAndCapsCounts) {
    struct Case {
        QStringList visible;
        std::vector<const char*> shown;
        std::vector<const char*> hidden;
    };
    const std::vector<Case> cases{
        {{}, {"tab-all", "tab-working"}, {"tab-pending", "tab-done", "tab-priority"}},
        {{"done"}, {"tab-all", "tab-working", "tab-done"}, {"tab-pending", "tab-priority"}},
        {{"pending", "done", "priority"}, {"tab-all", "tab-working", "tab-pending", "tab-done", "tab-priority"}, {}},
    };
    for (const Case& test : cases) {
        // Pending is selected in all three cases, also where it is not visible; being selected
        // must not bring a hidden tab back.
        ViewHost host(QStringLiteral("Chrome/Tabs/PanelTabBar.qml"),
                      {{"visibleTabs", test.visible}, {"selection", QStringList{QStringLiteral("pending")}}},
                      QSize(620, 39));
        QQuickItem* group = host.item("tabGroupComfortable");
        ASSERT_NE(group, nullptr);
        for (const char* name : test.shown) {
            EXPECT_NE(findItem(group, QLatin1String(name)), nullptr) << name;
        }
        for (const char* name : test.hidden) {
            // A hidden tab must be absent from the group, which is stricter than being present and
            // invisible.
            EXPECT_EQ(findItem(group, QLatin1String(name)), nullptr) << name;
        }
    }

    // 120 working cards pass the cap of 99, and Pending is present with an empty list.
    QVariantMap membership{{"working", ids(120, "w")}, {"done", ids(7, "d")}, {"pending", QStringList{}}};
    ViewHost host(QStringLiteral("Chrome/Tabs/PanelTabBar.qml"),
                  {{"membership", membership},
                   {"visibleTabs", QStringList{"pending", "done"}},
                   {"selection", QStringList{"working"}},
                   {"archivedCount", 3}},
                  QSize(620, 39));
    EXPECT_DOUBLE_EQ(host.root()->implicitHeight(), 39);
    EXPECT_DOUBLE_EQ(host.item("tabRow")->height(), 37);
    QQuickItem* group = host.item("tabGroupComfortable");
    ASSERT_TRUE(group->isVisible());
    QQuickItem* working = findItem(group, QStringLiteral("tab-working"));
    QQuickItem* all = findItem(group, QStringLiteral("tab-all"));
    ASSERT_NE(working, nullptr);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(textOf(findItem(findItem(working, QStringLiteral("tabLine")), QStringLiteral("tabCount"))),
              QStringLiteral("99+"));
    // All does have a count item, unlike a hidden tab, but it is not visible.
    EXPECT_FALSE(findItem(findItem(all, QStringLiteral("tabLine")), QStringLiteral("tabCount"))->isVisible());
    EXPECT_DOUBLE_EQ(working->height(), 28);

    // The selected tab stands on its key, tinted with the tab's colour.
    const QImage image = host.grab(QStringLiteral("PanelTabBar"));
    // A point near the left edge at 70 percent of the height, (3, 19.6) in a tab 28 high. It is
    // mapped to the scene because the image is read in scene coordinates.
    const QPointF sample = working->mapToScene(QPointF(3, working->height() * 0.7));
    // The expected pixel is the key's fill laid over the panel's colour, since that blend is what
    // the image holds.
    const QColor expected = over(TorvelTheme::tabKeyFill(TorvelTheme::tabIdentity(PanelTab::working)),
                                 TorvelTheme::panelBottom);
    const QColor actual = image.pixelColor(sample.toPoint());
    EXPECT_TRUE(near(actual, expected)) << describe(actual) << " vs " << describe(expected);
    // An unselected tab at rest has no backing.
    QQuickItem* done = findItem(group, QStringLiteral("tab-done"));
    const QColor bare = image.pixelColor(done->mapToScene(QPointF(3, done->height() * 0.7)).toPoint());
    EXPECT_TRUE(near(bare, qColor(TorvelTheme::panelBottom))) << describe(bare);
}

TEST_F(TabViews, tabFacesKeepTheirWidthWhateverTheCountOrSelection) {
    // Builds a new host for each call, so no width carries over from an earlier state. The face
    // takes count and countText as separate properties, and both have to be set to match.
    auto workingWidth = [](int count, bool selected) {
        ViewHost host(QStringLiteral("Chrome/Tabs/TabFace.qml"),
                      {{"tab", "working"},
                       {"word", "Working"},
                       {"count", count},
                       {"countText", QString::number(count)},
                       {"selected", selected}},
                      QSize(120, 28));
        return host.root()->width();
    };
    const double reference = workingWidth(7, false);
    // 7 and 70 differ by a digit; if the width followed the text, neighbouring tabs would shift
    // whenever a count went from 9 to 10.
    EXPECT_DOUBLE_EQ(workingWidth(70, false), reference);
    EXPECT_DOUBLE_EQ(workingWidth(7, true), reference);
    EXPECT_DOUBLE_EQ(workingWidth(70, true), reference);
}

TEST_F(TabViews, tabBarPressesReportOnlyChangedSelections) {
    struct Case {
        QStringList selection;
        const char* tab;
        Qt::KeyboardModifiers modifiers;
        bool invertClick;
        // No value means that no signal may come. An empty list is a real report and stands for
        // All, as when Ctrl-click removes Done, the last selected tab.
        std::optional<QStringList> reported;
    };
    const std::vector<Case> cases{
        {{"working", "priority"}, "tab-done", Qt::NoModifier, false, QStringList{"done"}},
        {{"working", "priority"}, "tab-done", Qt::ControlModifier, false, QStringList{"working", "done", "priority"}},
        {{"done"}, "tab-done", Qt::ControlModifier, false, QStringList{}},
        {{"working"}, "tab-done", Qt::NoModifier, true, QStringList{"working", "done"}},
        {{}, "tab-all", Qt::NoModifier, false, std::nullopt},
    };
    // Each case gets its own bar and its own recorder, so the counts start at zero and one press
    // cannot affect the next.
    for (const Case& test : cases) {
        ViewHost host(QStringLiteral("Chrome/Tabs/PanelTabBar.qml"),
                      {{"visibleTabs", QStringList{"pending", "done", "priority"}},
                       {"selection", test.selection},
                       {"invertClick", test.invertClick}},
                      QSize(620, 39));
        SignalRecorder recorder;
        QObject::connect(host.root(), SIGNAL(selectionPressed(QVariant)), &recorder, SLOT(recordValue(QVariant)));
        QQuickItem* tab = findItem(host.item("tabGroupComfortable"), QLatin1String(test.tab));
        ASSERT_NE(tab, nullptr);
        host.click(tab, test.modifiers);
        if (!test.reported) {
            EXPECT_EQ(recorder.count, 0) << test.tab;
        } else {
            ASSERT_EQ(recorder.count, 1) << test.tab;
            // The reported list is in tab order, not click order: Done, added last to Working and
            // Priority, comes between them.
            EXPECT_EQ(recorder.values.front().toStringList(), *test.reported) << test.tab;
        }
    }
}

TEST_F(TabViews, tabRowCentresTheGroupAndFallsBackToTightNearTheDoor) {
    ViewHost wide(QStringLiteral("Chrome/Tabs/PanelTabBar.qml"), {{"visibleTabs", QStringList{"pending", "done"}}}, QSize(620, 39));
    QQuickItem* comfortable = wide.item("tabGroupComfortable");
    QQuickItem* door = wide.item("tabBarDoor");
    EXPECT_TRUE(comfortable->isVisible());
    // 310 is the middle of the 620 wide row. The door takes room on the right, yet the group is
    // centred in the whole row and not in what is left.
    EXPECT_NEAR(comfortable->x() + comfortable->width() / 2, 310, 0.5);
    EXPECT_NEAR(door->x() + door->width(), 620 - 12, 0.01);

    // The widths depend on fonts, so they are measured here and the narrow row is derived from
    // them instead of using fixed numbers.
    const double natural = comfortable->width();
    const double doorWidth = door->width();
    // Too narrow to keep the door's room on both sides of the roomy group.
    const int narrow = static_cast<int>((doorWidth + 20) * 2 + natural - 10);
    ViewHost tight(QStringLiteral("Chrome/Tabs/PanelTabBar.qml"), {{"visibleTabs", QStringList{"pending", "done"}}},
                   QSize(narrow, 39));
    QQuickItem* tightGroup = tight.item("tabGroupTight");
    EXPECT_TRUE(tightGroup->isVisible());
    EXPECT_FALSE(tight.item("tabGroupComfortable")->isVisible());
    // The tight group must really be narrower, or switching to it would gain no room.
    EXPECT_LT(tightGroup->width(), natural);
    EXPECT_GE(tightGroup->x(), 12);
    // The group ends at least 8 before the door; the 0.01 allows for rounding in the positions.
    EXPECT_LE(tightGroup->x() + tightGroup->width(), tight.item("tabBarDoor")->x() - 8 + 0.01);
    tight.grab(QStringLiteral("PanelTabBarTight"));
}

TEST_F(TabViews, doorKeepsItsRoomAndCapsItsCount) {
    ViewHost host(QStringLiteral("Chrome/Tabs/TabBarDoor.qml"), {{"count", 0}}, QSize(80, 28));
    // Taken while the door is empty and used below as the width that every count must keep.
    const double emptyWidth = host.root()->implicitWidth();
    EXPECT_GT(emptyWidth, 0);
    EXPECT_FALSE(host.item("doorLiveSeat")->isVisible());
    const QImage empty = host.grab(QStringLiteral("TabBarDoorEmpty"));
    // Samples every fourth pixel along the middle of the 28 high door. With no archived sessions
    // it keeps its width but must show nothing except the panel's colour.
    for (int x = 0; x < empty.width(); x += 4) {
        ASSERT_TRUE(near(empty.pixelColor(x, 14), qColor(TorvelTheme::panelBottom))) << x;
    }

    struct Case {
        int count;
        const char* text;
    };
    for (const Case& test : std::vector<Case>{{1, "1"}, {42, "42"}, {250, "99+"}}) {
        // Changes the same host from count to count, which also shows that the seat appears when
        // the count leaves zero.
        host.set("count", test.count);
        EXPECT_TRUE(host.item("doorLiveSeat")->isVisible());
        EXPECT_EQ(textOf(findItem(host.item("doorLiveSeat"), QStringLiteral("doorCount"))),
                  QLatin1String(test.text));
        // A door that grew with its digits would move the tab group, whose place depends on the
        // door's width.
        EXPECT_DOUBLE_EQ(host.root()->implicitWidth(), emptyWidth) << test.count;
    }
    host.grab(QStringLiteral("TabBarDoor"));

    SignalRecorder recorder;
    QObject::connect(host.root(), SIGNAL(openRequested()), &recorder, SLOT(record()));
    // The count is still 250 from the loop, so the seat is visible and can take the click.
    host.click(host.item("doorLiveSeat"));
    EXPECT_EQ(recorder.count, 1);
}

TEST_F(TabViews, tabLinesSayWhatTheOtherTabsHoldAndWhyTheListIsEmpty) {
    struct Residue {
        int groups;
        int cards;
        const char* text;
    };
    // One host serves all the cases, so the text has to follow changes of its properties and not
    // just their first values.
    ViewHost residue(QStringLiteral("Chrome/Tabs/TabResidueLine.qml"), {}, QSize(360, 24));
    for (const Residue& test : std::vector<Residue>{{3, 12, "3 groups \u00B7 12 cards in other tabs"},
                                                    {1, 0, "1 group in other tabs"},
                                                    {0, 1, "1 card in other tabs"},
                                                    {0, 0, ""}}) {
        residue.set("groups", test.groups);
        residue.set("cards", test.cards);
        // The dot is not a Latin-1 literal here but several bytes of UTF-8, so it needs fromUtf8;
        // QLatin1String would turn each byte into a character of its own.
        EXPECT_EQ(textOf(residue.item("residueText")), QString::fromUtf8(test.text));
    }
    // The last case left both numbers at zero. They are set again so that the rule is measured and
    // the image grabbed with a line of text present.
    residue.set("groups", 3);
    residue.set("cards", 12);
    QQuickItem* rule = residue.item("residueRule");
    EXPECT_DOUBLE_EQ(rule->height(), 1);
    // Mapped to the root because the item's own x is relative to its parent.
    EXPECT_GE(rule->mapToItem(residue.root(), QPointF(0, 0)).x(), 12);
    residue.grab(QStringLiteral("TabResidueLine"));

    struct Empty {
        QStringList selection;
        const char* text;
    };
    ViewHost empty(QStringLiteral("Chrome/Tabs/TabEmptyLine.qml"), {}, QSize(360, 40));
    for (const Empty& test : std::vector<Empty>{{{}, ""},
                                                {{"pending", "done"}, "Nothing in these tabs right now"},
                                                {{"priority"}, "Mark a session as priority from its menu"},
                                                {{"working"}, "Nothing working right now"}}) {
        // An empty list means All, for which the line stays blank.
        empty.set("selection", test.selection);
        EXPECT_EQ(textOf(empty.item("emptyText")), QLatin1String(test.text));
    }
    // Shows the last case, the sentence for Working.
    empty.grab(QStringLiteral("TabEmptyLine"));
}

} // namespace
