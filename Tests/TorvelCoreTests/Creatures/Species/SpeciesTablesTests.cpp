/*
 * Holds the species tables to a fixed set of facts about their art, colours, order and motion. One
 * long test walks the expected geometry row by row, looks the species up in the registry, checks
 * its three poses cell by cell, and then checks the motion limits that follow from where the art
 * touches the grid. Other tests compare one pose run by run, check the collections and palettes,
 * and parse a small drawing. A change to a pose usually has to be matched in several tables here,
 * because run counts, extents and limits are tied together.
 */
#include "TorvelCore/Creatures/Casting/CreatureCast.h"
#include "TorvelCore/Creatures/Motion/CreatureMotionEnvelope.h"
#include "TorvelCore/Creatures/Species/AbyssSpecies.h"
#include "TorvelCore/Creatures/Species/CelestialSpecies.h"
#include "TorvelCore/Creatures/Species/DeskSpecies.h"
#include "TorvelCore/Creatures/Species/SpeciesArtGrid.h"
#include "TorvelCore/Creatures/Species/SpeciesDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace torvel {

namespace {

// One row per species. The run counts are in the order idle, working, waiting, the order in which
// the main test reads them.
struct Expected {
    const char* id;
    // The world row of the floor. The lowest row of the idle art is this number less 3.
    double foot;
    std::array<int, 3> runs;
    // Waiting limits (lift, drop, lateral, grow).
    CreatureMotionLimits waiting;
};

// Holds two thirds, not one third: it is the drop allowed to species whose waiting pose already
// stands on row 14.
const double third = 2.0 / 3.0;

// The geometry table, with the waiting limits each species' waiting pose must give.
const std::vector<Expected>& expectations() {
    // The waiting limits follow from the waiting art. Lift is its top row divided by 8: row 4
    // gives 0.5, row 5 gives 0.625 and row 6 gives 0.75. Lateral is 0 where the art touches column
    // 0 or 15. Drop is two thirds where it reaches row 14 and 1 elsewhere. Moving a waiting pose
    // therefore means changing its row here as well.
    static const std::vector<Expected> table{
        {"helion-coronatus", 17, {19, 27, 24}, {0.5, third, 1, 1}},
        {"ansa", 13, {22, 23, 25}, {0.25, 1, 0, 1}},
        {"accretia-dopplerii", 13, {20, 27, 25}, {0.5, 1, 0, 1}},
        {"halleywisp", 13, {20, 24, 23}, {0.625, 1, 0, 1}},
        {"lunula-pallida", 15, {23, 28, 20}, {0.5, 1, 1, 1}},
        {"frothneck", 15, {26, 29, 23}, {0.5, third, 1, 1}},
        {"brass-craneback", 15, {31, 38, 36}, {0.5, third, 1, 1}},
        {"petrella-agaris", 15, {29, 35, 27}, {0.5, third, 1, 1}},
        {"trutina-libralis", 15, {26, 29, 29}, {0.5, third, 0, 1}},
        {"gyrodon", 15, {24, 28, 27}, {0.5, third, 1, 1}},
        {"steamcap-brewling", 15, {24, 32, 32}, {0.5, 1, 1, 1}},
        {"sandwaist", 16, {25, 29, 25}, {0.5, 1, 0, 1}},
        {"magnetophora-bispira", 15, {24, 26, 25}, {0.5, third, 1, 1}},
        {"pindle", 15, {24, 28, 18}, {0.5, 1, 1, 1}},
        {"blotkin", 16, {27, 27, 25}, {0.5, 1, 1, 1}},
        {"tuftmoon", 17, {27, 33, 23}, {0.5, third, 1, 1}},
        {"crookneck", 17, {27, 28, 24}, {0.5, third, 1, 1}},
        {"halcyon", 17, {23, 24, 23}, {0.5, third, 1, 1}},
        {"scoopbill", 17, {24, 30, 29}, {0.5, 1, 1, 1}},
        {"tuxling", 17, {39, 39, 35}, {0.5, third, 1, 1}},
        {"lure", 16, {20, 26, 21}, {0.75, 1, 1, 1}},
        {"bell", 16, {36, 50, 25}, {0.75, 1, 1, 1}},
        {"coil", 16, {35, 40, 21}, {0.75, 1, 1, 1}},
        {"whorl", 16, {29, 40, 21}, {0.75, 1, 0, 1}},
        {"pinch", 16, {25, 26, 18}, {0.75, 1, 1, 1}},
    };
    return table;
}

// Species whose waiting art has no run in the alert ink. This is not the same set as the alert hue
// exemptions checked further down: gyrodon and pindle appear only here, and helion-coronatus only
// there.
const std::set<std::string> withoutAlertInk{"whorl", "brass-craneback", "gyrodon", "tuftmoon", "magnetophora-bispira", "pindle"};

struct Extent {
    // Starts inside out, so the first run replaces all four values. Art without runs would leave
    // top at 99 and bottom at -1.
    std::int64_t top = 99, bottom = -1, left = 99, right = -1;
};

Extent extentOf(const std::vector<CreatureRun>& runs) {
    Extent e;
    for (const CreatureRun& run : runs) {
        e.top = std::min(e.top, run.row);
        e.bottom = std::max(e.bottom, run.row);
        e.left = std::min(e.left, run.col);
        // The right edge is the last painted column, not the one after it: a run at column 10 with
        // width 4 ends at 13.
        e.right = std::max(e.right, run.col + run.width - 1);
    }
    return e;
}

// Lists the grid cells under both eyes as row and column pairs. Right and bottom edges are left
// out, so an eye at column 5 with width 1 covers column 5 only.
std::set<std::pair<std::int64_t, std::int64_t>> cellsOf(const CreatureFace& face) {
    std::set<std::pair<std::int64_t, std::int64_t>> cells;
    for (const CreatureRect& eye : {face.leftEye, face.rightEye})
        for (auto row = static_cast<std::int64_t>(eye.y); row < static_cast<std::int64_t>(eye.maxY()); ++row)
            for (auto col = static_cast<std::int64_t>(eye.x); col < static_cast<std::int64_t>(eye.maxX()); ++col) cells.emplace(row, col);
    return cells;
}

// Reading order, no shared cell, inside the grid and rows 0 to 14, and the eyes' cells left open.
void expectWellFormed(const std::vector<CreatureRun>& runs, const CreatureFace& face) {
    std::set<std::pair<std::int64_t, std::int64_t>> painted;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const CreatureRun& run = runs[i];
        EXPECT_GE(run.width, 1);
        EXPECT_GE(run.col, 0);
        // Column plus width is one past the last cell, so 16 is allowed and means that the run
        // ends in column 15.
        EXPECT_LE(run.col + run.width, 16);
        EXPECT_GE(run.row, 0);
        EXPECT_LE(run.row, 14);
        if (i > 0) {
            // Pairs compare by row first and then by column. The comparison is strict, so two runs
            // may not start in the same cell.
            EXPECT_TRUE(std::pair(runs[i - 1].row, runs[i - 1].col) < std::pair(run.row, run.col)) << "run " << i;
        }
        // Inserting a cell that is already there returns false, which catches runs that overlap
        // even when their starts are in order.
        for (std::int64_t col = run.col; col < run.col + run.width; ++col) EXPECT_TRUE(painted.emplace(run.row, col).second);
    }
    // Done after the loop, once the cells of the whole pose are known, because a run further down
    // could still cover an eye.
    for (const auto& cell : cellsOf(face)) EXPECT_FALSE(painted.contains(cell)) << cell.first << "," << cell.second;
}

