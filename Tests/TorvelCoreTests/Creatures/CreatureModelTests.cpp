/*
 * Fixes what equality means for species and castings, and how a look is read from text. Equality
 * matters because a changed field must make a different value, even one that draws nothing. The
 * parsing checks keep raw names and prefixed ids apart.
 */
#include "TorvelCore/Creatures/CreatureCasting.h"
#include "TorvelCore/Creatures/Species/AbyssSpecies.h"
#include "TorvelCore/Creatures/ZovuvVariant.h"

#include <gtest/gtest.h>

namespace torvel {

TEST(CreatureModel, speciesEqualityTakesEveryFieldTheDesignNotesIncluded) {
    const SpeciesSpec lure = AbyssSpecies::all().front();
    SpeciesSpec noted = lure;
    EXPECT_EQ(noted, lure);
    noted.deviations.push_back("A note");
    EXPECT_NE(noted, lure);
    // Each check starts from a fresh copy of lure, so an inequality can come from just the one
    // field changed.
    SpeciesSpec exempt = lure;
    exempt.alertHueExemption = "";
    EXPECT_NE(exempt, lure);
    SpeciesSpec moved = lure;
    // Needs idle art with at least one run, since back() on an empty vector is undefined.
    moved.idleArt.back().col += 1;
    EXPECT_NE(moved, lure);
    SpeciesSpec anchored = lure;
    anchored.bangAnchor.y = 4.5;
    EXPECT_NE(anchored, lure);
}

TEST(CreatureModel, aSpeciesCastingNeverEqualsARivadOne) {
    const SpeciesSpec lure = AbyssSpecies::all().front();
    // Two castings built separately compare equal, so the comparison is by value and not by
    // identity.
    EXPECT_EQ(CreatureCasting::species(lure), CreatureCasting::species(lure));
    EXPECT_NE(CreatureCasting::species(lure), CreatureCasting::zovuv(ZovuvVariant::classic));
    EXPECT_NE(CreatureCasting::zovuv(ZovuvVariant::classic), CreatureCasting::zovuv(ZovuvVariant::starlight));
    EXPECT_NE(CreatureCasting::species(lure), CreatureCasting::species(AbyssSpecies::all()[1]));
}

TEST(CreatureModel, aLookIsReadFromItsExactTextOnly) {
    EXPECT_EQ(ZovuvVariants::fromRaw("starlight"), ZovuvVariant::starlight);
    EXPECT_EQ(ZovuvVariants::fromRaw("classic"), ZovuvVariant::classic);
    // Nothing is trimmed, case-folded or stripped of a prefix. The last entry is a valid id but
    // not a raw name, and fromID below refuses the bare name in turn.
    for (const char* other : {"Starlight", "", " classic", "zovuv-classic"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(ZovuvVariants::fromRaw(other), std::nullopt);
    }
    EXPECT_EQ(ZovuvVariants::rawValue(ZovuvVariant::starlight), "starlight");
    EXPECT_EQ(ZovuvVariants::fromID("zovuv-starlight"), ZovuvVariant::starlight);
    EXPECT_EQ(ZovuvVariants::fromID("starlight"), std::nullopt);
}

} // namespace torvel
