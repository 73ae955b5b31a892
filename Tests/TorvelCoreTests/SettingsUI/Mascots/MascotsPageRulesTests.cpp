/*
 * Covers the choices a mascot settings page derives from stored text, and the list of sessions it
 * draws. Stored strings are matched exactly, and unknown or missing ones lead to a defined
 * fallback instead of an error. The session list is built from a map of snapshots by dropping
 * hidden and ended ones, sorting the rest, and turning each into a seat request through two key
 * functions.
 */
#include "TorvelCore/SettingsUI/Mascots/MascotsPageRules.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(MascotsPage, readsTheStoredChoicesOfItsSwitchesAndPickers) {
    EXPECT_EQ(MascotsPage::modePick("single"), CreatureAssignmentMode::single);
    EXPECT_EQ(MascotsPage::modePick("perAgent"), CreatureAssignmentMode::perAgent);
    // A wrong case or an empty text yields no mode, which leaves the fallback to the caller.
    EXPECT_EQ(MascotsPage::modePick("Single"), std::nullopt);
    EXPECT_EQ(MascotsPage::modePick(""), std::nullopt);

    // The title key is a fixed prefix plus the collection id with its dashes turned into
    // underscores.
    EXPECT_EQ(MascotsPage::collectionTitleKey("zovuv-classic"), "collection_zovuv_classic");
    EXPECT_EQ(MascotsPage::collectionTitleKey("apparatus"), "collection_apparatus");

    // Just the exact text "always" turns the switch on; a missing, empty or differently cased
    // value reads as off.
    for (const auto& [stored, on] : std::vector<std::pair<std::optional<std::string>, bool>>{
             {"always", true}, {"atRest", false}, {"Always", false}, {std::nullopt, false}, {"", false}})
        EXPECT_EQ(MascotsPage::keepOnIsland(stored), on) << stored.value_or("(missing)");
    EXPECT_EQ(MascotsPage::islandMascotMode(true), "always");
    EXPECT_EQ(MascotsPage::islandMascotMode(false), "atRest");

    EXPECT_TRUE(MascotsPage::rivadIncluded("zovuv-starlight"));
    EXPECT_TRUE(MascotsPage::rivadIncluded("zovuv-classic"));
    EXPECT_FALSE(MascotsPage::rivadIncluded(""));
    EXPECT_FALSE(MascotsPage::rivadIncluded("celestial"));
    // Without a Rivad in the rotation (also while a Rivad look is itself the collection) the picker
    // reads Classic.
    EXPECT_EQ(MascotsPage::rivadLookSelection(std::nullopt), ZovuvVariant::classic);
    EXPECT_EQ(MascotsPage::rivadLookSelection(ZovuvVariant::starlight), ZovuvVariant::starlight);
}

TEST(MascotsPage, selectsTheSegmentOfTheStoredModeElseTheCastsOwn) {
    // The segments run perSession 0, perProject 1, perAgent 2, single 3. A valid selection
    // overrides the cast's mode; an empty or unknown one such as "everywhere" gives way to it, so
    // a perAgent cast selects 2.
    const struct {
        const char* selection;
        CreatureAssignmentMode castMode;
        std::size_t segment;
    } cases[] = {
        {"perSession", CreatureAssignmentMode::perProject, 0},
        {"single", CreatureAssignmentMode::perProject, 3},
        {"", CreatureAssignmentMode::perProject, 1},
        {"everywhere", CreatureAssignmentMode::perAgent, 2},
    };
    for (const auto& each : cases)
        EXPECT_EQ(MascotsPage::selectedSegment(each.selection, each.castMode), each.segment) << each.selection;
    EXPECT_STREQ(MascotsPage::explanationKey(CreatureAssignmentMode::single), "creature_mode_single_explain");
    EXPECT_STREQ(MascotsPage::explanationKey(CreatureAssignmentMode::perProject), "creature_mode_per_project_explain");
}

TEST(MascotsPage, drawsTheShownSessionsLatestFirstAndEqualStartsByKey) {
    const auto at = [](int seconds) { return TimePoint{} + std::chrono::seconds(seconds); };
    std::map<std::string, SessionSnapshot> sessions;
    const auto add = [&](const std::string& key, int started, const std::string& source) -> SessionSnapshot& {
        SessionSnapshot& snapshot =
            sessions.insert_or_assign(key, SessionSnapshot(at(started), TorvelClock([&] { return at(started); }))).first->second;
        snapshot.source = source;
        snapshot.cwd = "/work/" + key;
        return snapshot;
    };
    add("b", 10, "codex");
    add("a", 10, "claude");
    add("late", 30, "claude");
    add("hidden", 40, "claude");
    // This session and "hidden" have the latest starts, 50 and 40, so they would lead the list if
    // they were not filtered out.
    add("gone", 50, "claude").isTombstone = true;
    // The first function supplies the project key from the working folder. The second supplies no
    // key, which is why the expected requests hold nullopt in third place.
    const MascotsPage::SeatKeys keys{[](const SessionSnapshot& snapshot) { return snapshot.cwd; },
                                     [](const SessionSnapshot&) { return std::optional<std::string>(); }};

    const auto drawn = MascotsPage::drawnSessions(sessions, {"hidden"}, keys);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0], (SessionSeatRequest{"late", "/work/late", std::nullopt, "claude"}));
    // "a" and "b" both start at 10, so the smaller key goes first even though "b" was added
    // earlier.
    EXPECT_EQ(drawn[1].sessionKey, "a");
    EXPECT_EQ(drawn[2], (SessionSeatRequest{"b", "/work/b", std::nullopt, "codex"}));
    EXPECT_TRUE(MascotsPage::drawnSessions({}, {}, keys).empty());
}

} // namespace
} // namespace torvel
