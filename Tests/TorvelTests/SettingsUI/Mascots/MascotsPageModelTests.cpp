/*
 * Runs the Mascots page's model against temporary settings and a real cast, and compares what the
 * page shows with what ends up stored. A pick goes into the model, and the stored text and the
 * getters are read back straight after it. Only the tests about scrolling and about outside
 * changes need the event loop, because those signals may arrive later. Settings that should be
 * there when the cast is built are written before page() is called.
 */
#include "Torvel/SettingsUI/Mascots/MascotsPageModel.h"

#include "Support/EventLoop.h"
#include "Support/TemporarySettings.h"
#include "Torvel/Creatures/CreatureCastFace.h"
#include "TorvelCore/Creatures/Casting/CreatureCast.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/SettingsUI/SettingsNavigation.h"
#include "Torvel/SettingsUI/UserSettings.h"

#include <gtest/gtest.h>

#include <QVariantMap>

namespace torvel {
namespace {

// Order of the members matters: the cast's callback uses the face, so the face is declared first
// and destroyed last of the two. The model is a local of each test and goes before the objects it
// points to.
struct MascotsPageFixture : ::testing::Test {
    testing::TemporarySettings settings;
    L10n l10n{[] { return std::vector<std::string>{"en"}; }};
    SettingsNavigation navigation;
    CreatureCastFace face;
    std::unique_ptr<CreatureCast> cast;
    std::unique_ptr<UserSettings> bound;
    // The one session the page is told is drawn; drawnAsked counts how often the page asks.
    std::vector<SessionSeatRequest> drawn{{"s1", "/work/a", std::nullopt, "claude"}};
    int drawnAsked = 0;

    // Builds the cast, then the settings, then the model that points to both. A second call would
    // replace the cast and settings under an earlier model, so a test calls this once.
    std::unique_ptr<MascotsPageModel> page() {
        cast = std::make_unique<CreatureCast>(settings.defaults, CreatureCast::builtInCollections(),
                                              CreatureCast::Host{.executor = nullptr,
                                                                 .customAgentsGeneration = {},
                                                                 .onCastChanged = [this] { face.castChanged(); },
                                                                 .onRecentProjectsChanged = {}});
        bound = std::make_unique<UserSettings>(settings.defaults);
        auto model = std::make_unique<MascotsPageModel>(MascotsPageModel::Host{
            .defaults = settings.defaults,
            .cast = cast.get(),
            .face = &face,
            .l10n = &l10n,
            .navigation = &navigation,
            .drawnSessions =
                [this] {
                    ++drawnAsked;
                    return drawn;
                },
        });
        model->setSettings(bound.get());
        return model;
    }

    // Reads the raw stored text, so a test can tell a key that was never written (nullopt) from
    // one the page wrote.
    std::optional<std::string> stored(const char* key) const { return settings.defaults->stringForKey(key); }