bool uses(const std::vector<CreatureRun>& runs, CreatureTone tone) {
    return std::any_of(runs.begin(), runs.end(), [&](const CreatureRun& run) { return run.tone == tone; });
}

} // namespace

TEST(SpeciesTables, everyPoseKeepsItsRunsTonesAndPlaceOnTheGridAndTheMotionFitsItsWindow) {
    // Top rows of the waiting poses that do not start at row 4; a species missing from this map is
    // expected at 4.
    const std::map<std::string, int> waitingTop{{"lure", 6}, {"bell", 6}, {"coil", 6}, {"pinch", 6}, {"whorl", 6},
                                                {"halleywisp", 5}, {"ansa", 2}};
    // These are the species whose drop limit in the geometry table is two thirds.
    const std::set<std::string> waitingOnTheFloor{"frothneck", "brass-craneback", "petrella-agaris", "gyrodon",
                                                  "tuftmoon", "crookneck", "halcyon", "tuxling",
                                                  "helion-coronatus", "magnetophora-bispira", "trutina-libralis"};
    // These are the species whose lateral limit in the geometry table is 0: art already at the
    // side has no room to shake.
    const std::set<std::string> waitingAtASide{"whorl", "trutina-libralis", "accretia-dopplerii", "sandwaist", "halleywisp", "ansa"};
    std::size_t total = 0;
    for (const Expected& expected : expectations()) {
        SCOPED_TRACE(expected.id);
        const SpeciesSpec* spec = CreatureCast::registrySpecies(expected.id);
        // Stops the test here for an unknown id, since the lines below read through the pointer.
        ASSERT_NE(spec, nullptr);
        EXPECT_EQ(spec->footWorldY, expected.foot);
        EXPECT_EQ((std::array<std::size_t, 3>{spec->idleArt.size(), spec->workingArt.size(), spec->waitingArt.size()}),
                  (std::array<std::size_t, 3>{static_cast<std::size_t>(expected.runs[0]), static_cast<std::size_t>(expected.runs[1]),
                                              static_cast<std::size_t>(expected.runs[2])}));
        total += spec->idleArt.size() + spec->workingArt.size() + spec->waitingArt.size();
        expectWellFormed(spec->idleArt, spec->idleFace);
        expectWellFormed(spec->workingArt, spec->workingFace);
        expectWellFormed(spec->waitingArt, spec->waitingFace);

        // The alert ink is kept for the waiting pose, so the other two must be free of it.
        EXPECT_FALSE(uses(spec->idleArt, CreatureTone::alertInk));
        EXPECT_FALSE(uses(spec->workingArt, CreatureTone::alertInk));
        EXPECT_EQ(uses(spec->waitingArt, CreatureTone::alertInk), !withoutAlertInk.contains(expected.id));

        const Extent idle = extentOf(spec->idleArt);
        // A foot at 16 puts the last idle row at 13, and a foot at 17 puts it at 14, the lowest
        // row a pose may use.
        EXPECT_EQ(idle.bottom, static_cast<std::int64_t>(expected.foot) - 3);
        EXPECT_GE(idle.top, 1);
        const bool wideRest = std::string(expected.id) == "ansa" || std::string(expected.id) == "halleywisp";
        if (wideRest) {
            // Column 15 does not fit a window of 15 columns, so these two species get the wide
            // rest viewport checked below.
            EXPECT_EQ(idle.right, 15);
        } else {
            EXPECT_LE(idle.right, 14);
        }

        const Extent working = extentOf(spec->workingArt);
        if (std::string(expected.id) == "frothneck") {
            // The one working pose that touches row 0. It has no room to rise, which is why its
            // working lift limit below is 0 where the others have 1.
            EXPECT_EQ(working.top, 0);
        } else {
            EXPECT_GE(working.top, 1);
        }
        EXPECT_LE(working.bottom, 14);
        // Poses may differ in height above the floor, but by no more than three rows, so a change
        // of scene does not make the creature jump far.
        EXPECT_LE(std::abs(working.bottom - idle.bottom), 3);

        const Extent waiting = extentOf(spec->waitingArt);
        EXPECT_EQ(waiting.top, waitingTop.contains(expected.id) ? waitingTop.at(expected.id) : 4);
        if (waitingOnTheFloor.contains(expected.id)) {
            EXPECT_EQ(waiting.bottom, 14);
        } else {
            EXPECT_LE(waiting.bottom, 13);
        }
        EXPECT_LE(std::abs(waiting.bottom - idle.bottom), 3);
        // Compares two yes or no answers, so a species that touches a side without being listed
        // fails just like a listed one that does not.
        EXPECT_EQ(waiting.left == 0 || waiting.right == 15, waitingAtASide.contains(expected.id));

        // The windows and limits the motion of every scene then comes out with.
        EXPECT_EQ(CreatureMotionEnvelope::restViewport(*spec),
                  wideRest ? CreatureViewportSpec::wide() : CreatureViewportSpec::standard());
        const bool footAtTheEdge = expected.foot == 17;
        // With the foot at 17 the idle art already ends on row 14, so the drop is cut to 0.5 /
        // 0.78, about 0.64, and the other limits stay whole.
        EXPECT_DOUBLE_EQ(CreatureMotionEnvelope::limits(CreatureScene::sleep, *spec).drop, footAtTheEdge ? 0.5 / 0.78 : 1);
        const CreatureMotionLimits sleep = CreatureMotionEnvelope::limits(CreatureScene::sleep, *spec);
        EXPECT_EQ((std::array{sleep.lift, sleep.lateral, sleep.grow}), (std::array{1.0, 1.0, 1.0}));
        EXPECT_EQ(CreatureMotionEnvelope::limits(CreatureScene::atEase, *spec), CreatureMotionLimits{});
        const CreatureMotionLimits work = CreatureMotionEnvelope::limits(CreatureScene::working, *spec);
        EXPECT_EQ(work, (CreatureMotionLimits{std::string(expected.id) == "frothneck" ? 0.0 : 1.0, 1, 1, 1}));
        const CreatureMotionLimits wait = CreatureMotionEnvelope::limits(CreatureScene::waiting, *spec);
        EXPECT_DOUBLE_EQ(wait.lift, expected.waiting.lift);
        EXPECT_DOUBLE_EQ(wait.drop, expected.waiting.drop);
        EXPECT_DOUBLE_EQ(wait.lateral, expected.waiting.lateral);
        EXPECT_DOUBLE_EQ(wait.grow, expected.waiting.grow);
    }
    // The sum over the three poses of the 25 species, a second guard on the counts in the table.
    EXPECT_EQ(total, 2039u);
}

