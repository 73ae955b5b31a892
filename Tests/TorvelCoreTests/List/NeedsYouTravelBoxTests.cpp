/*
 * Checks where cards start when they travel to the plate, and how long those starting frames are
 * kept. needsYouSources picks the measured frames that overlap the visible area and shifts them
 * into window coordinates. NeedsYouTravelBox calls such a builder once per move number, keeps the
 * result for later renders of that move, and owes one growth animation until it is taken.
 */
#include "TorvelCore/List/NeedsYouTravelBox.h"

#include <gtest/gtest.h>

using namespace torvel;
using namespace torvel::SessionListView;

namespace {

const std::map<std::string, PanelRect> frames{
    {"top", {0, 0, 300, 70}},       // fully visible
    {"edge", {0, 180, 300, 70}},    // partly scrolled out at the bottom
    {"below", {0, 400, 300, 70}},   // scrolled out of sight
};
// Covers y from 20 to 220. The edge card spans 180 to 250 and still overlaps it, while below
// starts at 400 and drops out.
const PanelRect visible{0, 20, 300, 200};

} // namespace

TEST(NeedsYouSources, takesTheVisibleMeasuredCardsIntoTheWindowsContent) {
    struct Case {
        const char* name;
        bool live;
        std::set<std::string> ids;
        std::optional<PanelRect> visibleDocument;
        TravelSources expected;
    };
    // The offset {8, 60} is added to the frame's origin, so edge goes from {0, 180} to {8, 240}.
    // Its size stays 300 by 70, not clipped to the visible part. An id without a frame is skipped.
    const std::vector<Case> cases{
        {"visible and partly visible cards", true, {"top", "edge", "below", "unmeasured"}, visible,
         {{"top", {8, 60, 300, 70}}, {"edge", {8, 240, 300, 70}}}},
        {"a list that is not live", false, {"top"}, visible, {}},
        {"no ids", true, {}, visible, {}},
        {"no scroll view", true, {"top"}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(needsYouSources(c.live, c.ids, frames, c.visibleDocument, {8, 60}), c.expected) << c.name;
    }
}

TEST(NeedsYouTravelBox, keepsOneMovesSourcesAndNeverTravelsOnTheFirstRender) {
    NeedsYouTravelBox box;
    int builds = 0;
    // The key carries the build count, so an unwanted second build would show up as s2.
    const auto build = [&] {
        ++builds;
        return TravelSources{{"s" + std::to_string(builds), {1, 2, 3, 4}}};
    };

    EXPECT_TRUE(box.sources(4, build).empty()) << "cards already on the plate when the list shows";
    EXPECT_EQ(builds, 0);
    EXPECT_FALSE(box.takeGrowthOwed());

    EXPECT_EQ(box.sources(5, build).size(), 1u);
    EXPECT_EQ(box.sources(5, build).size(), 1u) << "the same move reads the frames taken before it";
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(box.source("s1"), (PanelRect{1, 2, 3, 4}));
    EXPECT_EQ(box.source("s2"), std::nullopt);
    EXPECT_TRUE(box.takeGrowthOwed());
    EXPECT_FALSE(box.takeGrowthOwed()) << "the growth animates once";

    box.reset();
    EXPECT_TRUE(box.sources(6, build).empty()) << "after leaving the screen the next render is a first one";
    EXPECT_EQ(box.source("s1"), std::nullopt);
}