    // Takes one named value from each map in the list. A misspelt name gives empty strings instead
    // of an error, so it shows up as a failed comparison.
    static std::vector<QString> field(const QVariantList& list, const char* name) {
        std::vector<QString> values;
        for (const QVariant& each : list) values.push_back(each.toMap().value(name).toString());
        return values;
    }
};

TEST_F(MascotsPageFixture, theSharingModeShowsTheCastsUntilPickedAndAPickStoresItFirst) {
    const auto model = page();
    // Segment 1 comes from the cast, as no mode is stored yet. The nullopt check below makes sure
    // that reading the page does not write the mode.
    EXPECT_EQ(model->selectedSegment(), 1);
    EXPECT_EQ(model->explanation(), "Sessions started in the same folder share a mascot and keep it next time.");
    EXPECT_EQ(stored("creatureAssignmentMode"), std::nullopt);
    EXPECT_EQ(model->segmentTitles(), (QStringList{"Per session", "Per project", "Per agent", "One mascot"}));

    // No mode has this name, so the choice is dropped and the key stays unwritten.
    model->chooseMode("everywhere");
    EXPECT_EQ(stored("creatureAssignmentMode"), std::nullopt);

    EXPECT_TRUE(model->pickSegment(3));
    EXPECT_EQ(stored("creatureAssignmentMode"), "single");
    EXPECT_EQ(model->selectedSegment(), 3);
    EXPECT_TRUE(model->single());
    EXPECT_EQ(model->explanation(), "Every card wears the mascot you pick below.");
    EXPECT_EQ(model->yourMascotsTitle(), "Your Mascot");
    EXPECT_EQ(model->singleHint(), "Click a mascot to use it everywhere.");
    // The row has four segments, so 7 is refused like any index outside 0 to 3.
    EXPECT_FALSE(model->pickSegment(7));

    // A stored text that names no mode shows the cast's mode and writes nothing.
    settings.defaults->set(UserDefaults::Value(std::string("sideways")), "creatureAssignmentMode");
    // The cast still holds the mode picked above, hence 3 and not the 1 it began with.
    EXPECT_EQ(model->selectedSegment(), 3);
    EXPECT_EQ(stored("creatureAssignmentMode"), "sideways");
}

TEST_F(MascotsPageFixture, rivadJoinsInStarlightAndItsLookPickerReadsTheSeatedLook) {
    const auto model = page();
    EXPECT_FALSE(model->rivadIncluded());
    EXPECT_EQ(model->yourMascotsTitle(), "Your Mascots");

    model->setRivadIncluded(true);
    EXPECT_EQ(stored("creatureRotationZovuv"), "zovuv-starlight");
    // Letting Rivad in asks for the drawn sessions once. The look changes, the collection change
    // and the removal further down do not ask again, which is why the count is still 1 at the end.
    EXPECT_EQ(drawnAsked, 1);
    EXPECT_TRUE(model->rivadIncluded());
    EXPECT_TRUE(model->rivadLookStarlight());

    model->chooseRivadLook(false);
    EXPECT_EQ(stored("creatureRotationZovuv"), "zovuv-classic");
    EXPECT_FALSE(model->rivadLookStarlight());

    // Back to starlight first, so that the false below can only come from the collection. The
    // stored look is left as it was.
    model->chooseRivadLook(true);
    model->chooseCollection("zovuv-classic");
    // With a Rivad look as the collection nothing sits in the rotation: the picker reads Classic.
    EXPECT_FALSE(model->rivadLookStarlight());
    EXPECT_EQ(stored("creatureRotationZovuv"), "zovuv-starlight");

    model->setRivadIncluded(false);
    EXPECT_EQ(stored("creatureRotationZovuv"), "");
    EXPECT_FALSE(model->rivadIncluded());
    EXPECT_EQ(drawnAsked, 1);
}

TEST_F(MascotsPageFixture, theCollectionPickerOffersTheCollectionsWithSpeciesThenTheMenagerie) {
    // Written before the cast exists, so the cast starts with this key present. Choosing a
    // collection must then remove it, which objectForKey shows whatever the type of the value.
    settings.defaults->set(UserDefaults::Value(std::string("pool")), "creatureActivePoolCompat");
    const auto model = page();
    EXPECT_EQ(field(model->collectionOptions(), "label"),
              (std::vector<QString>{"Celestial", "Laboratory", "Office", "Aviary", "Abyss", "Menagerie"}));
    EXPECT_EQ(model->collectionSubtitle(), "");

    model->chooseCollection("menagerie");
    EXPECT_EQ(stored("creatureCollection"), "menagerie");
    EXPECT_FALSE(settings.defaults->objectForKey("creatureActivePoolCompat").has_value());
    EXPECT_EQ(model->collectionSubtitle(), "Every mascot you own, instead of one collection's five");
}

TEST_F(MascotsPageFixture, theMembersStripShowsTheCollectionAndRivadWhileItTakesTurns) {
    const auto model = page();
    // Asks the model again on each call, so the same lambda shows the strip before and after a
    // change. Titles and tile names are kept in order, and the order is part of what is compared.
    const auto groups = [&] {
        std::vector<std::pair<QString, std::vector<QString>>> shown;
        for (const QVariant& group : model->memberGroups())
            shown.emplace_back(group.toMap().value("title").toString(), field(group.toMap().value("tiles").toList(), "name"));
        return shown;
    };
    const std::vector<QString> celestial{"Helion", "Ansa", "Accretia", "Halleywisp", "Lunula"};
    EXPECT_EQ(groups(), (std::vector<std::pair<QString, std::vector<QString>>>{{"CELESTIAL", celestial}}));

    model->setRivadIncluded(true);
    auto withRivad = celestial;
    withRivad.push_back("Starlight Rivad");
    EXPECT_EQ(groups(), (std::vector<std::pair<QString, std::vector<QString>>>{{"CELESTIAL", withRivad}}));
    model->chooseRivadLook(false);
    // The new look replaces the name of the last tile; Rivad still stands behind the five of the
    // collection.
    EXPECT_EQ(groups().front().second.back(), "Rivad");

    model->chooseCollection("menagerie");
    // In the menagerie Rivad gets a group of its own at the end, instead of a sixth tile inside a
    // collection's group.
    model->chooseRivadLook(true);
    std::vector<QString> titles;
    for (const auto& [title, names] : groups()) titles.push_back(title);
    EXPECT_EQ(titles, (std::vector<QString>{"CELESTIAL", "LABORATORY", "OFFICE", "AVIARY", "ABYSS", "RIVAD"}));
    EXPECT_EQ(groups().back().second, std::vector<QString>{"Starlight Rivad"});

    model->setRivadIncluded(false);
    // Six groups less the one for Rivad.
    EXPECT_EQ(groups().size(), 5u);

    // A Rivad look as the collection: its header over an empty row.
    model->chooseCollection("zovuv-starlight");
    EXPECT_EQ(groups(), (std::vector<std::pair<QString, std::vector<QString>>>{{"STARLIGHT RIVAD", {}}}));
}

TEST_F(MascotsPageFixture, theChooserGridMarksOneTileAndAPickStoresTheSingleMascot) {
    const auto model = page();
    // Gathers marked tiles from all groups, so a second marked tile fails the comparison just as
    // no marked tile does.
    const auto selected = [&] {
        std::vector<QString> ids;
        for (const QVariant& group : model->chooserGroups())
            for (const QVariant& tile : group.toMap().value("tiles").toList())
                if (tile.toMap().value("selected").toBool()) ids.push_back(tile.toMap().value("id").toString());
        return ids;
    };
    // The chooser puts Rivad first, while the members strip puts it last.
    EXPECT_EQ(field(model->chooserGroups(), "title"),
              (std::vector<QString>{"RIVAD", "CELESTIAL", "LABORATORY", "OFFICE", "AVIARY", "ABYSS"}));
    // Nothing stored: the first species that seating uses.
    EXPECT_EQ(selected(), std::vector<QString>{"helion-coronatus"});

    model->chooseSingle("zovuv-starlight");
    EXPECT_EQ(stored("creatureSingleSpecies"), "zovuv-starlight");
    EXPECT_EQ(selected(), std::vector<QString>{"zovuv-starlight"});

    // An unknown id is dropped, and the mascot picked before it stays stored.
    model->chooseSingle("not-a-mascot");
    EXPECT_EQ(stored("creatureSingleSpecies"), "zovuv-starlight");

}

TEST_F(MascotsPageFixture, aStoredSingleMascotThatNamesNoneShowsTheFirstSpecies) {
    settings.defaults->set(UserDefaults::Value(std::string("gone-species")), "creatureSingleSpecies");
    // The fallback follows the collection: aviary gives tuftmoon, where the untouched settings of
    // the test above gave helion-coronatus.
    settings.defaults->set(UserDefaults::Value(std::string("aviary")), "creatureCollection");
    const auto model = page();
    std::vector<QString> ids;
    for (const QVariant& group : model->chooserGroups())
        for (const QVariant& tile : group.toMap().value("tiles").toList())
            if (tile.toMap().value("selected").toBool()) ids.push_back(tile.toMap().value("id").toString());
    EXPECT_EQ(ids, std::vector<QString>{"tuftmoon"});
}

TEST_F(MascotsPageFixture, theIslandMascotAndTheKeepSwitchStoreWhatTheyShow) {
    const auto model = page();
    EXPECT_FALSE(model->keepOnIslandSelection());
    EXPECT_EQ(field(model->idleOptions(), "label").front(), "Automatic");
    EXPECT_EQ(field(model->idleOptions(), "value")[2], "zovuv-starlight");
    // Three entries come first, then 25 mascots, which is five collections of five: 28 in all.
    EXPECT_EQ(model->idleOptions().size(), 3 + 25);

    model->setKeepOnIslandSelection(true);
    EXPECT_EQ(stored("islandMascotMode"), "always");
    EXPECT_TRUE(model->keepOnIslandSelection());
    model->setKeepOnIslandSelection(false);
    EXPECT_EQ(stored("islandMascotMode"), "atRest");
    // A text that is neither of the two the switch writes reads as off.
    settings.defaults->set(UserDefaults::Value(std::string("sometimes")), "islandMascotMode");
    EXPECT_FALSE(model->keepOnIslandSelection());

    model->chooseIdleSpecies("halcyon");
    EXPECT_EQ(stored("creatureIdleSpecies"), "halcyon");
    // The cast is asked as well as the settings, since a pick has to reach the object that is
    // already running and not just the store.
    EXPECT_EQ(cast->idleSpeciesID(), "halcyon");
    model->chooseIdleSpecies("");
    EXPECT_EQ(stored("creatureIdleSpecies"), "");
    EXPECT_EQ(cast->idleSpeciesID(), "");
}

TEST_F(MascotsPageFixture, aRequestForTheIslandMascotScrollsOnceAndOthersAreLeftAlone) {
    const auto model = page();
    int scrolls = 0;
    QObject::connect(model.get(), &MascotsPageModel::scrollToIslandMascot, [&] { ++scrolls; });

    // A request for some other place is not this page's to answer. It must cause no scroll and
    // must still be there afterwards for whoever handles it.
    navigation.setRequestedAnchor(SettingsAnchor::usage);
    model->shown();
    // Leaves time for queued work, so that a late scroll would be counted too.
    testing::runEventLoopFor(0.05);
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(navigation.requestedAnchor(), SettingsAnchor::usage);

    navigation.setRequestedAnchor(SettingsAnchor::islandMascot);
    // The scroll does not come from inside the setter but on a later turn of the event loop, so
    // the test waits for it.
    EXPECT_EQ(scrolls, 0);
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return scrolls == 1; }));
    EXPECT_EQ(navigation.requestedAnchor(), std::nullopt);
    // A second wait catches a scroll that is sent twice for one request.
    testing::runEventLoopFor(0.05);
    EXPECT_EQ(scrolls, 1);
}

TEST_F(MascotsPageFixture, aChangeStoredElsewhereRedrawsThePage) {
    const auto model = page();
    int redraws = 0;
    QObject::connect(model.get(), &MascotsPageModel::changed, [&] { ++redraws; });
    // This write goes round the model. The page learns of it through the settings, and perhaps
    // only on a later turn, hence the wait for a redraw before reading the switch.
    settings.defaults->set(UserDefaults::Value(std::string("always")), "islandMascotMode");
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return redraws > 0; }));
    EXPECT_TRUE(model->keepOnIslandSelection());
}

} // namespace
} // namespace torvel
