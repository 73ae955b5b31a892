/*
 * Checks what a folded group shows in place of its cards: a short text summary and a row of
 * coloured dots. Both are computed from the section's whole-group counts, which the folded helper
 * fills in.
 */
#include "TorvelCore/List/CollapsedStripFace.h"
#include "TorvelCore/Panel/EnglishPanelStrings.h"

#include <gtest/gtest.h>

using namespace torvel;
using CollapsedStripFace::Dot;

namespace {

// The total count is independent of the buckets, so a case can describe cards that belong to none
// of them.
SessionListView::Section folded(int count, int working, int pending, int idle, int done, int parked) {
    SessionListView::Section section;
    section.label = "api";
    section.kind = SessionListView::SectionKind::workspace;
    section.count = count;
    section.wholeWorking = working;
    section.wholePending = pending;
    section.wholeIdle = idle;
    section.wholeDone = done;
    section.wholeParked = parked;
    return section;
}

} // namespace

TEST(CollapsedStripFace, summarisesTheFoldedGroupByItsStatusBuckets) {
    const EnglishPanelStrings strings;
    struct Case {
        const char* name;
        SessionListView::Section section;
        std::string summary;
    };
    // The total appears only when the buckets are all zero but cards exist. Empty buckets leave no
    // term, idle is worded "open" and parked "priority".
    const std::vector<Case> cases{
        {"empty group", folded(0, 0, 0, 0, 0, 0), "\u203A"},
        {"cards in no bucket", folded(3, 0, 0, 0, 0, 0), "3 sessions \u203A"},
        {"done and working", folded(13, 7, 0, 0, 6, 0), "6 done \u00B7 7 working \u203A"},
        {"idle reads as open", folded(2, 0, 0, 2, 0, 0), "2 open \u203A"},
        {"every term in order", folded(5, 1, 1, 1, 1, 1), "1 done \u00B7 1 open \u00B7 1 pending \u00B7 1 working \u00B7 1 priority \u203A"},
    };
    for (const Case& each : cases) EXPECT_EQ(CollapsedStripFace::summary(each.section, strings), each.summary) << each.name;
}

TEST(CollapsedStripFace, drawsTenDotsAtMostWorkingOnesFilledAndGlowing) {
    // Seven working dots come first, which leaves room for three of the six done ones under the
    // limit of ten.
    const std::vector<Dot> dots = CollapsedStripFace::dots(folded(13, 7, 0, 0, 6, 2));
    ASSERT_EQ(dots.size(), 10u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(dots[i], (Dot{true, "working", true}));
    for (int i = 7; i < 10; ++i) EXPECT_EQ(dots[i], (Dot{false, "done", false}));

    // Dots run working, pending, idle, done, which is not the order of the summary's terms.
    const std::vector<Dot> order = CollapsedStripFace::dots(folded(4, 1, 1, 1, 1, 3));
    std::vector<std::string_view> colours;
    for (const Dot& dot : order) colours.push_back(dot.colour);
    EXPECT_EQ(colours, (std::vector<std::string_view>{"working", "pending", "idle", "done"})) << "parked cards add no dot";
}
