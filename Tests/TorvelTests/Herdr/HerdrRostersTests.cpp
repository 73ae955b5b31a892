/*
 * Checks the two rosters on their own, with lists handed straight to ingest() and no fetching. The
 * tab roster holds just its latest listing, while the workspace roster replaces or adds depending
 * on whether a census is complete. Lookups answer with an empty optional when an id or label is
 * blank, unknown or ambiguous.
 */
#include "Torvel/Herdr/HerdrTabRoster.h"
#include "Torvel/Herdr/HerdrWorkspaceRoster.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace torvel;

namespace {

const TimePoint kNow = TimePoint(std::chrono::seconds(1'700'000'000));

HerdrWorkspaceCensus census(std::vector<HerdrWorkspace> rows, bool complete) {
    HerdrWorkspaceCensus made;
    made.rows = std::move(rows);
    made.isComplete = complete;
    return made;
}

} // namespace

TEST(HerdrTabRoster, keepsOnlyTheLastListingAndAnswersNothingForEmptyThings) {
    HerdrTabRoster roster(60, [] { return kNow; });
    EXPECT_FALSE(roster.loadedAt);
    // The blank id is dropped, the second "t1" overrides the first with "api later" and 3 panes,
    // and the empty label of "t2" reads as no label at all.
    roster.ingest({HerdrTab{"", "blank id", 1}, HerdrTab{"t1", "api", 2}, HerdrTab{"t2", "", std::nullopt},
                   HerdrTab{"t1", "api later", 3}});
    EXPECT_EQ(roster.loadedAt, kNow);
    EXPECT_EQ(roster.label(""), std::nullopt);
    EXPECT_EQ(roster.label("t1"), std::optional<std::string>("api later"));
    EXPECT_EQ(roster.paneCount("t1"), std::optional<std::int64_t>(3));
    EXPECT_EQ(roster.label("t2"), std::nullopt);
    EXPECT_EQ(roster.paneCount("t2"), std::nullopt);
    roster.ingest({HerdrTab{"t3", "web", 1}});
    EXPECT_EQ(roster.label("t1"), std::nullopt);
    EXPECT_EQ(roster.label("t3"), std::optional<std::string>("web"));
}

TEST(HerdrWorkspaceRoster, completeCensusesReplaceAndIncompleteOnesAdd) {
    HerdrWorkspaceRoster roster(60, [] { return kNow; });
    roster.ingest(census({{"w1", "api", 1}, {"w2", "web", 2}}, true));
    roster.ingest(census({{"w3", "docs", 3}}, false));
    std::vector<std::string> labels = roster.knownLabels();
    // Sorted so that the check does not depend on the order in which the roster gives its labels.
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<std::string>{"api", "docs", "web"}));
    roster.ingest(census({{"w9", "only", 1}}, true));
    EXPECT_EQ(roster.knownLabels(), (std::vector<std::string>{"only"}));
    roster.ingest(census({{"w9", "only", 1}}, true));
    // Four ingests, revision 4: the count goes up per census, without comparing contents.
    EXPECT_EQ(roster.revision, 4u);   // an identical census still counts
    EXPECT_EQ(roster.lastCensus, census({{"w9", "only", 1}}, true));
}

TEST(HerdrWorkspaceRoster, findsTheOneWorkspaceOfAStrippedLabel) {
    struct Case {
        std::vector<HerdrWorkspace> rows;
        std::string asked;
        std::optional<std::string> found;
    };
    // The stored label loses its "~" and outer whitespace, but the asked one is taken as it is:
    // "~api" is found by "api" and not by "~api". When "~api" and "api" both strip to the same
    // text, neither is chosen.
    const std::vector<Case> cases{
        {{{"w1", "~api", 1}, {"w2", "api", 2}}, "api", std::nullopt},
        {{{"w1", "~api", 1}}, "api", "w1"},
        {{{"w1", "~api", 1}}, "~api", std::nullopt},
        {{{"w1", " \tweb ", 1}}, "web", "w1"},
        {{{"w1", "", 1}}, "", std::nullopt},
    };
    for (const Case& c : cases) {
        HerdrWorkspaceRoster roster;
        roster.ingest(census(c.rows, true));
        EXPECT_EQ(roster.workspaceID(c.asked), c.found) << c.asked;
    }
}
