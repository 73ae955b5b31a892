/*
 * Covers the string that names the seat a creature occupies, and the choice of whether the island
 * shows a session's creature at all. A seat is the source, a bar and a unit, where the unit
 * depends on the cast's assignment mode and rules. The first test changes one shared cast step by
 * step, so its expectations depend on the order of the calls.
 */
#include "TorvelCore/Creatures/Casting/CreatureSeatIdentity.h"
#include "TorvelCore/Creatures/IslandMascotMode.h"
#include "TorvelCoreTests/Creatures/Casting/CreatureCastFixture.h"

#include <gtest/gtest.h>

namespace torvel {

TEST(CreatureSeatIdentity, namesTheSeatTheIslandsCreatureSitsIn) {
    testing::CreatureCastFixture f;
    CreatureCast& cast = *f.cast;
    // Passes no pane, so the pane rule added at the end needs its own direct call.
    const auto identity = [&](std::optional<std::string> key, std::optional<std::string> project, std::string source) {
        return CreatureSeatIdentity::identity(cast, key, project, std::nullopt, source);
    };
    // Without a session key the seat is idle, whatever the project and source are.
    EXPECT_EQ(identity(std::nullopt, "/p", "claude"), "idle");
    EXPECT_EQ(identity("s1", "/p", "claude"), "claude|/p");
    // With no project the session key stands in as the unit, whereas cowork below uses claude-app
    // even though a project is given.
    EXPECT_EQ(identity("s1", std::nullopt, "claude"), "claude|s1");
    EXPECT_EQ(identity("s1", "/p", "cowork"), "cowork|claude-app");
    cast.setAssignmentMode(CreatureAssignmentMode::perAgent);
    EXPECT_EQ(identity("s1", "/p", "codex"), "codex|codex");
    // In this mode a source the cast does not know falls back to a unit made from the session key.
    EXPECT_EQ(identity("s1", "/p", "nobody-knows"), "nobody-knows|session:s1");
    cast.setAssignmentMode(CreatureAssignmentMode::single);
    EXPECT_EQ(identity("s1", "/p", "claude"), "claude|");
    // The mode is still single here, so the result shows that a matching pane rule outranks the
    // mode's empty unit.
    cast.setRule(f.rule(CreatureRuleScope::pane, "w1", "lure"));
    EXPECT_EQ(CreatureSeatIdentity::identity(cast, std::string("s1"), std::string("/p"), std::string("w1"), "claude"), "claude|pane:w1");
}

TEST(IslandMascotMode, theIslandKeepsItsMascotAtRestOrAlways) {
    using namespace IslandMascotModes;
    EXPECT_EQ(fromRaw("always"), IslandMascotMode::always);
    for (const std::optional<std::string_view> other : {std::optional<std::string_view>("atRest"), std::optional<std::string_view>("Always"),
                                                         std::optional<std::string_view>(), std::optional<std::string_view>("")}) {
        // Wrong case, empty text and an absent value all fall back to atRest.
        EXPECT_EQ(fromRaw(other), IslandMascotMode::atRest);
    }
    const std::optional<std::string> shown = "s1";
    EXPECT_EQ(islandCreatureKey(shown, IslandMascotMode::always, 3, true), std::nullopt);
    // At rest, either a count above zero or a true flag is enough to show the session, and here
    // both are lacking. With always, even 3 and true show none.
    EXPECT_EQ(islandCreatureKey(shown, IslandMascotMode::atRest, 0, false), std::nullopt);
    EXPECT_EQ(islandCreatureKey(shown, IslandMascotMode::atRest, 0, true), shown);
    EXPECT_EQ(islandCreatureKey(shown, IslandMascotMode::atRest, 2, false), shown);
    EXPECT_EQ(islandCreatureKey(std::nullopt, IslandMascotMode::atRest, 2, false), std::nullopt);
}

} // namespace torvel