TEST(SpeciesTables, theLureRestsInTheGivenPose) {
    using enum CreatureTone;
    // A run is row, column, width and tone, so the first one paints row 5 from column 6 to 9. Row
    // 8 leaves columns 5 and 9 open for the eyes.
    const std::vector<CreatureRun> expected{
        {5, 6, 4, body},   {6, 1, 2, shade}, {6, 5, 6, body},   {7, 1, 2, shade},  {7, 4, 7, body},
        {8, 2, 1, shade},  {8, 4, 1, body},  {8, 6, 3, body},   {8, 10, 1, body},  {9, 4, 6, body},
        {9, 10, 4, shade}, {10, 4, 5, body}, {10, 9, 5, shade}, {11, 5, 3, body},  {11, 8, 3, shade},
        {11, 12, 2, shade}, {12, 6, 3, body}, {12, 9, 2, shade}, {12, 13, 1, shade}, {13, 7, 4, shade},
    };
    EXPECT_EQ(AbyssSpecies::all().front().idleArt, expected);
}

TEST(SpeciesTables, collectionsHoldTheirSpeciesInOrderWithTheirColoursAndRhythms) {
    const auto& collections = CreatureCast::builtInCollections();
    std::vector<std::string> ids;
    for (const auto& collection : collections) ids.push_back(collection.id);
    // The order counts as well, because the lines below reach collections by index. Ids and shown
    // names are separate: apparatus appears as Laboratory and desk as Office.
    EXPECT_EQ(ids, (std::vector<std::string>{"celestial", "apparatus", "desk", "aviary", "abyss", "zovuv-classic", "zovuv-starlight"}));
    EXPECT_EQ(collections[1].name, "Laboratory");
    EXPECT_EQ(collections[2].name, "Office");
    // A collection may have no species of its own, and the loops below then simply pass over it.
    EXPECT_TRUE(collections[5].species.empty());
    EXPECT_EQ(CelestialSpecies::all().front().id, "helion-coronatus");
    EXPECT_EQ(CelestialSpecies::all().back().id, "lunula-pallida");
    EXPECT_EQ(DeskSpecies::all()[2].id, "magnetophora-bispira");
    for (const auto& collection : collections) {
        for (std::size_t place = 0; place < collection.species.size(); ++place) {
            const SpeciesSpec& spec = collection.species[place];
            SCOPED_TRACE(spec.id);
            EXPECT_EQ(spec.collectionID, collection.id);
            // The rhythm depends on the place within the collection, counted from 1, and starts
            // over in the next one. Moving a species changes its rhythm.
            EXPECT_EQ(spec.rhythm, SpeciesDesigns::rhythm(static_cast<int>(place) + 1));
            // The first place gives 256 + 1 = 257 and the second gives 513.
            EXPECT_EQ(spec.rhythm.quirkSeed, 256 * (place + 1) + 1);
            // Both sides are yes or no answers: halleywisp must differ from the usual anchor, and
            // the rest must have it.
            EXPECT_EQ(spec.bangAnchor == (SpeciesSpec::Point{13, 4}), spec.id != "halleywisp");
            EXPECT_EQ(spec.palette.eye == CreatureRGB{}, spec.id != "accretia-dopplerii");
        }
    }
    EXPECT_EQ(CreatureCast::registrySpecies("halleywisp")->bangAnchor, (SpeciesSpec::Point{6, 3.5}));

    const CreaturePalette& trutina = CreatureCast::registrySpecies("trutina-libralis")->palette;
    EXPECT_EQ(trutina.accent.b, 1.0);
    // The accent lightens a channel by 0.12. Here 224 / 255 is 0.878 and the sum is 0.998, just
    // under 1, so this checks the addition itself and not a ceiling.
    EXPECT_DOUBLE_EQ(CreatureCast::registrySpecies("frothneck")->palette.accent.g, 224.0 / 255.0 + 0.12);
    EXPECT_LT(CreatureCast::registrySpecies("frothneck")->palette.accent.g, 1.0);
    const CreaturePalette& accretia = CreatureCast::registrySpecies("accretia-dopplerii")->palette;
    EXPECT_NEAR(accretia.eye.r, 0.0948648648648649, 1e-15);
    EXPECT_EQ(accretia.eye.g, 0);
    EXPECT_DOUBLE_EQ(accretia.eye.b, 0.15);
    const CreaturePalette& lure = AbyssSpecies::all().front().palette;
    EXPECT_DOUBLE_EQ(lure.accent.r, 47.0 / 255 + 0.12);
    EXPECT_DOUBLE_EQ(lure.kbBase.b, 0.18);
    // The expected red of a key is 0.42 × 0.7 = 0.294.
    EXPECT_DOUBLE_EQ(lure.kbKey.r, 0.42 * 0.7);
    const CreaturePalette& helion = CelestialSpecies::all().front().palette;
    EXPECT_EQ(helion.accent, SpeciesDesigns::rgb(0xFFD652));
    EXPECT_EQ(helion.alert, SpeciesDesigns::rgb(0xFF5924));
    EXPECT_EQ(CreatureCast::registrySpecies("pindle")->palette.alert, SpeciesDesigns::rgb(0xFF9E33));

    std::set<std::string> noted;
    for (const auto& collection : collections)
        for (const SpeciesSpec& spec : collection.species)
            if (spec.alertHueExemption) noted.insert(spec.id);
    EXPECT_EQ(noted, (std::set<std::string>{"whorl", "brass-craneback", "tuftmoon", "helion-coronatus", "magnetophora-bispira"}));
    EXPECT_EQ(CreatureCast::registrySpecies("lunula-pallida")->deviations.size(), 2u);
}

TEST(SpeciesArtGrid, readsMaximalRunsAndLeavesEyesOpen) {
    // The second row is shorter than the first, so rows need not have equal length.
    constexpr std::array<std::string_view, 2> rows{"..=#o##+!!.#", "oo"};
    const SpeciesArtGrid::Pose pose = SpeciesArtGrid::parse(rows);
    using enum CreatureTone;
    // Neighbouring cells with the same mark join into one run, as the two at columns 5 and 6 do.
    // The eye at column 4 and the dot at column 10 break runs, so the body cells at 3 and 11 stand
    // alone.
    EXPECT_EQ(pose.runs, (std::vector<CreatureRun>{{0, 2, 1, shade}, {0, 3, 1, body}, {0, 5, 2, body}, {0, 7, 1, accent},
                                                    {0, 8, 2, alertInk}, {0, 11, 1, body}}));
    // Eye cells come out one by one as row and column and are not joined into runs.
    EXPECT_EQ(pose.eyeCells, (std::vector<SpeciesArtGrid::Cell>{{0, 4}, {1, 0}, {1, 1}}));
}

} // namespace torvel
