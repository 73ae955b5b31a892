/*
 * Loads the settings window's QML on a real shell model and checks the Mascots page as it is
 * drawn: what is visible, which segment or tile is marked, and whether the names fit. Tests look
 * items up by object name, emit their signals, let the view settle, and then read properties and
 * stored settings back. The navigation and the cast are shared objects that outlive a test, so a
 * test that changes the cast puts it back.
 */
#include "Torvel/SettingsUI/SettingsShellModel.h"

#include "Support/EventLoop.h"
#include "Support/QuickViewHost.h"
#include "Support/TemporaryHome.h"
#include "Support/TemporarySettings.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/SettingsUI/SettingsNavigation.h"
#include "TorvelCore/Creatures/Casting/CreatureCast.h"

#include <gtest/gtest.h>

#include <QMetaObject>
#include <QQmlEngine>
#include <QQuickItem>

#include <string>
#include <vector>

namespace torvel {
namespace {

// The view returned by load() holds a pointer to the shell. Keeping the view as a local of the
// test makes it go before the fixture's members do.
struct MascotsPageViewFixture : ::testing::Test {
    testing::TemporaryHome home{"torvel-mascots-view"};
    testing::TemporarySettings settings;
    L10n l10n{[] { return std::vector<std::string>{"en"}; }};
    // The page answers the app's one deep-link state, as the window's shell does.
    SettingsNavigation& navigation = SettingsNavigation::shared();
    SettingsShellModel shell{l10n, navigation, {}};

    // Builds the window first and picks the page afterwards, then settles so that the page's items
    // can be looked up. With onMascots false the shell stays on the page it starts with.
    std::unique_ptr<testing::QuickViewHost> load(bool onMascots = true, QSize size = QSize(640, 680)) {
        auto view = std::make_unique<testing::QuickViewHost>(
            "Torvel.SettingsUI", "SettingsView.qml",
            QVariantMap{{"shell", QVariant::fromValue(static_cast<QObject*>(&shell))}}, QColor(Qt::white), size);
        if (onMascots) shell.setSelectedPage("mascots");
        view->settle();
        return view;
    }
    // In Qt Quick an item is visible only if its ancestors are too, so this also leaves out
    // matches inside a hidden part of the page.
    static std::vector<QQuickItem*> shown(const std::vector<QQuickItem*>& items) {
        std::vector<QQuickItem*> visible;
        for (QQuickItem* item : items)
            if (item->isVisible()) visible.push_back(item);
        return visible;
    }
    // The chooser's tiles that show themselves picked, by mascot id.
    static std::vector<QString> pickedTiles(QQuickItem* under) {
        // Goes down the item tree depth first, taking an item before its children. Hidden tiles
        // are not left out, so a caller that cares must check the grid's visibility itself.
        std::vector<QString> picked;
        if (under->objectName().startsWith("mascotChoiceTile_") && under->property("isSelected").toBool())
            picked.push_back(under->property("speciesID").toString());
        for (QQuickItem* child : under->childItems())
            for (const QString& id : pickedTiles(child)) picked.push_back(id);
        return picked;
    }
    // Emits the signal directly, with no mouse event. Position, scrolling and overlap play no
    // part, and a hidden button would answer as well.
    static void click(QQuickItem* button) { QMetaObject::invokeMethod(button, "clicked"); }
};

TEST_F(MascotsPageViewFixture, showsTheMembersStripUntilOneMascotModeShowsTheChooserGrid) {
    const auto view = load();
    ASSERT_NE(view->item("mascotsPage"), nullptr);
    EXPECT_EQ(view->item("settingsPageTitle")->property("text").toString(), "Mascots");
    EXPECT_EQ(view->item("mascotSharingExplanation")->property("text").toString(),
              "Sessions started in the same folder share a mascot and keep it next time.");
    EXPECT_TRUE(view->item("mascotSharingSegment_1")->property("checked").toBool());
    // Exactly one visible tile: the same mascot must not be drawn twice while the chooser is
    // hidden.
    EXPECT_EQ(shown(view->items("mascotFaceTile_helion-coronatus")).size(), 1u);
    EXPECT_TRUE(view->item("mascotsCollectionRow")->isVisible());
    EXPECT_FALSE(view->item("mascotChooserGrid")->isVisible());
    view->grab("mascots-page-members");

    // Segment 3 is the one-mascot mode. It swaps the collection row for the chooser grid, so both
    // are checked in both states.
    click(view->item("mascotSharingSegment_3"));
    view->settle();
    EXPECT_EQ(settings.defaults->stringForKey("creatureAssignmentMode"), "single");
    EXPECT_TRUE(view->item("mascotSharingSegment_3")->property("checked").toBool());
    EXPECT_FALSE(view->item("mascotSharingSegment_1")->property("checked").toBool());
    EXPECT_TRUE(view->item("mascotChooserGrid")->isVisible());
    EXPECT_FALSE(view->item("mascotsCollectionRow")->isVisible());
    // No mascot has been picked yet, so the grid marks the one used when nothing is stored.
    EXPECT_EQ(pickedTiles(view->root()), std::vector<QString>{"helion-coronatus"});

    click(view->item("mascotChoiceTile_zovuv-starlight"));
    view->settle();
    EXPECT_EQ(settings.defaults->stringForKey("creatureSingleSpecies"), "zovuv-starlight");
    EXPECT_EQ(pickedTiles(view->root()), std::vector<QString>{"zovuv-starlight"});
    view->grab("mascots-page-one-mascot");
}

// Every mascot's name stands whole under its tile, in the chooser's cells and in the members'
// strip: on one line at four fifths of its size or more, else wrapped at a space; never cut.
TEST_F(MascotsPageViewFixture, everyMascotsNameStandsWholeUnderItsTile) {
    // An ASSERT inside a lambda leaves only the lambda, so a list that is too short ends this
    // check while the test itself goes on.
    const auto expectWhole = [](const std::vector<QQuickItem*>& names, const char* where) {
        // Without a lower bound a wrong object name would find nothing and the loop would pass
        // with no name checked.
        ASSERT_GE(names.size(), 20u) << where;
        for (QQuickItem* name : names) {
            const std::string text = name->property("text").toString().toStdString();
            EXPECT_FALSE(name->property("truncated").toBool()) << where << ": " << text;
            // The half pixel leaves room for fractions in the text's measured width.
            EXPECT_LE(name->property("contentWidth").toDouble(), name->width() + 0.5) << where << ": " << text;
            const int lines = name->property("lineCount").toInt();
            // Two lines are accepted only for a name with a space to break at. Three lines or none
            // end in the other branch and fail.
            if (lines == 2) {
                EXPECT_TRUE(QString::fromStdString(text).contains(' ')) << where << ": " << text << " broke inside a word";
            } else {
                EXPECT_EQ(lines, 1) << where << ": " << text;
            }
        }
    };
    // This cast is shared across tests, so its collection and mode are noted here and put back at
    // the end.
    CreatureCast& cast = CreatureCast::shared();
    const std::string collection = cast.activeCollectionID();
    const CreatureAssignmentMode mode = cast.assignmentMode();
    // Set before the view loads. The menagerie fills the strip from all the collections; a single
    // collection of five would fall short of the 20 names asked for.
    cast.setActiveCollection("menagerie");
    cast.setAssignmentMode(CreatureAssignmentMode::perProject);
    const auto view = load(true, QSize(560, 1400));
    expectWhole(shown(view->items("mascotFaceName")), "the members' strip");
    view->grab("mascots-page-member-names");

    click(view->item("mascotSharingSegment_3"));
    view->settle();
    ASSERT_TRUE(view->item("mascotChooserGrid")->isVisible());
    expectWhole(view->items("mascotChoiceName"), "the chooser");
    // Makes sure that this long name is among those checked. It has no space to wrap at, so it has
    // to fit on one line.
    bool magnetophora = false;
    for (QQuickItem* name : view->items("mascotChoiceName")) magnetophora = magnetophora || name->property("text").toString() == "Magnetophora";
    EXPECT_TRUE(magnetophora);
    view->grab("mascots-page-chooser-names");
    cast.setAssignmentMode(mode);
    cast.setActiveCollection(collection);
}

// A pick the page does not keep leaves the previous segment selected without waiting for a redraw.
TEST_F(MascotsPageViewFixture, aRefusedSegmentPickSnapsBack) {
    const auto view = load();
    QQuickItem* control = view->item("mascotSharingControl");
    ASSERT_NE(control, nullptr);
    // Collects all checked segments, so a row with two checked, or none, is caught as well as a
    // wrong one.
    const auto checked = [&] {
        std::vector<int> on;
        for (int index = 0; index < 4; ++index)
            if (view->item(("mascotSharingSegment_" + std::to_string(index)).c_str())->property("checked").toBool())
                on.push_back(index);
        return on;
    };
    const std::vector<int> before = checked();
    ASSERT_EQ(before.size(), 1u);
    // Two further on, wrapping at four: from 1 this gives 3, from 3 it gives 1. It can never be
    // the segment already selected.
    const int other = (before.front() + 2) % 4;
    const bool gridBefore = view->item("mascotChooserGrid")->isVisible();

    QJSEngine* engine = qmlEngine(control);
    // The function below leaves the index it was given in this object. That shows the row really
    // asked, since a row that ignored the click would look the same afterwards.
    engine->globalObject().setProperty("refusals", engine->newObject());
    // Takes the place of the page's own function, so the page never hears of the pick. The mode
    // must stay unwritten and the grid as it was.
    control->setProperty("pick", QVariant::fromValue(engine->evaluate("(function(index) { refusals.last = index; return false })")));
    click(view->item(("mascotSharingSegment_" + std::to_string(other)).c_str()));
    view->settle();
    EXPECT_EQ(engine->globalObject().property("refusals").property("last").toInt(), other);
    EXPECT_EQ(checked(), before);
    EXPECT_FALSE(settings.defaults->stringForKey("creatureAssignmentMode").has_value());
    EXPECT_EQ(view->item("mascotChooserGrid")->isVisible(), gridBefore);
}

TEST_F(MascotsPageViewFixture, theFootMascotOpensMascotsScrolledToTheIslandMascotOnce) {
    // Short enough that the island-mascot section sits below the fold.
    const auto view = load(false, QSize(640, 360));
    // The page's item does not exist until the page is opened, so finding it later shows that the
    // signal opened it.
    EXPECT_EQ(view->item("mascotsPage"), nullptr);
    QMetaObject::invokeMethod(view->item("sidebarCreatureFoot"), "chosen");
    view->settle();
    QQuickItem* page = view->item("mascotsPage");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(view->item("settingsPageTitle")->property("text").toString(), "Mascots");
    // The scroll may come after the view has settled, so the test waits for the position to
    // change.
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return page->property("contentY").toDouble() > 0; }));
    // The request has to be cleared once answered; the navigation is shared, and a request left
    // behind would still be there for the next page that looks.
    EXPECT_EQ(navigation.requestedAnchor(), std::nullopt);
    view->grab("mascots-page-island-section");

    // Answered once: scrolling back up stays put.
    page->setProperty("contentY", 0);
    // Time for a second answer to the same request, which would move the page away from 0 again.
    testing::runEventLoopFor(0.1);
    EXPECT_EQ(page->property("contentY").toDouble(), 0);
}

} // namespace
} // namespace torvel
